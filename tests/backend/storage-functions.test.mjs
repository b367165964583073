// Public storage objects (release manifests in "vexlo-updates") and the edge functions as the stand-in serves them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { env, rest, signUp, teamWith } from './lib/devcloud-client.mjs';

async function upload(path, body, { key = env.serviceRoleKey, upsert = true, type = 'application/json' } = {}) {
  return fetch(`${env.url}/storage/v1/object/${path}`, {
    method: 'POST',
    headers: { apikey: key, Authorization: `Bearer ${key}`, 'Content-Type': type, 'x-upsert': String(upsert) },
    body,
  });
}

test('release manifests are served from the public vexlo-updates bucket', async () => {
  const manifest = JSON.stringify({ version: '1.0.2', notes: 'Fixes', platforms: {} });
  assert.equal((await upload('vexlo-updates/latest.json', manifest)).status, 200);
  const r = await fetch(`${env.url}/storage/v1/object/public/vexlo-updates/latest.json`);
  assert.equal(r.status, 200);
  assert.equal(r.headers.get('content-type'), 'application/json');
  assert.equal(await r.text(), manifest);
  const etag = r.headers.get('etag');
  const cached = await fetch(`${env.url}/storage/v1/object/public/vexlo-updates/latest.json`, { headers: { 'If-None-Match': etag } });
  assert.equal(cached.status, 304);

  const cases = [
    ['vexlo-updates/previous-missing.json', { statusCode: '404', code: 'NoSuchKey', error: 'not_found', message: 'Object not found' }],
    ['no-bucket/latest.json', { statusCode: '404', code: 'NoSuchBucket', error: 'Bucket not found', message: 'Bucket not found' }],
  ];
  for (const [path, body] of cases) {
    const miss = await fetch(`${env.url}/storage/v1/object/public/${path}`);
    assert.equal(miss.status, 400);
    assert.deepEqual(await miss.json(), body);
  }
  const anonUpload = await upload('vexlo-updates/latest.json', '{}', { key: env.anonKey });
  assert.equal(anonUpload.status, 400);
  assert.equal((await anonUpload.json()).statusCode, '403');
  const noOverwrite = await upload('vexlo-updates/latest.json', '{}', { upsert: false });
  assert.equal((await noOverwrite.json()).statusCode, '409');
});

test('send-workspace-invite needs a signed-in caller and answers skipped without an e-mail provider', async () => {
  const user = await signUp('mailer');
  const wsId = await teamWith(user);
  const inv = (await rest(user).rpc('create_workspace_invitation', { ws_id: wsId, member_role: 'member', member_email: 'teammate@example.test' })).json;
  const token = encodeURIComponent(inv.invite_token);
  const body = { to: 'teammate@example.test', workspaceName: 'API Team', inviteUrl: `zantro-api://invite?token=${token}`,
    inviteWebUrl: `${env.url}/functions/v1/invite-open?token=${token}`, inviterEmail: user.email, role: 'member' };
  const call = (token, payload = body) => fetch(`${env.url}/functions/v1/send-workspace-invite`, {
    method: 'POST',
    headers: { apikey: env.anonKey, ...(token ? { Authorization: `Bearer ${token}` } : {}), 'Content-Type': 'application/json' },
    body: JSON.stringify(payload),
  });
  const ok = await call(user.token);
  assert.equal(ok.status, 200);
  assert.deepEqual(await ok.json(), { sent: false, skipped: true, reason: 'resend_not_configured' });

  const missing = await call(null);
  assert.deepEqual([missing.status, (await missing.json()).message], [401, 'Missing authorization header']);
  const anon = await call(env.anonKey);
  assert.deepEqual([anon.status, (await anon.json()).error], [401, 'Not authenticated']);
  const relay = await call(user.token, { ...body, inviteUrl: 'https://phishing.test/' });
  assert.equal(relay.status, 400);

  const unknown = await fetch(`${env.url}/functions/v1/no-such-function`, { method: 'POST', headers: { Authorization: `Bearer ${user.token}` } });
  assert.equal(unknown.status, 404);
});

test('invite-open is public and hands the token to the app', async () => {
  const r = await fetch(`${env.url}/functions/v1/invite-open?token=a%2Bb%22%3E%3Cscript%3E`);
  assert.equal(r.status, 200);
  assert.match(r.headers.get('content-type'), /^text\/html/);
  const html = await r.text();
  assert.ok(html.includes('href="zantro-api://invite?token=a%2Bb%22%3E%3Cscript%3E"'));
  assert.ok(!html.includes('<script>'));
});
