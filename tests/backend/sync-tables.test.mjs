// The REST surface the sync engine uses: upserts with representation, updated_at stamping, paging and counts,
// embedded resources, error shapes, per-user tables and the installation procedures.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import { collectionRow, personalWorkspace, rest, signToken, signUp, teamWith } from './lib/devcloud-client.mjs';

const UPSERT = { Prefer: 'resolution=merge-duplicates,return=representation' };

test('updated_at is stamped by the service and strictly increases on every write', async () => {
  const user = await signUp('stamp');
  const ws = await personalWorkspace(user);
  const row = collectionRow(ws.id, { updated_at: '2001-01-01T00:00:00Z', updated_by: crypto.randomUUID() });
  const first = await rest(user).post('collections?select=id,updated_at,updated_by,created_by', row, UPSERT);
  assert.equal(first.status, 201);
  assert.ok(new Date(first.json[0].updated_at) > new Date('2020-01-01'), 'client timestamps are ignored');
  assert.equal(first.json[0].updated_by, user.id, 'the writer comes from the token');
  assert.equal(first.json[0].created_by, user.id);

  let previous = first.json[0].updated_at;
  for (let i = 0; i < 5; i += 1) {
    const r = await rest(user).post('collections?select=updated_at', { ...row, name: `v${i}` }, UPSERT);
    assert.equal(r.status, 200, 'an all-merged upsert answers 200');
    assert.ok(r.json[0].updated_at > previous, `${r.json[0].updated_at} > ${previous}`);
    previous = r.json[0].updated_at;
  }
  // Several writes of one row inside a single statement still move forward.
  const folder = { id: crypto.randomUUID(), workspace_id: ws.id, collection_id: row.id, name: 'f' };
  await rest(user).post('folders', folder);
  const patched = await rest(user).patch(`folders?id=eq.${folder.id}&select=updated_at`, { name: 'g' }, { Prefer: 'return=representation' });
  const patched2 = await rest(user).patch(`folders?id=eq.${folder.id}&select=updated_at`, { name: 'h' }, { Prefer: 'return=representation' });
  assert.ok(patched2.json[0].updated_at > patched.json[0].updated_at);
});

test('paging 2,500 rows in 1000-row ranges with Content-Range and exact counts', async () => {
  const user = await signUp('paging');
  const ws = await personalWorkspace(user);
  const col = collectionRow(ws.id);
  await rest(user).post('collections', col);
  const rows = Array.from({ length: 2500 }, (_, i) => ({ id: `req-${String(i).padStart(5, '0')}-${col.id}`, workspace_id: ws.id,
    collection_id: col.id, name: `r${i}`, method: 'GET', url: `https://api.test/${i}` }));
  const insert = await rest(user).post('requests', rows);
  assert.equal(insert.status, 201);

  const seen = [];
  const ranges = [];
  for (let from = 0; ; from += 1000) {
    const page = await rest(user).get(`requests?select=id&workspace_id=eq.${ws.id}&deleted_at=is.null&order=id.asc`,
      { 'Range-Unit': 'items', Range: `${from}-${from + 999}` });
    assert.equal(page.status, 200);
    ranges.push(page.headers.get('content-range'));
    seen.push(...page.json.map((r) => r.id));
    if (page.json.length < 1000) break;
  }
  assert.deepEqual(ranges, ['0-999/*', '1000-1999/*', '2000-2499/*']);
  assert.equal(seen.length, 2500);
  assert.equal(new Set(seen).size, 2500);

  const counted = await rest(user).get(`requests?select=id&workspace_id=eq.${ws.id}`, { Prefer: 'count=exact', Range: '1000-1999' });
  assert.deepEqual([counted.status, counted.headers.get('content-range')], [206, '1000-1999/2500']);
  const head = await rest(user).head(`collections?select=*&workspace_id=eq.${ws.id}&deleted_at=is.null`, { Prefer: 'count=exact' });
  assert.deepEqual([head.status, head.headers.get('content-range'), head.text], [200, '0-0/1', '']);
  const capped = await rest(user).get(`requests?select=id&workspace_id=eq.${ws.id}`);
  assert.equal(capped.json.length, 1000, 'reads are capped at 1000 rows');
  const beyond = await rest(user).get(`requests?select=id&workspace_id=eq.${ws.id}`, { Prefer: 'count=exact', Range: '3000-3999' });
  assert.deepEqual([beyond.status, beyond.json.code], [416, 'PGRST103']);
});

test('embedded resources, filters, ordering and single-object answers', async () => {
  const owner = await signUp('embed');
  const member = await signUp('embedded');
  const wsId = await teamWith(owner, [[member, 'viewer']]);
  const fallback = await rest(owner).get(`workspace_members?select=user_id,role,profiles(display_name)&workspace_id=eq.${wsId}&order=role.desc`);
  assert.deepEqual(fallback.json, [
    { user_id: member.id, role: 'viewer', profiles: { display_name: 'embedded Tester' } },
    { user_id: owner.id, role: 'owner', profiles: { display_name: 'embed Tester' } },
  ]);
  const toMany = await rest(owner).get(`workspaces?select=name,workspace_members(role)&id=eq.${wsId}`);
  assert.deepEqual(toMany.json[0].workspace_members.map((m) => m.role).sort(), ['owner', 'viewer']);
  const inList = await rest(owner).get(`workspace_members?select=role&workspace_id=eq.${wsId}&role=in.(owner,admin)`);
  assert.deepEqual(inList.json, [{ role: 'owner' }]);
  const negated = await rest(owner).get(`workspace_members?select=role&workspace_id=eq.${wsId}&role=not.eq.owner`);
  assert.deepEqual(negated.json, [{ role: 'viewer' }]);

  const owners = await rest(owner).rpc('list_workspace_members?select=user_id&role=in.(owner,admin)', { ws_id: wsId });
  assert.deepEqual(owners.json, [{ user_id: owner.id }], 'set-returning procedures take select and filters');
  const single = await rest(owner).get(`workspaces?select=id&id=eq.${wsId}`, { Accept: 'application/vnd.pgrst.object+json' });
  assert.deepEqual(single.json, { id: wsId });
  const none = await rest(owner).get(`workspaces?select=id&id=eq.${crypto.randomUUID()}`, { Accept: 'application/vnd.pgrst.object+json' });
  assert.deepEqual([none.status, none.json.code, none.json.details], [406, 'PGRST116', 'The result contains 0 rows']);
});

test('embedded resources resolve while requests for unknown tables reload the schema cache', async () => {
  const user = await signUp('reload');
  // Each request naming an unknown table reloads the catalog; embeds in flight at the same time must still
  // find their relationships.
  const embeds = Array.from({ length: 30 }, () =>
    rest(user).get(`workspace_members?select=role,workspaces(is_personal)&user_id=eq.${user.id}`));
  const unknown = Array.from({ length: 30 }, (_, i) => rest(user).get(`no_such_table_${i}`));
  const answers = await Promise.all(embeds);
  await Promise.all(unknown);
  for (const r of answers) assert.deepEqual([r.status, r.json], [200, [{ role: 'owner', workspaces: { is_personal: true } }]], r.text);
});

test('REST error shapes for bad columns, tables, values and functions', async () => {
  const user = await signUp('errors');
  const ws = await personalWorkspace(user);
  const cases = [
    [() => rest(user).post('collections', { ...collectionRow(ws.id), nope: 1 }), 400, 'PGRST204', "Could not find the 'nope' column of 'collections' in the schema cache"],
    [() => rest(user).get('no_such_table'), 404, 'PGRST205', "Could not find the table 'public.no_such_table' in the schema cache"],
    [() => rest(user).get('workspaces?id=eq.not-a-uuid'), 400, '22P02', null],
    [() => rest(user).rpc('no_such_fn', { a: 1 }), 404, 'PGRST202', 'Could not find the function public.no_such_fn(a) in the schema cache'],
    [() => rest(user).post('folders', { id: 'orphan', workspace_id: ws.id, collection_id: 'missing' }), 409, '23503', null],
    [() => rest(user).get('collections?name=zz.x'), 400, 'PGRST100', null],
  ];
  for (const [call, status, code, message] of cases) {
    const r = await call();
    assert.equal(r.status, status, r.text);
    assert.equal(r.json.code, code);
    if (message) assert.equal(r.json.message, message);
    assert.equal(r.headers.get('proxy-status'), `PostgREST; error=${code}`);
  }
  const forged = await rest({ token: 'eyJhbGciOiJIUzI1NiJ9.eyJyb2xlIjoiYW5vbiJ9.bad' }).get('collections');
  assert.deepEqual([forged.status, forged.json.code], [401, 'PGRST301']);
  const now = Math.floor(Date.now() / 1000);
  const expired = await rest({ token: signToken({ sub: user.id, role: 'authenticated', iat: now - 7200, exp: now - 3600 }) }).get('collections');
  assert.deepEqual([expired.status, expired.json.code, expired.json.message], [401, 'PGRST303', 'JWT expired']);
  assert.match(expired.headers.get('www-authenticate'), /invalid_token/);
  const anonWrite = await rest(null).post('collections', collectionRow(ws.id));
  assert.deepEqual([anonWrite.status, anonWrite.json.code], [401, '42501']);
});

test('per-user tables: globals, environments shared with the team, history', async () => {
  const owner = await signUp('envs');
  const member = await signUp('envmember');
  const viewer = await signUp('envviewer');
  const wsId = await teamWith(owner, [[member, 'member'], [viewer, 'viewer']]);
  const globals = await rest(owner).post('user_globals?select=user_id,variables', { user_id: owner.id, variables: [{ key: 'a', value: '1' }], updated_at: new Date().toISOString() }, UPSERT);
  assert.equal(globals.status, 201);
  const foreign = await rest(owner).post('user_globals', { user_id: member.id, variables: [], updated_at: new Date().toISOString() });
  assert.equal(foreign.status, 403);

  const envId = crypto.randomUUID();
  await rest(owner).post('user_environments', { id: envId, user_id: owner.id, workspace_id: wsId, name: 'dev', variables: [], is_active: true });
  const seen = await rest(member).get(`user_environments?select=id,user_id&deleted_at=is.null&id=eq.${envId}`);
  assert.deepEqual(seen.json, [{ id: envId, user_id: owner.id }]);
  const edit = await rest(member).patch(`user_environments?id=eq.${envId}&select=name,user_id`, { name: 'staging', user_id: member.id }, { Prefer: 'return=representation' });
  assert.deepEqual(edit.json, [{ name: 'staging', user_id: owner.id }], 'a teammate edits but cannot take over');
  const viewerEdit = await rest(viewer).patch(`user_environments?id=eq.${envId}&select=name`, { name: 'nope' }, { Prefer: 'return=representation' });
  assert.deepEqual(viewerEdit.json, []);

  const hist = { id: crypto.randomUUID(), user_id: owner.id, method: 'GET', url: 'https://x.test', request_json: { a: 1 }, response_json: { status: 200 }, created_at: new Date().toISOString() };
  assert.equal((await rest(owner).post('user_history', hist, UPSERT)).status, 201);
  assert.deepEqual((await rest(member).get(`user_history?id=eq.${hist.id}`)).json, []);
  const mine = await rest(owner).get(`user_history?select=id,request_json&user_id=eq.${owner.id}&order=created_at.desc&limit=500`);
  assert.deepEqual(mine.json, [{ id: hist.id, request_json: { a: 1 } }]);
});

test('installation procedures register, link and return to guest', async () => {
  const user = await signUp('install');
  const other = await signUp('install2');
  const id = crypto.randomUUID();
  const reg = await rest(null).rpc('register_app_installation', { installation_id: id, app_version: '1.0.1', platform: 'linux', arch: 'x86_64', os_version: null });
  assert.equal(reg.status, 204, reg.text);
  const anonLink = await rest(null).rpc('link_app_installation_to_user', { installation_id: id, email_snapshot: 'a@b.c', display_name_snapshot: 'A' });
  assert.equal(anonLink.json.message, 'Not authenticated');
  assert.equal((await rest(user).rpc('link_app_installation_to_user', { installation_id: id, email_snapshot: user.email, display_name_snapshot: 'Me' })).status, 204);
  const mine = await rest(user).get(`app_installations?select=installation_id,platform,is_guest&installation_id=eq.${id}`);
  assert.deepEqual(mine.json, [{ installation_id: id, platform: 'linux', is_guest: false }]);
  assert.equal((await rest(other).rpc('mark_app_installation_guest', { installation_id: id })).status, 403);
  assert.equal((await rest(user).rpc('mark_app_installation_guest', { installation_id: id })).status, 204);
  assert.deepEqual((await rest(user).get(`app_installations?installation_id=eq.${id}`)).json, []);
  const bad = await rest(null).rpc('register_app_installation', { installation_id: 'not-a-uuid', app_version: null, platform: 'web', arch: null, os_version: null });
  assert.equal(bad.status, 400);
});

// Another account, or anybody without one, goes after an installation that is linked to its user.
test('attacks on installations: a linked installation stays with its account', async () => {
  const owner = await signUp('install-owner');
  const thief = await signUp('install-thief');
  const id = crypto.randomUUID();
  const facts = (platform) => ({ installation_id: id, app_version: '9.9.9', platform, arch: 'x86_64', os_version: null });
  await rest(owner).rpc('register_app_installation', facts('linux'));
  await rest(owner).rpc('link_app_installation_to_user', { installation_id: id, email_snapshot: owner.email, display_name_snapshot: 'Owner' });
  const row = async () => (await rest(owner).get(`app_installations?select=platform,email_snapshot,is_guest&installation_id=eq.${id}`)).json;

  const attacks = [
    ['another account links it', () => rest(thief).rpc('link_app_installation_to_user', { installation_id: id, email_snapshot: thief.email, display_name_snapshot: 'T' }), 403],
    ['an anonymous register overwrites it', () => rest(null).rpc('register_app_installation', facts('evil-anon')), 204],
    ['another account registers over it', () => rest(thief).rpc('register_app_installation', facts('evil-user')), 204],
    ['another account marks it guest', () => rest(thief).rpc('mark_app_installation_guest', { installation_id: id }), 403],
  ];
  for (const [what, attack, status] of attacks) {
    assert.equal((await attack()).status, status, what);
    assert.deepEqual([what, await row()], [what, [{ platform: 'linux', email_snapshot: owner.email, is_guest: false }]]);
  }
  assert.deepEqual((await rest(thief).get(`app_installations?installation_id=eq.${id}`)).json, []);

  // Its own account still registers it, and once back to guest the next account may claim it.
  await rest(owner).rpc('register_app_installation', facts('macos'));
  assert.equal((await row())[0].platform, 'macos');
  await rest(owner).rpc('mark_app_installation_guest', { installation_id: id });
  assert.equal((await rest(thief).rpc('link_app_installation_to_user', { installation_id: id, email_snapshot: thief.email, display_name_snapshot: 'T' })).status, 204);
});
