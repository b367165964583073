// Runs a throwaway PostgreSQL 15 cluster in a temporary directory as an unprivileged user. It listens on a Unix
// socket in that owner-only directory and on no TCP address, so nobody else on the machine can reach it.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// PostgreSQL 15 as on Debian 12; another installed major version is used when 15 is absent.
function findServerBin() {
  if (process.env.DEVCLOUD_PG_BIN) return process.env.DEVCLOUD_PG_BIN;
  const preferred = '/usr/lib/postgresql/15/bin';
  if (fs.existsSync(path.join(preferred, 'initdb'))) return preferred;
  const root = '/usr/lib/postgresql';
  const versions = fs.existsSync(root) ? fs.readdirSync(root).filter((v) => /^\d+$/.test(v)).sort((a, b) => b - a) : [];
  const found = versions.map((v) => path.join(root, v, 'bin')).find((d) => fs.existsSync(path.join(d, 'initdb')));
  return found || preferred;
}

export const PG_BIN = findServerBin();

// initdb refuses to run as root: a root caller runs the server binaries as "postgres".
function asServerUser(args) {
  if (process.getuid && process.getuid() === 0) return ['runuser', ['-u', 'postgres', '--', ...args]];
  return [args[0], args.slice(1)];
}

function run(args, what) {
  const [cmd, argv] = asServerUser(args);
  const r = spawnSync(cmd, argv, { encoding: 'utf8' });
  if (r.status !== 0) {
    throw new Error(`${what} failed (${r.status}): ${(r.stderr || r.stdout || '').trim()}`);
  }
  return r.stdout;
}

export async function startCluster({ port } = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vexlo-devcloud-pg-'));
  fs.chmodSync(dir, 0o700);
  if (process.getuid && process.getuid() === 0) spawnSync('chown', ['postgres:postgres', dir]);
  const dataDir = path.join(dir, 'data');
  // Only names the socket file; nothing listens on TCP.
  const pgPort = port || 5432;
  run([path.join(PG_BIN, 'initdb'), '-D', dataDir, '--auth-local=trust', '--auth-host=reject', '-U', 'postgres',
    '-E', 'UTF8', '--locale=C.UTF-8', '--no-sync'], 'initdb');
  run([path.join(PG_BIN, 'pg_ctl'), '-D', dataDir, '-l', path.join(dir, 'postgres.log'), '-w', '-t', '60', '-o',
    `-p ${pgPort} -c listen_addresses= -c unix_socket_directories=${dir} -c unix_socket_permissions=0700 ` +
    '-c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=100 ' +
    '-c track_commit_timestamp=on', 'start'], 'pg_ctl start');
  return { dir, dataDir, host: dir, port: pgPort, user: 'postgres', database: 'postgres' };
}

export function stopCluster(cluster) {
  if (!cluster || !cluster.dataDir) return;
  if (fs.existsSync(path.join(cluster.dataDir, 'postmaster.pid'))) {
    try {
      run([path.join(PG_BIN, 'pg_ctl'), '-D', cluster.dataDir, '-m', 'fast', '-w', '-t', '30', 'stop'], 'pg_ctl stop');
    } catch (e) {
      process.stderr.write(`[devcloud] ${e.message}\n`);
    }
  }
  fs.rmSync(cluster.dir, { recursive: true, force: true });
}
