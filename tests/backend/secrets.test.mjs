// Shared secrets: access follows grants, values are encrypted at rest, managers alone change the vault.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import pg from '../../tools/devcloud/node_modules/pg/lib/index.js';
import { env, rest, signUp, teamWith } from './lib/devcloud-client.mjs';

test('a member reads a secret only while granted', async () => {
  const owner = await signUp('owner');
  const member = await signUp('member');
  const wsId = await teamWith(owner, [[member, 'member']]);
  const saved = await rest(owner).rpc('upsert_workspace_secret', { ws_id: wsId, secret_name: ' API_TOKEN ', plain_value: 's3cr3t-value', secret_id: null });
  assert.equal(saved.status, 200, saved.text);
  const id = saved.json;

  const catalog = async (user) => (await rest(user).rpc('list_workspace_secrets', { ws_id: wsId })).json
    .map((s) => ({ id: s.id, name: s.name, can_read: s.can_read, can_manage: s.can_manage }));
  const reveal = (user) => rest(user).rpc('reveal_workspace_secret', { target_id: id });

  assert.deepEqual(await catalog(owner), [{ id, name: 'API_TOKEN', can_read: true, can_manage: true }]);
  assert.deepEqual(await catalog(member), [{ id, name: 'API_TOKEN', can_read: false, can_manage: false }]);
  const denied = await reveal(member);
  assert.equal(denied.status, 403);
  assert.equal(denied.json.message, 'no access');

  assert.equal((await rest(owner).rpc('grant_workspace_secret_access', { target_secret_id: id, target_user_id: member.id })).status, 204);
  assert.deepEqual((await reveal(member)).json, 's3cr3t-value');
  assert.equal((await catalog(member))[0].can_read, true);
  const access = await rest(owner).rpc('list_workspace_secret_access', { target_secret_id: id });
  assert.deepEqual(access.json.map((a) => [a.user_id, a.email]), [[member.id, member.email]]);

  assert.equal((await rest(owner).rpc('revoke_workspace_secret_access', { target_secret_id: id, target_user_id: member.id })).status, 204);
  assert.equal((await reveal(member)).json.message, 'no access');
});

test('updating a secret changes its value and updated_at; members never manage the vault', async () => {
  const owner = await signUp('owner');
  const admin = await signUp('admin');
  const member = await signUp('member');
  const outsider = await signUp('outsider');
  const wsId = await teamWith(owner, [[admin, 'admin'], [member, 'member']]);
  const id = (await rest(admin).rpc('upsert_workspace_secret', { ws_id: wsId, secret_name: 'KEY', plain_value: 'one', secret_id: null })).json;
  const before = (await rest(owner).rpc('list_workspace_secrets', { ws_id: wsId })).json[0].updated_at;
  const same = await rest(owner).rpc('upsert_workspace_secret', { ws_id: wsId, secret_name: 'KEY', plain_value: 'two', secret_id: id });
  assert.equal(same.json, id);
  const after = (await rest(owner).rpc('list_workspace_secrets', { ws_id: wsId })).json[0].updated_at;
  assert.ok(new Date(after) > new Date(before));
  assert.equal((await rest(admin).rpc('reveal_workspace_secret', { target_id: id })).json, 'two', 'admins always read');

  const dup = await rest(owner).rpc('upsert_workspace_secret', { ws_id: wsId, secret_name: 'KEY', plain_value: 'x', secret_id: null });
  assert.match(dup.json.message, /already exists/);
  for (const [who, fn, args] of [
    [member, 'upsert_workspace_secret', { ws_id: wsId, secret_name: 'NEW', plain_value: 'x', secret_id: null }],
    [member, 'grant_workspace_secret_access', { target_secret_id: id, target_user_id: member.id }],
    [member, 'delete_workspace_secret', { target_id: id }],
    [outsider, 'reveal_workspace_secret', { target_id: id }],
    [outsider, 'list_workspace_secrets', { ws_id: wsId }],
  ]) {
    const r = await rest(who).rpc(fn, args);
    assert.equal(r.status, 403, `${fn}: ${r.text}`);
  }
  const notMember = await rest(owner).rpc('grant_workspace_secret_access', { target_secret_id: id, target_user_id: outsider.id });
  assert.match(notMember.json.message, /not a member/);

  assert.equal((await rest(owner).rpc('delete_workspace_secret', { target_id: id })).status, 204);
  assert.deepEqual((await rest(owner).rpc('list_workspace_secrets', { ws_id: wsId })).json, []);
});

test('values are stored encrypted and unreadable through the tables; removal from the team ends grants', async () => {
  const owner = await signUp('owner');
  const member = await signUp('member');
  const wsId = await teamWith(owner, [[member, 'member']]);
  const plain = 'plain-text-marker-7781';
  const id = (await rest(owner).rpc('upsert_workspace_secret', { ws_id: wsId, secret_name: 'MARKER', plain_value: plain, secret_id: null })).json;
  await rest(owner).rpc('grant_workspace_secret_access', { target_secret_id: id, target_user_id: member.id });

  const db = new pg.Client({ host: env.pg.host, port: env.pg.port, user: env.pg.user, database: env.pg.database });
  await db.connect();
  try {
    const row = await db.query('select ciphertext from private.workspace_secret_values where secret_id = $1', [id]);
    assert.equal(row.rowCount, 1);
    assert.ok(!row.rows[0].ciphertext.includes(Buffer.from(plain)), 'ciphertext does not contain the value');
    const rows = await db.query('select count(*)::int as n from public.workspace_secrets where id = $1', [id]);
    assert.equal(rows.rows[0].n, 1);
  } finally {
    await db.end();
  }
  const direct = await rest(member).get(`workspace_secrets?id=eq.${id}`);
  assert.equal(direct.status, 200);
  assert.ok(!direct.text.includes(plain));
  const privateTable = await rest(member).get('workspace_secret_values');
  assert.equal(privateTable.status, 404);

  await rest(owner).rpc('remove_workspace_member', { ws_id: wsId, target_user: member.id });
  const grants = await rest(owner).rpc('list_workspace_secret_access', { target_secret_id: id });
  assert.deepEqual(grants.json, []);
});
