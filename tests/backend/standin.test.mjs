// Properties of the stand-in itself: its database is private to it, and where client code meets the hosted
// service's gateway and REST layer it answers as they do.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import pg from '../../tools/devcloud/node_modules/pg/lib/index.js';
import { RealtimeClient, collectionRow, env, personalWorkspace, rest, signUp } from './lib/devcloud-client.mjs';

test('the database listens only on a socket in an owner-only directory', async () => {
  assert.ok(path.isAbsolute(env.pg.host), `socket directory, not a network address: ${env.pg.host}`);
  assert.equal(fs.statSync(env.pg.host).mode & 0o077, 0, 'nobody but its owner may enter the socket directory');
  for (const host of ['127.0.0.1', '::1']) {
    const reached = await new Promise((resolve) => {
      const s = net.connect({ host, port: env.pg.port }, () => { s.destroy(); resolve(true); });
      s.on('error', () => resolve(false));
    });
    assert.equal(reached, false, `${host}:${env.pg.port} must not accept connections`);
  }
  const db = new pg.Client({ connectionString: env.pg.connectionString });
  await db.connect();
  try {
    assert.equal((await db.query('show listen_addresses')).rows[0].listen_addresses, '');
  } finally {
    await db.end();
  }
});

// Where client code would break against a hosted project, the stand-in must answer as the hosted service does.
test('gateway and REST answers as hosted: project keys only, merged upserts, read-only STABLE procedures', async () => {
  const user = await signUp('fidelity');
  const ws = await personalWorkspace(user);
  const asKey = (key) => fetch(`${env.url}/rest/v1/collections?select=id`, { headers: { apikey: key, Authorization: `Bearer ${user.token}` } });
  const keys = [['public key', env.anonKey, 200], ['service key', env.serviceRoleKey, 200], ['user access token', user.token, 401]];
  for (const [what, key, status] of keys) {
    const r = await asKey(key);
    assert.equal(r.status, status, what);
    if (status === 401) assert.equal((await r.json()).message, 'Invalid API key');
  }
  const socket = new RealtimeClient(user.token);
  await assert.rejects(socket.opened, /401/, 'the realtime gateway wants a project key too');
  socket.close();

  const row = collectionRow(ws.id);
  const minimal = { Prefer: 'resolution=merge-duplicates,return=minimal' };
  assert.equal((await rest(user).post('collections', row, minimal)).status, 201);
  const merged = await rest(user).post('collections', { ...row, name: 'Again' }, minimal);
  assert.deepEqual([merged.status, merged.text], [200, ''], 'an all-merged upsert answers 200 without a body');

  const db = new pg.Client({ connectionString: env.pg.connectionString });
  await db.connect();
  try {
    await db.query(`create sequence if not exists public.devcloud_probe_seq;
      create or replace function public.devcloud_probe_stable() returns bigint language sql stable
        as $$ select nextval('public.devcloud_probe_seq') $$;
      notify pgrst, 'reload schema'`);
    const r = await rest(user).rpc('devcloud_probe_stable');
    assert.deepEqual([r.status, r.json?.code], [405, '25006'], r.text);
  } finally {
    await db.query('drop function if exists public.devcloud_probe_stable(); drop sequence if exists public.devcloud_probe_seq');
    await db.end();
  }
});
