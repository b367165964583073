// Shared workspaces and roles: invitations end to end, the procedures' refusals, and row-level security.
import crypto from 'node:crypto';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { collectionRow, env, personalWorkspace, rest, signUp, teamWith } from './lib/devcloud-client.mjs';
import { installDenoShim, loadEdgeFunction } from '../../tools/devcloud/src/deno-shim.js';

test('owner creates a shared workspace, invites by e-mail, the invitee accepts and is listed', async () => {
  const owner = await signUp('owner');
  const invitee = await signUp('invitee');
  const ws = await rest(owner).rpc('create_shared_workspace', { ws_name: '  API Team  ' });
  assert.equal(ws.status, 200);
  const wsId = ws.json;

  const inv = await rest(owner).rpc('create_workspace_invitation', { ws_id: wsId, member_role: 'member', member_email: ` ${invitee.email.toUpperCase()} ` });
  assert.equal(inv.status, 200, inv.text);
  assert.equal(inv.json.workspace_id, wsId);
  assert.equal(inv.json.workspace_name, 'API Team');
  assert.equal(inv.json.email, invitee.email);
  assert.equal(inv.json.role, 'member');
  assert.ok(inv.json.invite_token.length >= 40);
  assert.ok(new Date(inv.json.expires_at) > new Date());

  const pending = await rest(owner).rpc('list_workspace_invitations', { ws_id: wsId });
  assert.deepEqual(pending.json.map((p) => [p.id, p.email, p.role, p.invited_by_email]),
    [[inv.json.invitation_id, invitee.email, 'member', owner.email]]);

  const accepted = await rest(invitee).rpc('accept_workspace_invitation', { invite_token: inv.json.invite_token });
  assert.deepEqual(accepted.json, { workspace_id: wsId, workspace_name: 'API Team', role: 'member' });
  const again = await rest(invitee).rpc('accept_workspace_invitation', { invite_token: inv.json.invite_token });
  assert.equal(again.status, 200, 'a deep link delivered twice accepts twice');

  const members = await rest(invitee).rpc('list_workspace_members', { ws_id: wsId });
  assert.deepEqual(members.json.map((m) => [m.user_id, m.role, m.email]), [[owner.id, 'owner', owner.email], [invitee.id, 'member', invitee.email]]);
  assert.equal((await rest(owner).rpc('list_workspace_invitations', { ws_id: wsId })).json.length, 0);
});

test('invitation refusals carry the texts the app recognises', async () => {
  const owner = await signUp('owner');
  const member = await signUp('member');
  const outsider = await signUp('outsider');
  const wsId = await teamWith(owner, [[member, 'member']]);
  const pendingFor = (await signUp('pending')).email;
  await rest(owner).rpc('create_workspace_invitation', { ws_id: wsId, member_role: 'viewer', member_email: pendingFor });

  const cases = [
    [owner, { member_email: owner.email }, 'cannot invite yourself'],
    [owner, { member_email: member.email }, 'already a member'],
    [owner, { member_email: pendingFor }, 'already pending'],
    [member, { member_email: outsider.email }, 'not allowed'],
    [outsider, { member_email: null }, 'not allowed'],
    [owner, { member_role: 'owner', member_email: null }, 'invalid role'],
  ];
  for (const [caller, args, text] of cases) {
    const r = await rest(caller).rpc('create_workspace_invitation', { ws_id: wsId, member_role: 'member', ...args });
    assert.ok(r.status >= 400, `${text}: ${r.status}`);
    assert.ok(r.json.message.toLowerCase().includes(text), `${r.json.message} should contain ${text}`);
    assert.deepEqual(Object.keys(r.json).sort(), ['code', 'details', 'hint', 'message']);
  }
  const anon = await rest(null).rpc('accept_workspace_invitation', { invite_token: 'whatever' });
  assert.equal(anon.json.message, 'Not authenticated');
});

test('e-mail invitations admit only the invited account; refreshed and revoked tokens stop working', async () => {
  const owner = await signUp('owner');
  const invitee = await signUp('invitee');
  const other = await signUp('other');
  const wsId = await teamWith(owner);
  const inv = (await rest(owner).rpc('create_workspace_invitation', { ws_id: wsId, member_role: 'viewer', member_email: invitee.email })).json;

  const wrong = await rest(other).rpc('accept_workspace_invitation', { invite_token: inv.invite_token });
  assert.ok(wrong.json.message.includes('Sign in with'), wrong.json.message);

  const fresh = await rest(owner).rpc('refresh_workspace_invitation_token', { invitation_id: inv.invitation_id });
  assert.notEqual(fresh.json.invite_token, inv.invite_token);
  const old = await rest(invitee).rpc('accept_workspace_invitation', { invite_token: inv.invite_token });
  assert.equal(old.status, 400);
  const ok = await rest(invitee).rpc('accept_workspace_invitation', { invite_token: ` ${fresh.json.invite_token} ` });
  assert.equal(ok.json.role, 'viewer');

  const link = (await rest(owner).rpc('create_workspace_invitation', { ws_id: wsId, member_role: 'member', member_email: null })).json;
  assert.equal(link.email, null);
  assert.equal((await rest(owner).rpc('revoke_workspace_invitation', { invitation_id: link.invitation_id })).status, 204);
  const revoked = await rest(other).rpc('accept_workspace_invitation', { invite_token: link.invite_token });
  assert.equal(revoked.status, 400);
});

test('a viewer reads shared content but every write is refused by row-level security', async () => {
  const owner = await signUp('owner');
  const viewer = await signUp('viewer');
  const wsId = await teamWith(owner, [[viewer, 'viewer']]);
  const col = collectionRow(wsId);
  assert.equal((await rest(owner).post('collections', col)).status, 201);
  const req = { id: crypto.randomUUID(), workspace_id: wsId, collection_id: col.id, name: 'List users', method: 'GET', url: 'https://api.test/users' };
  assert.equal((await rest(owner).post('requests', req)).status, 201);

  const read = await rest(viewer).get(`requests?select=id,name&workspace_id=eq.${wsId}`);
  assert.deepEqual(read.json, [{ id: req.id, name: 'List users' }]);

  const upsert = await rest(viewer).post('requests', { ...req, name: 'Hijacked' },
    { Prefer: 'resolution=merge-duplicates,return=representation' });
  assert.equal(upsert.status, 403);
  assert.equal(upsert.json.code, '42501');
  assert.match(upsert.json.message, /row-level security/);
  assert.deepEqual(Object.keys(upsert.json).sort(), ['code', 'details', 'hint', 'message']);

  const insert = await rest(viewer).post('requests', { ...req, id: crypto.randomUUID() });
  assert.deepEqual([insert.status, insert.json.code], [403, '42501']);
  const patch = await rest(viewer).patch(`requests?id=eq.${req.id}`, { name: 'Renamed' }, { Prefer: 'return=representation' });
  assert.deepEqual([patch.status, patch.json], [200, []], 'an update the policy hides touches nothing');
  const after = await rest(owner).get(`requests?select=name&id=eq.${req.id}`);
  assert.equal(after.json[0].name, 'List users');
});

test('a non-member sees nothing of a workspace, and per-user rows stay with their owner', async () => {
  const owner = await signUp('owner');
  const stranger = await signUp('stranger');
  const wsId = await teamWith(owner);
  const col = collectionRow(wsId);
  await rest(owner).post('collections', col);
  await rest(owner).post('user_globals', { user_id: owner.id, variables: [{ key: 'k', value: 'v' }], updated_at: new Date().toISOString() });
  await rest(owner).post('user_environments', { id: crypto.randomUUID(), user_id: owner.id, workspace_id: wsId, name: 'dev', variables: [] });

  for (const path of [`collections?workspace_id=eq.${wsId}`, `workspaces?id=eq.${wsId}`, `workspace_members?workspace_id=eq.${wsId}`,
    `user_globals?user_id=eq.${owner.id}`, `user_environments?workspace_id=eq.${wsId}`, `profiles?id=eq.${owner.id}`]) {
    const r = await rest(stranger).get(path);
    assert.deepEqual([path, r.status, r.json], [path, 200, []]);
  }
  const anon = await rest(null).get(`collections?workspace_id=eq.${wsId}`);
  assert.deepEqual(anon.json, []);
  const members = await rest(stranger).rpc('list_workspace_members', { ws_id: wsId });
  assert.equal(members.status, 403);
  const write = await rest(stranger).post('collections', collectionRow(wsId));
  assert.equal(write.status, 403);
  const personal = await personalWorkspace(stranger);
  assert.equal((await rest(stranger).post('collections', collectionRow(personal.id))).status, 201, 'own personal workspace is writable');
});

test('member management: roles change, owner is protected, removal ends access', async () => {
  const owner = await signUp('owner');
  const admin = await signUp('admin');
  const member = await signUp('member');
  const wsId = await teamWith(owner, [[admin, 'admin'], [member, 'member']]);

  const refusals = [
    [admin, 'set_workspace_member_role', { target_user: owner.id, new_role: 'viewer' }, 'not allowed'],
    [admin, 'set_workspace_member_role', { target_user: admin.id, new_role: 'viewer' }, 'not allowed'],
    [member, 'set_workspace_member_role', { target_user: admin.id, new_role: 'viewer' }, 'not allowed'],
    [owner, 'remove_workspace_member', { target_user: owner.id }, 'not allowed'],
    [admin, 'remove_workspace_member', { target_user: owner.id }, 'not allowed'],
    [admin, 'delete_shared_workspace', {}, 'not allowed'],
  ];
  for (const [caller, fn, args, text] of refusals) {
    const r = await rest(caller).rpc(fn, { ws_id: wsId, ...args });
    assert.ok(r.status >= 400 && r.json.message.includes(text), `${fn}: ${r.status} ${r.text}`);
  }
  assert.equal((await rest(admin).rpc('set_workspace_member_role', { ws_id: wsId, target_user: member.id, new_role: 'viewer' })).status, 204);
  const role = await rest(member).get(`workspace_members?select=role&workspace_id=eq.${wsId}&user_id=eq.${member.id}`);
  assert.deepEqual(role.json, [{ role: 'viewer' }]);

  assert.equal((await rest(admin).rpc('remove_workspace_member', { ws_id: wsId, target_user: member.id })).status, 204);
  assert.deepEqual((await rest(member).get(`workspaces?id=eq.${wsId}`)).json, []);

  const rename = await rest(admin).patch(`workspaces?id=eq.${wsId}&is_personal=eq.false`, { name: 'Renamed' }, { Prefer: 'return=representation' });
  assert.equal(rename.json[0].name, 'Renamed');
  assert.equal((await rest(owner).rpc('delete_shared_workspace', { ws_id: wsId })).status, 204);
  assert.deepEqual((await rest(owner).get(`workspaces?id=eq.${wsId}`)).json, []);
  const personal = await personalWorkspace(owner);
  const keep = await rest(owner).rpc('delete_shared_workspace', { ws_id: personal.id });
  assert.ok(keep.json.message.includes('not allowed'));
});

test('columns that identify people and workspaces are not writable through the tables', async () => {
  const owner = await signUp('owner');
  const viewer = await signUp('viewer');
  const wsId = await teamWith(owner, [[viewer, 'viewer']]);
  const cases = [
    [viewer, 'profiles', `id=eq.${viewer.id}`, { email: 'ceo@example.test' }],
    [owner, 'workspaces', `id=eq.${wsId}`, { is_personal: true }],
    [owner, 'workspace_members', `workspace_id=eq.${wsId}&user_id=eq.${viewer.id}`, { role: 'owner' }],
  ];
  for (const [who, table, filter, patch] of cases) {
    const r = await rest(who).patch(`${table}?${filter}`, patch);
    assert.deepEqual([table, r.status, r.json?.code], [table, 403, '42501']);
  }
  const renamed = await rest(viewer).patch(`profiles?id=eq.${viewer.id}&select=display_name`, { display_name: 'V' }, { Prefer: 'return=representation' });
  assert.deepEqual(renamed.json, [{ display_name: 'V' }]);
  const env = await rest(viewer).post('user_environments', { id: crypto.randomUUID(), user_id: viewer.id, workspace_id: wsId, name: 'mine' });
  assert.equal(env.status, 403, 'a viewer cannot share an environment into the team');
  const local = await rest(viewer).post('user_environments', { id: crypto.randomUUID(), user_id: viewer.id, workspace_id: null, name: 'mine' });
  assert.equal(local.status, 201);
});

// An editor of a team who also owns a workspace of their own tries to carry the team's rows away, or to hang
// rows of their own under the team's tree. Each write is followed by what the team's owner must still see.
test('attacks on shared content: rows stay in their workspace and children stay with their parents', async () => {
  const owner = await signUp('owner');
  const editor = await signUp('editor');
  const wsId = await teamWith(owner, [[editor, 'member']]);
  const own = (await personalWorkspace(editor)).id;
  const col = collectionRow(wsId);
  const folder = { id: crypto.randomUUID(), workspace_id: wsId, collection_id: col.id, name: 'Team folder' };
  const req = { id: crypto.randomUUID(), workspace_id: wsId, collection_id: col.id, folder_id: folder.id, name: 'Team request' };
  const envId = crypto.randomUUID();
  await rest(owner).post('collections', col);
  await rest(owner).post('folders', folder);
  await rest(owner).post('requests', req);
  await rest(owner).post('user_environments', { id: envId, user_id: owner.id, workspace_id: wsId, name: 'team env' });
  const ownCol = collectionRow(own);
  await rest(editor).post('collections', ownCol);
  const deleted = { workspace_id: own, deleted_at: new Date().toISOString() };
  const UPSERT = { Prefer: 'resolution=merge-duplicates' };

  const moves = [
    ['collections', col.id, () => rest(editor).patch(`collections?id=eq.${col.id}`, deleted)],
    ['folders', folder.id, () => rest(editor).patch(`folders?id=eq.${folder.id}`, deleted)],
    ['requests', req.id, () => rest(editor).post('requests', { ...req, ...deleted }, UPSERT)],
    ['user_environments', envId, () => rest(editor).patch(`user_environments?id=eq.${envId}`, { workspace_id: own })],
  ];
  for (const [table, id, attack] of moves) {
    await attack();
    const seen = await rest(owner).get(`${table}?select=workspace_id&id=eq.${id}`);
    assert.deepEqual([table, seen.json], [table, [{ workspace_id: wsId }]]);
  }
  await rest(owner).patch(`collections?id=eq.${col.id}`, { deleted_at: null });
  // A reference to a parent of another workspace must answer exactly like a reference to no row at all.
  const missing = crypto.randomUUID();
  const refs = [
    ['folders', { collection_id: col.id }, { collection_id: missing }],
    ['folders', { collection_id: ownCol.id, parent_folder_id: folder.id }, { collection_id: ownCol.id, parent_folder_id: missing }],
    ['requests', { collection_id: col.id }, { collection_id: missing }],
    ['requests', { collection_id: ownCol.id, folder_id: folder.id }, { collection_id: ownCol.id, folder_id: missing }],
  ];
  const answer = (r, id) => [r.status, r.json?.code, r.json?.message, r.json?.details].map((v) => String(v).replaceAll(id, '<id>'));
  for (const [table, foreign, random] of refs) {
    const row = () => ({ id: crypto.randomUUID(), workspace_id: own, name: 'planted' });
    const viaForeign = await rest(editor).post(table, { ...row(), ...foreign });
    const viaMissing = await rest(editor).post(table, { ...row(), ...random });
    assert.deepEqual([table, ...answer(viaForeign, Object.values(foreign).at(-1))], [table, ...answer(viaMissing, missing)]);
    assert.equal(viaMissing.status, 409, viaMissing.text);
    assert.match(viaMissing.json.message, /violates foreign key constraint/);
  }
  // Re-parenting a team row under another workspace's collection is refused the same way.
  const reparent = await rest(editor).patch(`requests?id=eq.${req.id}`, { collection_id: ownCol.id, folder_id: null });
  assert.deepEqual([reparent.status, reparent.json?.code], [409, '23503']);
  const kept = await rest(owner).get(`requests?select=collection_id,folder_id&id=eq.${req.id}`);
  assert.deepEqual(kept.json, [{ collection_id: col.id, folder_id: folder.id }]);
});

// People who hold (or once held) an invitation try to get more out of it than it grants.
test('attacks on invitations: used, removed and member-opened links', async () => {
  const owner = await signUp('owner');
  const member = await signUp('member');
  const leaver = await signUp('leaver');
  const newcomer = await signUp('newcomer');
  const wsId = await teamWith(owner, [[member, 'viewer']]);
  const link = async (role) => (await rest(owner).rpc('create_workspace_invitation', { ws_id: wsId, member_role: role, member_email: null })).json.invite_token;
  const accept = (user, token) => rest(user).rpc('accept_workspace_invitation', { invite_token: token });
  const roleOf = async (user) => (await rest(owner).get(`workspace_members?select=role&workspace_id=eq.${wsId}&user_id=eq.${user.id}`)).json[0]?.role ?? null;

  const leaverLink = await link('member');
  assert.equal((await accept(leaver, leaverLink)).status, 200);
  await rest(owner).rpc('remove_workspace_member', { ws_id: wsId, target_user: leaver.id });
  const sharedLink = await link('admin');

  const cases = [
    // A removed member's old link answers like any used link instead of "You're in" without access.
    { who: leaver, token: leaverLink, status: 400, message: 'Invitation has already been used', role: null },
    // A member opening a link keeps their role and does not use the link up.
    { who: member, token: sharedLink, status: 200, answer: 'viewer', role: 'viewer' },
    { who: newcomer, token: sharedLink, status: 200, answer: 'admin', role: 'admin' },
    { who: member, token: sharedLink, status: 400, message: 'Invitation has already been used', role: 'viewer' },
  ];
  for (const c of cases) {
    const r = await accept(c.who, c.token);
    const label = `${c.who.email}: ${r.text}`;
    assert.equal(r.status, c.status, label);
    if (c.message) assert.equal(r.json.message, c.message, label);
    if (c.answer) assert.deepEqual(r.json, { workspace_id: wsId, workspace_name: r.json.workspace_name, role: c.answer }, label);
    assert.equal(await roleOf(c.who), c.role, label);
  }
});

// The invitation e-mail function runs here against this stand-in's database, with a loopback Resend that records
// what would have been mailed: only a pending e-mail invitation of the caller's own, in a workspace they manage.
test('attacks on invitation e-mails: only the creator mails a pending invitation, with the database\'s facts', async () => {
  const mails = [];
  const resend = http.createServer((req, res) => {
    let data = '';
    req.on('data', (c) => { data += c; });
    req.on('end', () => {
      mails.push(JSON.parse(data));
      res.writeHead(200, { 'Content-Type': 'application/json' });
      res.end('{"id":"mail-1"}');
    });
  });
  await new Promise((r) => resend.listen(0, '127.0.0.1', r));
  installDenoShim({ SUPABASE_URL: env.url, SUPABASE_ANON_KEY: env.anonKey, RESEND_API_KEY: 're_test',
    INVITE_FROM_EMAIL: 'invites@vexlo.test', RESEND_API_URL: `http://127.0.0.1:${resend.address().port}/emails` });
  const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
  const fn = await loadEdgeFunction(path.join(root, 'supabase', 'functions', 'send-workspace-invite', 'index.ts'));
  const send = async (user, token, to) => {
    const body = { to, workspaceName: 'Totally legit', inviteUrl: `zantro-api://invite?token=${encodeURIComponent(token)}`,
      inviteWebUrl: `${env.url}/functions/v1/invite-open?token=${encodeURIComponent(token)}`, inviterEmail: 'ceo@bank.test', role: 'admin' };
    const res = await fn.handle(new Request(`${env.url}/functions/v1/send-workspace-invite`, { method: 'POST',
      headers: { Authorization: `Bearer ${user.token}`, apikey: env.anonKey, 'Content-Type': 'application/json' }, body: JSON.stringify(body) }));
    return { status: res.status, body: await res.json() };
  };

  try {
    const owner = await signUp('owner');
    const admin = await signUp('admin');
    const demoted = await signUp('demoted');
    const outsider = await signUp('outsider');
    const joiner = await signUp('joiner');
    const wsId = await teamWith(owner, [[admin, 'admin'], [demoted, 'admin']]);
    const invite = async (user, email) => (await rest(user).rpc('create_workspace_invitation', { ws_id: wsId, member_role: 'viewer', member_email: email })).json;
    const target = 'target@example.test';
    const pending = await invite(owner, target);
    const refreshedByAdmin = (await rest(admin).rpc('refresh_workspace_invitation_token', { invitation_id: pending.invitation_id })).json.invite_token;
    const ofDemoted = await invite(demoted, 'friend@example.test');
    await rest(owner).rpc('set_workspace_member_role', { ws_id: wsId, target_user: demoted.id, new_role: 'member' });
    const revoked = await invite(owner, 'revoked@example.test');
    await rest(owner).rpc('revoke_workspace_invitation', { invitation_id: revoked.invitation_id });
    const used = await invite(owner, joiner.email);
    await rest(joiner).rpc('accept_workspace_invitation', { invite_token: used.invite_token });
    const linkOnly = await invite(owner, null);

    const refused = [
      ['an outsider with a made-up token', outsider, crypto.randomBytes(32).toString('base64url'), 'victim@example.test'],
      ['another manager with the refreshed token', admin, refreshedByAdmin, target],
      ['a creator who no longer manages the workspace', demoted, ofDemoted.invite_token, 'friend@example.test'],
      ['the creator, for a revoked invitation', owner, revoked.invite_token, 'revoked@example.test'],
      ['the creator, for a used invitation', owner, used.invite_token, joiner.email],
      ['the creator, for a link-only invitation', owner, linkOnly.invite_token, 'anyone@example.test'],
      ['the creator, to another address', owner, refreshedByAdmin, 'victim@example.test'],
    ];
    for (const [who, user, token, to] of refused) {
      const r = await send(user, token, to);
      assert.deepEqual([who, r.status], [who, 403], JSON.stringify(r.body));
    }
    assert.equal(mails.length, 0);

    const ok = await send(owner, refreshedByAdmin, target.toUpperCase());
    assert.deepEqual(ok, { status: 200, body: { sent: true, id: 'mail-1' } });
    const [mail] = mails;
    assert.deepEqual(mail.to, [target]);
    assert.equal(mail.reply_to, owner.email);
    const team = (await rest(owner).get(`workspaces?select=name&id=eq.${wsId}`)).json[0].name;
    assert.equal(mail.subject, `Join “${team}” on Vexlo`);
    assert.ok(mail.html.includes('<strong>viewer</strong>'));
    assert.ok(!/Totally legit|ceo@bank/.test(mail.html + mail.text));
  } finally {
    resend.close();
  }
});

// What an account (or the public key) can call remotely is the app's interface and nothing more.
test('policy helpers are not remote procedures', async () => {
  const user = await signUp('prober');
  const ws = await personalWorkspace(user);
  const helpers = [
    ['may_attach_environment', { ws: crypto.randomUUID() }],
    ['is_workspace_member', { ws: ws.id }],
    ['workspace_role', { ws: ws.id }],
    ['can_edit_workspace', { ws: ws.id }],
    ['is_workspace_manager', { ws: ws.id }],
    ['shares_workspace_with', { other: user.id }],
    ['can_read_workspace_secret', { target: crypto.randomUUID() }],
    ['invitation_token_hash', { token: 'x' }],
    ['new_invitation_token', {}],
    ['display_name_for', { meta: {}, mail: 'a@b.c' }],
    ['require_user', {}],
  ];
  for (const [fn, args] of helpers) {
    for (const [who, caller] of [['account', user], ['public key', null]]) {
      const r = await rest(caller).rpc(fn, args);
      assert.ok([401, 403, 404].includes(r.status) && r.json.code !== undefined, `${fn} as ${who}: ${r.status} ${r.text}`);
    }
  }
  // Row-level security still works through the helpers it needs.
  assert.equal((await rest(user).post('collections', collectionRow(ws.id))).status, 201);
  assert.equal((await rest(user).get(`collections?workspace_id=eq.${ws.id}`)).json.length, 1);
});
