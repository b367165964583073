// The REST service under /rest/v1: authenticates the caller, then runs the table or RPC request in a
// transaction as the caller's database role with its claims, so row-level security decides what is visible.
import { HttpError, readBody, sendJson } from '../http-util.js';
import { withRole } from '../database.js';
import { RestError, restErrorFromPg, sendRestError } from './errors.js';
import { deleteRows, insertRows, readTable, updateRows } from './tables.js';
import { prepareCall, runCall } from './rpc.js';

async function tableOrReload(cache, name) {
  let table = cache.table(name);
  if (!table) {
    await cache.reload();
    table = cache.table(name);
  }
  if (!table) {
    throw new RestError(404, 'PGRST205', `Could not find the table 'public.${name}' in the schema cache`);
  }
  return table;
}

export async function handleRest(req, res, url, subpath, ctx) {
  const { pool, cache } = ctx;
  const method = req.method;
  const head = method === 'HEAD';
  let role = 'anon';
  try {
    const identity = ctx.identify(req, url);
    role = identity.role;
    const profile = req.headers[method === 'GET' || head ? 'accept-profile' : 'content-profile'];
    if (profile && profile !== 'public') {
      throw new RestError(406, 'PGRST106', 'The schema must be one of the following: public');
    }
    const parts = subpath.split('/').filter(Boolean).map(decodeURIComponent);
    if (parts.length === 0) {
      sendJson(res, 200, { tables: [...cache.tables.keys()].sort() });
      return;
    }
    const rawBody = ['POST', 'PATCH', 'PUT', 'DELETE'].includes(method) ? await readBody(req) : Buffer.alloc(0);
    const txOptions = { role, claims: identity.claims, method, path: `/${parts.join('/')}`,
      headers: Object.fromEntries(Object.entries(req.headers).filter(([k]) => k !== 'authorization' && k !== 'apikey')) };
    let result;
    if (parts[0] === 'rpc' && parts.length === 2) {
      if (!['GET', 'HEAD', 'POST'].includes(method)) throw new RestError(405, 'PGRST101', 'Only GET or POST are allowed for RPC');
      if (!cache.functions.has(parts[1])) await cache.reload();
      const prepared = prepareCall(cache, parts[1], method, url, rawBody);
      // Procedures declared STABLE or IMMUTABLE run read-only, whatever the method.
      const readOnly = method !== 'POST' || !prepared.fn.volatile;
      result = await withRole(pool, { ...txOptions, readOnly }, (db) => runCall(db, prepared, url, req.headers, method));
    } else if (parts.length === 1) {
      const table = await tableOrReload(cache, parts[0]);
      result = await withRole(pool, { ...txOptions, readOnly: method === 'GET' || head }, (db) => {
        switch (method) {
          case 'GET':
          case 'HEAD': return readTable(db, cache, table, url, req.headers, method);
          case 'POST': return insertRows(db, cache, table, url, req.headers, rawBody);
          case 'PATCH': return updateRows(db, cache, table, url, req.headers, rawBody);
          case 'DELETE': return deleteRows(db, cache, table, url, req.headers);
          default: throw new RestError(405, 'PGRST117', `Unsupported HTTP method: ${method}`);
        }
      });
    } else {
      throw new RestError(404, 'PGRST125', `Invalid path specified in request URL`);
    }
    if (result.body === undefined || head) {
      res.writeHead(result.status, result.headers);
      res.end();
    } else {
      sendJson(res, result.status, result.body, result.headers);
    }
  } catch (e) {
    const err = e instanceof HttpError ? new RestError(e.status, 'PGRST102', e.message) : restErrorFromPg(e, role);
    if (err.status >= 500) process.stderr.write(`[devcloud] rest error: ${e.stack || e.message}\n`);
    sendRestError(res, err, { head });
  }
}
