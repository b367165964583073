// Properties of the stand-in itself: its database is private to it, and where client code meets the hosted
// service's gateway and REST layer it answers as they do.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import pg from '../../tools/devcloud/node_modules/pg/lib/index.js';
import { env } from './lib/devcloud-client.mjs';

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
