// Realtime change feed over the Phoenix 1.0.0 protocol: join replies, delivery under RLS, tokens and leave.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import pg from '../../tools/devcloud/node_modules/pg/lib/index.js';
import { RealtimeClient, collectionRow, env, rest, signToken, signUp, teamWith } from './lib/devcloud-client.mjs';

const clients = [];
function client() {
  const c = new RealtimeClient();
  clients.push(c);
  return c;
}
after(() => clients.forEach((c) => c.close()));

const isChange = (topic, pred = () => true) => (f) => f.topic === topic && f.event === 'postgres_changes' && pred(f.payload);

async function subscribeWorkspace(rt, user, wsId) {
  const bindings = ['collections', 'folders', 'requests'].map((table) => ({ event: '*', schema: 'public', table, filter: `workspace_id=eq.${wsId}` }));
  const joined = await rt.join(`workspace:${wsId}`, bindings, user.token);
  await rt.waitFor((f) => f.topic === joined.topic && f.event === 'system' && f.payload.status === 'ok');
  return joined;
}

test('join reply echoes each binding with an id, then the Subscribed system message', async () => {
  const user = await signUp('rtjoin');
  const rt = client();
  const bindings = [
    { event: '*', schema: 'public', table: 'collections', filter: `workspace_id=eq.${crypto.randomUUID()}` },
    { event: 'DELETE', schema: 'public', table: 'requests' },
  ];
  const { topic, reply } = await rt.join('sync-test', bindings, user.token);
  assert.equal(reply.payload.status, 'ok');
  const echoed = reply.payload.response.postgres_changes;
  assert.equal(echoed.length, 2);
  assert.deepEqual(echoed.map(({ id, ...b }) => b), bindings);
  assert.ok(echoed.every((b) => Number.isInteger(b.id)));
  const system = await rt.waitFor((f) => f.topic === topic && f.event === 'system');
  assert.deepEqual(system.payload, { extension: 'postgres_changes', channel: 'sync-test', message: 'Subscribed to PostgreSQL', status: 'ok' });
  assert.equal(system.ref, null);

  const hb = rt.send('phoenix', 'heartbeat', {});
  const pong = await rt.waitFor((f) => f.topic === 'phoenix' && f.ref === hb);
  assert.deepEqual(pong.payload, { status: 'ok', response: {} });
});

test('a collection change reaches its workspace subscriber within a second, not a client of another workspace', async () => {
  const owner = await signUp('rtowner');
  const member = await signUp('rtmember');
  const stranger = await signUp('rtstranger');
  const wsId = await teamWith(owner, [[member, 'member']]);
  const otherWs = await teamWith(stranger);

  const memberFeed = client();
  const strangerFeed = client();
  const spy = client();
  const mine = await subscribeWorkspace(memberFeed, member, wsId);
  const theirs = await subscribeWorkspace(strangerFeed, stranger, otherWs);
  // A non-member listening on the same filter must not see the rows either.
  const snoop = await subscribeWorkspace(spy, stranger, wsId);

  const col = collectionRow(wsId, { name: 'Live' });
  await rest(owner).post('collections', col);
  const insert = await memberFeed.waitFor(isChange(mine.topic, (p) => p.data.type === 'INSERT' && p.data.record.id === col.id), 1000);
  assert.equal(insert.payload.data.table, 'collections');
  assert.equal(insert.payload.data.schema, 'public');
  assert.equal(insert.payload.data.record.name, 'Live');
  assert.ok(insert.payload.data.commit_timestamp);
  assert.ok(insert.payload.data.columns.some((c) => c.name === 'updated_at'));
  assert.deepEqual(insert.payload.ids, [mine.reply.payload.response.postgres_changes[0].id]);

  await rest(owner).patch(`collections?id=eq.${col.id}`, { name: 'Renamed' });
  const update = await memberFeed.waitFor(isChange(mine.topic, (p) => p.data.type === 'UPDATE'), 1000);
  assert.equal(update.payload.data.record.name, 'Renamed');
  assert.equal(update.payload.data.old_record.id, col.id);

  await new Promise((r) => setTimeout(r, 300));
  assert.equal(strangerFeed.frames.filter(isChange(theirs.topic)).length, 0);
  assert.equal(spy.frames.filter(isChange(snoop.topic)).length, 0);
});

test('membership feed sees additions and removals filtered by user_id', async () => {
  const owner = await signUp('rtm-owner');
  const member = await signUp('rtm-member');
  const rt = client();
  const { topic } = await rt.join(`user-memberships:${member.id}`,
    [{ event: '*', schema: 'public', table: 'workspace_members', filter: `user_id=eq.${member.id}` }], member.token);
  const wsId = await teamWith(owner, [[member, 'member']]);
  // The member's own workspace, made at sign-up, may still be on its way through the change feed
  // when the channel joins: the addition looked for is the team's.
  const added = await rt.waitFor(isChange(topic, (p) => p.data.type === 'INSERT' && p.data.record.workspace_id === wsId), 1000);
  assert.equal(added.payload.data.record.user_id, member.id);
  await rest(owner).rpc('remove_workspace_member', { ws_id: wsId, target_user: member.id });
  const removed = await rt.waitFor(isChange(topic, (p) => p.data.type === 'DELETE'), 1000);
  assert.deepEqual(removed.payload.data.old_record, { workspace_id: wsId, user_id: member.id });
  assert.equal(removed.payload.data.record, undefined);
});

test('a table outside the publication gets the subscription error; bad tokens are refused', async () => {
  const user = await signUp('rterr');
  const rt = client();
  const { topic } = await rt.join('profiles-feed', [{ event: '*', schema: 'public', table: 'profiles' }], user.token);
  const sys = await rt.waitFor((f) => f.topic === topic && f.event === 'system');
  assert.equal(sys.payload.status, 'error');
  assert.match(sys.payload.message, /^Unable to subscribe to changes with given parameters/);

  const bad = await rt.join('bad-token', [], `${user.token.slice(0, -3)}abc`);
  assert.equal(bad.reply.payload.status, 'error');
  assert.match(bad.reply.payload.response.reason, /^InvalidJWTToken: /);

  const now = Math.floor(Date.now() / 1000);
  const expired = await rt.join('expired-token', [], signToken({ sub: user.id, role: 'authenticated', exp: now - 42 }));
  assert.match(expired.reply.payload.response.reason, /^InvalidJWTToken: Token has expired \d+ seconds ago$/);
  const noRole = await rt.join('no-role', [], signToken({ sub: user.id, exp: now + 60 }));
  assert.equal(noRole.reply.payload.response.reason, 'InvalidJWTToken: Fields `role` and `exp` are required in JWT');

  const refused = new RealtimeClient('not-a-jwt');
  await assert.rejects(refused.opened, /401/);
  refused.close();
});

test('access_token updates re-subscribe; leave closes the channel', async () => {
  const user = await signUp('rttoken');
  const rt = client();
  const { topic, ref } = await rt.join('tok', [{ event: '*', schema: 'public', table: 'collections' }], user.token);
  await rt.waitFor((f) => f.topic === topic && f.event === 'system');
  const refreshed = await fetch(`${env.url}/auth/v1/token?grant_type=refresh_token`, {
    method: 'POST', headers: { apikey: env.anonKey, 'Content-Type': 'application/json' },
    body: JSON.stringify({ refresh_token: user.session.refresh_token }) }).then((r) => r.json());
  const before = rt.frames.filter((f) => f.topic === topic && f.event === 'system').length;
  rt.send(topic, 'access_token', { access_token: refreshed.access_token }, ref);
  await rt.waitFor(() => rt.frames.filter((f) => f.topic === topic && f.event === 'system').length > before);

  const leave = rt.send(topic, 'phx_leave', {}, ref);
  const ok = await rt.waitFor((f) => f.topic === topic && f.event === 'phx_reply' && f.ref === leave);
  assert.equal(ok.payload.status, 'ok');
  const close = await rt.waitFor((f) => f.topic === topic && f.event === 'phx_close');
  assert.equal(close.ref, ref);
});

test('team channel: renames, invitations for managers only, and the workspace deletion', async () => {
  const owner = await signUp('rtteam-owner');
  const member = await signUp('rtteam-member');
  const wsId = await teamWith(owner, [[member, 'member']]);
  const bindings = [
    { event: 'UPDATE', schema: 'public', table: 'workspaces', filter: `id=eq.${wsId}` },
    { event: 'DELETE', schema: 'public', table: 'workspaces', filter: `id=eq.${wsId}` },
    { event: '*', schema: 'public', table: 'workspace_invitations', filter: `workspace_id=eq.${wsId}` },
  ];
  const ownerFeed = client();
  const memberFeed = client();
  const o = await ownerFeed.join(`workspace:${wsId}`, bindings, owner.token);
  const m = await memberFeed.join(`workspace:${wsId}`, bindings, member.token);
  await ownerFeed.waitFor((f) => f.topic === o.topic && f.event === 'system');
  await memberFeed.waitFor((f) => f.topic === m.topic && f.event === 'system');

  await rest(owner).patch(`workspaces?id=eq.${wsId}&is_personal=eq.false`, { name: 'Renamed team' });
  const renamed = await memberFeed.waitFor(isChange(m.topic, (p) => p.data.table === 'workspaces' && p.data.type === 'UPDATE'));
  assert.equal(renamed.payload.data.record.name, 'Renamed team');
  assert.deepEqual(renamed.payload.ids, [m.reply.payload.response.postgres_changes[0].id]);

  await rest(owner).rpc('create_workspace_invitation', { ws_id: wsId, member_role: 'viewer', member_email: null });
  const invited = await ownerFeed.waitFor(isChange(o.topic, (p) => p.data.table === 'workspace_invitations'));
  assert.equal(invited.payload.data.type, 'INSERT');
  assert.equal(invited.payload.data.record.role, 'viewer');
  assert.ok(!('token_hash' in invited.payload.data.record), 'the token hash never reaches subscribers');
  assert.ok(!invited.payload.data.columns.some((c) => c.name === 'token_hash'));
  const direct = await rest(owner).get(`workspace_invitations?select=token_hash&workspace_id=eq.${wsId}`);
  assert.equal(direct.status, 403, 'nor can a manager read it from the table');

  await rest(owner).rpc('delete_shared_workspace', { ws_id: wsId });
  const deleted = await memberFeed.waitFor(isChange(m.topic, (p) => p.data.table === 'workspaces' && p.data.type === 'DELETE'));
  assert.deepEqual(deleted.payload.data.old_record, { id: wsId });
  assert.equal(memberFeed.frames.filter(isChange(m.topic, (p) => p.data.table === 'workspace_invitations' && p.data.type === 'INSERT')).length, 0,
    'members do not see invitations');
});

// Writers that commit in another order than they took their change ids, and many writers at once: every
// committed change reaches the subscriber exactly once, in commit order.
test('every committed change arrives once, in commit order, also with concurrent writers', async () => {
  const owner = await signUp('rt-order');
  const wsId = await teamWith(owner);
  const rt = client();
  const { topic } = await subscribeWorkspace(rt, owner, wsId);
  const connect = async () => {
    const db = new pg.Client({ connectionString: env.pg.connectionString });
    await db.connect();
    return db;
  };
  const insert = (db, name) => db.query(
    'insert into public.collections (id, workspace_id, name) values ($1, $2, $3)', [crypto.randomUUID(), wsId, name]);
  const arrived = () => rt.frames.filter(isChange(topic, (p) => p.data.type === 'INSERT')).map((f) => f.payload.data.record.name);

  const [first, second] = [await connect(), await connect()];
  try {
    await first.query('begin');
    await insert(first, 'took its id first');
    await second.query('begin');
    await insert(second, 'committed first');
    await second.query('commit');
    await rt.waitFor(() => arrived().length === 1, 2000);
    await first.query('commit');
    await rt.waitFor(() => arrived().length === 2, 2000);
    assert.deepEqual(arrived(), ['committed first', 'took its id first']);
  } finally {
    await Promise.all([first.end(), second.end()]);
  }

  const writers = await Promise.all([1, 2, 3, 4, 5].map(() => connect()));
  const names = [];
  try {
    await Promise.all(writers.map(async (db, w) => {
      for (let i = 0; i < 20; i += 1) {
        const name = `w${w}-${i}`;
        names.push(name);
        await db.query('begin');
        await insert(db, name);
        await db.query('select pg_sleep(random() * 0.005)');
        await db.query('commit');
      }
    }));
  } finally {
    await Promise.all(writers.map((db) => db.end()));
  }
  await rt.waitFor(() => arrived().length >= 2 + names.length, 5000).catch(() => {});
  await new Promise((r) => setTimeout(r, 300));
  const burst = arrived().slice(2);
  assert.equal(burst.length, names.length, 'no change lost or repeated');
  assert.deepEqual([...burst].sort(), [...names].sort());
  for (let w = 0; w < 5; w += 1) {
    const own = burst.filter((n) => n.startsWith(`w${w}-`));
    assert.deepEqual(own, own.map((_, i) => `w${w}-${i}`), 'one writer\'s commits arrive in their order');
  }
});

// Listeners without a right to the rows try to learn about removals: who left which team, which secrets and
// grants went away. A deletion reaches a subscriber only when its token could have read the deleted row.
test('attacks on the change feed: deletions reach only those who could read the row', async () => {
  const owner = await signUp('rtdel-owner');
  const member = await signUp('rtdel-member');
  const leaver = await signUp('rtdel-leaver');
  const stranger = await signUp('rtdel-stranger');
  const wsId = await teamWith(owner, [[member, 'member'], [leaver, 'member']]);
  const secretId = (await rest(owner).rpc('upsert_workspace_secret', { ws_id: wsId, secret_name: 'API_KEY', plain_value: 's3cret', secret_id: null })).json;
  await rest(owner).rpc('grant_workspace_secret_access', { target_secret_id: secretId, target_user_id: member.id });

  const tables = ['workspace_members', 'workspace_secrets', 'workspace_secret_access'];
  const bindings = tables.map((table) => ({ event: 'DELETE', schema: 'public', table }));
  const listeners = [['stranger', stranger.token], ['public key only', undefined], ['member', member.token]];
  const feeds = {};
  for (const [who, token] of listeners) {
    const rt = client();
    const { topic } = await rt.join(`snoop-${who}`, bindings, token);
    await rt.waitFor((f) => f.topic === topic && f.event === 'system' && f.payload.status === 'ok');
    feeds[who] = { rt, topic };
  }

  await rest(owner).rpc('remove_workspace_member', { ws_id: wsId, target_user: leaver.id });
  await rest(owner).rpc('revoke_workspace_secret_access', { target_secret_id: secretId, target_user_id: member.id });
  await rest(owner).rpc('delete_workspace_secret', { target_id: secretId });
  const deletions = (who) => feeds[who].rt.frames.filter(isChange(feeds[who].topic)).map((f) => f.payload.data.table).sort();
  await feeds.member.rt.waitFor(() => deletions('member').length >= 3, 2000).catch(() => {});
  await new Promise((r) => setTimeout(r, 300));

  const expected = [['stranger', []], ['public key only', []], ['member', [...tables].sort()]];
  for (const [who, tablesSeen] of expected) assert.deepEqual([who, deletions(who)], [who, tablesSeen]);
});

// Client code written for the hosted feed: a frame of a protocol version the service does not speak gets an
// answer, and commit_timestamp is when the transaction committed.
test('protocol errors are answered; commit_timestamp is the commit time', async () => {
  const owner = await signUp('rt-fidelity');
  const wsId = await teamWith(owner);
  const rt = client();
  await rt.opened;
  rt.ws.send(JSON.stringify(['1', '1', 'realtime:v2', 'phx_join', { config: {} }]));
  const v2 = await rt.waitFor((f) => Array.isArray(f) && f[1] === '1');
  assert.deepEqual(v2.slice(0, 4), ['1', '1', 'realtime:v2', 'phx_reply']);
  assert.equal(v2[4].status, 'error');

  const { topic } = await subscribeWorkspace(rt, owner, wsId);
  const db = new pg.Client({ connectionString: env.pg.connectionString });
  await db.connect();
  try {
    await db.query('begin');
    const started = Number((await db.query('select extract(epoch from now()) * 1000 as t')).rows[0].t);
    await db.query('insert into public.collections (id, workspace_id, name) values ($1, $2, $3)', [crypto.randomUUID(), wsId, 'slow']);
    await db.query('select pg_sleep(0.4)');
    await db.query('commit');
    const change = await rt.waitFor(isChange(topic, (p) => p.data.record?.name === 'slow'), 2000);
    const lag = Date.parse(change.payload.data.commit_timestamp) - started;
    assert.ok(lag >= 350, `committed ${lag} ms after the transaction began`);
  } finally {
    await db.end();
  }
});
