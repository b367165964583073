// Database access: the connection pool, bootstrap and migrations, and request transactions that run as the
// caller's role with its JWT claims, the way the REST layer of a hosted project does it.
import fs from 'node:fs';
import path from 'node:path';
import pg from 'pg';

// Timestamps and json stay as the server renders them; the stand-in mostly forwards JSON built in SQL.
pg.types.setTypeParser(1114, (v) => v);
pg.types.setTypeParser(1184, (v) => v);
pg.types.setTypeParser(20, (v) => v);

export const API_ROLES = new Set(['anon', 'authenticated', 'service_role']);

// Role settings a login would apply; SET ROLE does not, so each request applies them (as the REST layer does).
const ROLE_STATEMENT_TIMEOUT = { anon: '3s', authenticated: '8s', service_role: '0' };

export function createPool(conn) {
  return new pg.Pool({ ...conn, max: 20, idleTimeoutMillis: 30000 });
}

export async function applySqlFile(client, file) {
  const sql = fs.readFileSync(file, 'utf8');
  await client.query(sql);
}

// Applies every migration in name order, each in its own transaction, recording what ran.
export async function applyMigrations(pool, dir) {
  const files = fs.readdirSync(dir).filter((f) => f.endsWith('.sql')).sort();
  const client = await pool.connect();
  try {
    for (const f of files) {
      const done = await client.query('select 1 from devcloud.migrations where name = $1', [f]);
      if (done.rowCount) continue;
      await client.query('begin');
      try {
        await applySqlFile(client, path.join(dir, f));
        await client.query('insert into devcloud.migrations (name) values ($1)', [f]);
        await client.query('commit');
      } catch (e) {
        await client.query('rollback');
        throw new Error(`migration ${f} failed: ${e.message}`);
      }
    }
  } finally {
    client.release();
  }
  return files;
}

// Runs fn(client) in a transaction as `role` with the given claims; rolls back on error or when readOnly
// work is done. The role name comes from a verified token and is checked against the fixed API roles.
export async function withRole(pool, { role, claims, method = 'GET', path: reqPath = '/', headers = {}, readOnly = false }, fn) {
  if (!API_ROLES.has(role)) throw new Error(`unknown role ${role}`);
  const client = await pool.connect();
  let ok = false;
  try {
    await client.query(readOnly ? 'begin read only' : 'begin');
    await client.query(
      `select set_config('search_path', 'public, extensions', true),
              set_config('role', $1, true),
              set_config('request.jwt.claims', $2, true),
              set_config('request.jwt.claim.sub', $3, true),
              set_config('request.jwt.claim.role', $1, true),
              set_config('request.jwt.claim.email', $4, true),
              set_config('request.method', $5, true),
              set_config('request.path', $6, true),
              set_config('request.headers', $7, true),
              set_config('request.cookies', '{}', true),
              set_config('statement_timeout', $8, true)`,
      [role, JSON.stringify({ ...claims, role }), claims.sub ?? '', claims.email ?? '', method, reqPath,
        JSON.stringify(headers), ROLE_STATEMENT_TIMEOUT[role]]);
    const result = await fn(client);
    await client.query('commit');
    ok = true;
    return result;
  } finally {
    if (!ok) await client.query('rollback').catch(() => {});
    client.release();
  }
}
