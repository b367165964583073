#!/usr/bin/env node
// Command line of the stand-in backend: `start` (background, waits until ready), `stop`, and `serve` (foreground).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const USAGE = `usage: devcloud start|stop|serve [--state-dir DIR (default build/devcloud)] [--port N] [--no-autoconfirm]
       [--confirm-domains a.test,b.test] [--jwt-expiry SECONDS]`;

function parseArgs(argv) {
  const [command, ...rest] = argv;
  const opts = { stateDir: path.resolve(HERE, '..', '..', '..', 'build', 'devcloud') };
  for (let i = 0; i < rest.length; i += 1) {
    const a = rest[i];
    const value = () => {
      if (i + 1 >= rest.length) throw new Error(`${a} needs a value`);
      i += 1;
      return rest[i];
    };
    if (a === '--state-dir') opts.stateDir = path.resolve(value());
    else if (a === '--port') opts.port = Number(value());
    else if (a === '--no-autoconfirm') opts.autoconfirm = false;
    else if (a === '--confirm-domains') opts.confirmDomains = value().split(',').map((d) => d.trim()).filter(Boolean);
    else if (a === '--jwt-expiry') opts.jwtExpiry = Number(value());
    else throw new Error(`unknown option ${a}`);
  }
  return { command, opts, passthrough: rest };
}

function alive(pid) {
  if (!pid) return false;
  try {
    process.kill(pid, 0);
    return true;
  } catch (e) {
    return e.code === 'EPERM';
  }
}

function readPid(stateDir) {
  try {
    return Number(fs.readFileSync(path.join(stateDir, 'devcloud.pid'), 'utf8').trim()) || null;
  } catch {
    return null;
  }
}

function readEnv(stateDir) {
  try {
    return JSON.parse(fs.readFileSync(path.join(stateDir, 'env.json'), 'utf8'));
  } catch {
    return null;
  }
}

function announce(env, stateDir) {
  process.stdout.write(`devcloud ready at ${env.url}\n`);
  process.stdout.write(`VEXLO_BACKEND_URL=${env.url}\n`);
  process.stdout.write(`VEXLO_BACKEND_KEY=${env.anonKey}\n`);
  process.stdout.write(`state: ${path.join(stateDir, 'env.json')}\n`);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function start(opts, passthrough) {
  fs.mkdirSync(opts.stateDir, { recursive: true });
  const running = readPid(opts.stateDir);
  const env = readEnv(opts.stateDir);
  if (alive(running) && env && env.pid === running) {
    announce(env, opts.stateDir);
    return 0;
  }
  await stop(opts);
  const logFile = path.join(opts.stateDir, 'devcloud.log');
  const out = fs.openSync(logFile, 'a');
  const child = spawn(process.execPath, [path.join(HERE, 'devcloud.js'), 'serve', ...passthrough],
    { detached: true, stdio: ['ignore', out, out], env: process.env });
  let exited = null;
  child.on('exit', (code) => { exited = code ?? 1; });
  child.unref();
  const deadline = Date.now() + 90000;
  while (Date.now() < deadline) {
    const ready = readEnv(opts.stateDir);
    if (ready && ready.pid === child.pid) {
      announce(ready, opts.stateDir);
      return 0;
    }
    if (exited !== null) break;
    await sleep(100);
  }
  const tail = fs.readFileSync(logFile, 'utf8').split('\n').slice(-30).join('\n');
  process.stderr.write(`devcloud failed to start; see ${logFile}\n${tail}\n`);
  if (exited === null) await stop(opts);
  return 1;
}

async function stop(opts) {
  const pid = readPid(opts.stateDir);
  if (alive(pid)) {
    process.kill(pid, 'SIGTERM');
    const deadline = Date.now() + 30000;
    while (alive(pid) && Date.now() < deadline) await sleep(100);
    if (alive(pid)) process.kill(pid, 'SIGKILL');
  }
  // A server that died without cleaning up leaves its cluster description behind.
  const clusterFile = path.join(opts.stateDir, 'cluster.json');
  if (fs.existsSync(clusterFile)) {
    try {
      const { stopCluster } = await import('../src/postgres-cluster.js');
      stopCluster(JSON.parse(fs.readFileSync(clusterFile, 'utf8')));
    } catch (e) {
      process.stderr.write(`devcloud: could not stop leftover PostgreSQL: ${e.message}\n`);
    }
  }
  for (const f of ['env.json', 'cluster.json', 'devcloud.pid']) fs.rmSync(path.join(opts.stateDir, f), { force: true });
  return 0;
}

async function main() {
  let parsed;
  try {
    parsed = parseArgs(process.argv.slice(2));
  } catch (e) {
    process.stderr.write(`${e.message}\n${USAGE}\n`);
    return 2;
  }
  const { command, opts, passthrough } = parsed;
  if (command === 'start') return start(opts, passthrough);
  if (command === 'stop') return stop(opts);
  if (command === 'serve') {
    const { serve } = await import('../src/main.js');
    await serve(opts);
    return null;
  }
  process.stderr.write(`${USAGE}\n`);
  return 2;
}

main().then((code) => { if (code !== null) process.exit(code); }, (e) => {
  process.stderr.write(`devcloud: ${e.stack || e.message}\n`);
  process.exit(1);
});
