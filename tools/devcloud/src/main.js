// Boots the stand-in: a private PostgreSQL cluster with the hosted-service bootstrap and the project's
// migrations, then the HTTP/WebSocket server; writes env.json for tests and tears everything down on exit.
import fs from 'node:fs';
import path from 'node:path';
import crypto from 'node:crypto';
import { fileURLToPath } from 'node:url';
import pg from 'pg';
import { startCluster, stopCluster } from './postgres-cluster.js';
import { applyMigrations, applySqlFile, createPool } from './database.js';
import { makeProjectKeys, randomSecret } from './jwt.js';
import { SchemaCache } from './rest/schema-cache.js';
import { ChangeDispatcher } from './realtime/dispatcher.js';
import { createRealtime } from './realtime/socket.js';
import { createServer } from './server.js';
import { createStorage } from './storage.js';
import { createFunctionsHost } from './functions.js';
import { ident } from './rest/sql.js';

const HERE = path.dirname(fileURLToPath(import.meta.url));
export const REPO_ROOT = path.resolve(HERE, '..', '..', '..');

// The outbox keeps the newest mails only, so a long development session does not grow without bound.
function boundedList(limit) {
  const list = [];
  const push = list.push.bind(list);
  list.push = (...items) => {
    const n = push(...items);
    if (list.length > limit) list.splice(0, list.length - limit);
    return n;
  };
  return list;
}

function log(line) {
  process.stderr.write(`[devcloud] ${new Date().toISOString()} ${line}\n`);
}

// Every public table gets the change-capture trigger; it only logs tables in the realtime publication.
async function installChangeCapture(pool) {
  const r = await pool.query(
    `select c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace
      where n.nspname = 'public' and c.relkind in ('r', 'p')`);
  for (const { relname } of r.rows) {
    await pool.query(`create or replace trigger devcloud_capture after insert or update or delete on public.${ident(relname)}
      for each row execute function devcloud.capture_change()`);
  }
}

async function configureSecretsKey(pool, key) {
  const exists = await pool.query("select to_regclass('private.settings') is not null as ok");
  if (!exists.rows[0].ok) return;
  await pool.query(
    `insert into private.settings (name, value) values ('workspace_secrets_key', $1)
     on conflict (name) do update set value = excluded.value`, [key]);
}

export async function serve(options) {
  const stateDir = path.resolve(options.stateDir);
  fs.mkdirSync(stateDir, { recursive: true });
  const supabaseDir = options.supabaseDir || path.join(REPO_ROOT, 'supabase');
  const jwtSecret = randomSecret(48);
  const keys = makeProjectKeys(jwtSecret);
  const cfg = {
    url: '',
    siteUrl: '',
    jwtSecret,
    jwtExpirySeconds: options.jwtExpiry || 3600,
    anonKey: keys.anonKey,
    serviceRoleKey: keys.serviceRoleKey,
    autoconfirm: options.autoconfirm !== false,
    confirmDomains: options.confirmDomains || ['confirm.test'],
    outbox: boundedList(200),
  };

  const cluster = await startCluster({ port: options.pgPort });
  fs.writeFileSync(path.join(stateDir, 'cluster.json'), JSON.stringify(cluster), { mode: 0o600 });
  let stopping = false;
  const cleanupSync = () => {
    if (stopping) return;
    stopping = true;
    stopCluster(cluster);
    fs.rmSync(path.join(stateDir, 'env.json'), { force: true });
    fs.rmSync(path.join(stateDir, 'cluster.json'), { force: true });
    fs.rmSync(path.join(stateDir, 'devcloud.pid'), { force: true });
  };
  process.on('exit', cleanupSync);

  const conn = { host: cluster.host, port: cluster.port, user: cluster.user, database: cluster.database,
    options: '-c TimeZone=UTC' };
  const pool = createPool(conn);
  pool.on('error', (e) => log(`pool error: ${e.message}`));
  await applySqlFile(pool, path.join(HERE, '..', 'sql', 'bootstrap.sql'));
  const applied = await applyMigrations(pool, path.join(supabaseDir, 'migrations'));
  log(`applied ${applied.length} migrations`);
  await installChangeCapture(pool);
  await configureSecretsKey(pool, process.env.DEVCLOUD_SECRETS_KEY || crypto.randomBytes(32).toString('base64url'));

  const cache = new SchemaCache(pool);
  await cache.reload();
  const dispatcher = new ChangeDispatcher({ pool, cache, connectionConfig: conn, log });
  await dispatcher.start(pg, () => cache.reload());

  const publishedTables = async () => (await pool.query(
    "select schemaname as schema, tablename as table from pg_publication_tables where pubname = 'supabase_realtime'")).rows;
  const ctx = { cfg, pool, cache, log };
  ctx.realtime = createRealtime({ cfg, dispatcher, publishedTables, log });
  const server = createServer(ctx);
  ctx.handleStorage = createStorage({ pool, roleOf: (req) => ctx.roleOf(req) });

  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(options.port || 0, '127.0.0.1', resolve);
  });
  cfg.url = `http://127.0.0.1:${server.address().port}`;
  cfg.siteUrl = cfg.url;
  ctx.handleFunction = createFunctionsHost({ cfg, supabaseDir, log });

  const env = {
    url: cfg.url,
    anonKey: cfg.anonKey,
    serviceRoleKey: cfg.serviceRoleKey,
    jwtSecret: cfg.jwtSecret,
    pg: { ...conn, options: undefined,
      connectionString: `postgresql://${conn.user}@/${conn.database}?host=${encodeURIComponent(conn.host)}&port=${conn.port}` },
    pid: process.pid,
    startedAt: new Date().toISOString(),
  };
  fs.writeFileSync(path.join(stateDir, 'devcloud.pid'), String(process.pid));
  const tmp = path.join(stateDir, 'env.json.tmp');
  fs.writeFileSync(tmp, `${JSON.stringify(env, null, 2)}\n`, { mode: 0o600 });
  fs.renameSync(tmp, path.join(stateDir, 'env.json'));
  log(`listening on ${cfg.url} (postgres on the socket in ${conn.host})`);

  const shutdown = async (signal) => {
    log(`${signal}: shutting down`);
    ctx.realtime.close();
    server.close();
    server.closeAllConnections?.();
    await dispatcher.stop();
    await pool.end().catch(() => {});
    cleanupSync();
    process.exit(0);
  };
  process.on('SIGTERM', () => shutdown('SIGTERM'));
  process.on('SIGINT', () => shutdown('SIGINT'));
  return { cfg, server };
}
