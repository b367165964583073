// Edge functions under /functions/v1/<name>: runs the project's own function code from supabase/functions
// through the Deno shim, with the platform's JWT check for functions that require it.
import fs from 'node:fs';
import path from 'node:path';
import { Readable } from 'node:stream';
import { installDenoShim, loadEdgeFunction } from './deno-shim.js';
import { bearerToken, readBody, sendJson } from './http-util.js';
import { verifyJwt } from './jwt.js';

// Reads `[functions.<name>] verify_jwt = false` entries from supabase/config.toml.
function functionsWithoutJwt(configFile) {
  const open = new Set();
  if (!fs.existsSync(configFile)) return open;
  let current = null;
  for (const line of fs.readFileSync(configFile, 'utf8').split('\n')) {
    const section = /^\s*\[functions\.([A-Za-z0-9_-]+)\]\s*$/.exec(line);
    if (section) { current = section[1]; continue; }
    if (/^\s*\[/.test(line)) { current = null; continue; }
    if (current && /^\s*verify_jwt\s*=\s*false\s*$/.test(line)) open.add(current);
  }
  return open;
}

export function createFunctionsHost({ cfg, supabaseDir, log }) {
  const dir = path.join(supabaseDir, 'functions');
  const open = functionsWithoutJwt(path.join(supabaseDir, 'config.toml'));
  installDenoShim({
    SUPABASE_URL: cfg.url,
    SUPABASE_ANON_KEY: cfg.anonKey,
    SUPABASE_SERVICE_ROLE_KEY: cfg.serviceRoleKey,
    ...Object.fromEntries(['RESEND_API_KEY', 'INVITE_FROM_EMAIL', 'RESEND_API_URL']
      .filter((k) => process.env[k]).map((k) => [k, process.env[k]])),
  });

  return async function handleFunction(req, res, url, name) {
    const file = path.join(dir, name, 'index.ts');
    if (!/^[A-Za-z0-9_-]+$/.test(name) || !fs.existsSync(file)) {
      sendJson(res, 404, { code: 'NOT_FOUND', message: 'Requested function was not found' }, { 'sb-error-code': 'NOT_FOUND' });
      return;
    }
    if (!open.has(name) && req.method !== 'OPTIONS') {
      const token = bearerToken(req);
      if (!token) {
        sendJson(res, 401, { code: 401, message: 'Missing authorization header' });
        return;
      }
      try {
        verifyJwt(token, cfg.jwtSecret);
      } catch {
        sendJson(res, 401, { code: 401, message: 'Invalid JWT' });
        return;
      }
    }
    try {
      const fn = await loadEdgeFunction(file);
      const body = ['GET', 'HEAD'].includes(req.method) ? undefined : await readBody(req);
      const headers = new Headers();
      for (const [k, v] of Object.entries(req.headers)) {
        if (typeof v === 'string') headers.set(k, v);
      }
      const request = new Request(`${cfg.url}${url.pathname}${url.search}`, { method: req.method, headers, body });
      const response = await fn.handle(request);
      const out = {};
      response.headers.forEach((v, k) => { out[k] = v; });
      res.writeHead(response.status, out);
      if (response.body && req.method !== 'HEAD') {
        Readable.fromWeb(response.body).pipe(res);
      } else {
        res.end();
      }
    } catch (e) {
      log(`function ${name} failed: ${e.stack || e.message}`);
      sendJson(res, 500, { code: 'EDGE_FUNCTION_ERROR', message: 'Edge function failed' }, { 'sb-error-code': 'EDGE_FUNCTION_ERROR' });
    }
  };
}
