// Loads a Supabase edge function (index.ts written in plain JavaScript syntax) under Node with a minimal Deno
// global: Deno.serve captures the handler and Deno.env reads the process-wide map given to installDenoShim.
import fs from 'node:fs';

let envMap = {};
let captured = null;
const loaded = new Map();

// The map is read at call time, so callers may change its entries between requests.
export function installDenoShim(env = {}) {
  envMap = env;
  globalThis.Deno = {
    serve: (a, b) => {
      captured = typeof a === 'function' ? a : b;
      return { finished: Promise.resolve(), shutdown: async () => {} };
    },
    env: {
      get: (name) => (Object.prototype.hasOwnProperty.call(envMap, name) ? envMap[name] : undefined),
      toObject: () => ({ ...envMap }),
    },
  };
  return envMap;
}

export async function loadEdgeFunction(file) {
  if (!globalThis.Deno) installDenoShim({});
  captured = null;
  const source = fs.readFileSync(file, 'utf8');
  const url = `data:text/javascript;base64,${Buffer.from(source).toString('base64')}`;
  if (!loaded.has(url)) {
    const mod = await import(url);
    if (typeof captured !== 'function') throw new Error(`${file} did not call Deno.serve`);
    loaded.set(url, { module: mod, handler: captured });
  }
  const { module, handler } = loaded.get(url);
  return { module, handle: (request) => handler(request) };
}
