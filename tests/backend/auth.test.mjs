// Auth against the stand-in: sign-up effects, session shape, error shapes, refresh rotation, PKCE, logout.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import { env, http, rest, signUp, uniqueEmail } from './lib/devcloud-client.mjs';

const MODERN = { 'X-Supabase-Api-Version': '2024-01-01' };

test('sign-up creates the profile, the Personal workspace and the owner membership', async () => {
  const user = await signUp('ada', { data: { full_name: '  Ada Lovelace ' } });
  const s = user.session;
  assert.equal(s.token_type, 'bearer');
  assert.equal(s.expires_in, 3600);
  assert.ok(s.expires_at >= Math.floor(Date.now() / 1000) + 3500);
  assert.equal(s.user.email, user.email);
  assert.equal(s.user.user_metadata.full_name, '  Ada Lovelace ');
  assert.equal(s.user.identities.length, 1);

  const members = await rest(user).get(`workspace_members?select=role,workspace_id,workspaces(id,name,is_personal,created_by,created_at)&user_id=eq.${user.id}`);
  assert.equal(members.status, 200);
  assert.equal(members.json.length, 1);
  assert.equal(members.json[0].role, 'owner');
  assert.deepEqual({ ...members.json[0].workspaces, id: undefined, created_at: undefined },
    { id: undefined, name: 'Personal', is_personal: true, created_by: user.id, created_at: undefined });

  const profile = await rest(user).get(`profiles?select=display_name,email&id=eq.${user.id}`);
  assert.deepEqual(profile.json, [{ display_name: 'Ada Lovelace', email: user.email }]);
});

test('password sign-in errors come in the modern and the legacy shape', async () => {
  const user = await signUp('shape');
  const cases = [
    { headers: MODERN, body: { email: user.email, password: 'wrong pass' }, expect: { code: 'invalid_credentials', message: 'Invalid login credentials' } },
    { headers: {}, body: { email: user.email, password: 'wrong pass' }, expect: { code: 400, error_code: 'invalid_credentials', msg: 'Invalid login credentials' } },
    { headers: MODERN, body: { email: uniqueEmail('nobody'), password: 'whatever1' }, expect: { code: 'invalid_credentials', message: 'Invalid login credentials' } },
  ];
  for (const c of cases) {
    const r = await http('POST', '/auth/v1/token?grant_type=password', { body: c.body, headers: c.headers });
    assert.equal(r.status, 400);
    assert.deepEqual(r.json, c.expect);
    assert.equal(r.headers.get('x-sb-error-code'), 'invalid_credentials');
  }
  const ok = await http('POST', '/auth/v1/token?grant_type=password', { body: { email: user.email.toUpperCase(), password: user.password }, headers: MODERN });
  assert.equal(ok.status, 200);
  assert.equal(ok.json.user.id, user.id);
});

test('sign-up validation: short password, bad address, existing account', async () => {
  const user = await signUp('dup');
  const cases = [
    [{ email: uniqueEmail('short'), password: '12345' }, 422, 'weak_password', 'Password should be at least 6 characters.'],
    [{ email: 'not-an-email', password: 'longenough' }, 400, 'validation_failed', 'Unable to validate email address: invalid format'],
    [{ email: user.email, password: 'longenough' }, 422, 'user_already_exists', 'User already registered'],
  ];
  for (const [body, status, code, message] of cases) {
    const r = await http('POST', '/auth/v1/signup', { body, headers: MODERN });
    assert.equal(r.status, status, JSON.stringify(r.json));
    assert.equal(r.json.code, code);
    assert.equal(r.json.message, message);
  }
});

test('sign-up that needs e-mail confirmation answers a bare user, refuses sign-in until the link is opened', async () => {
  const email = uniqueEmail('confirm', 'confirm.test');
  const r = await http('POST', '/auth/v1/signup', { body: { email, password: 'secret123' }, headers: MODERN });
  assert.equal(r.status, 200);
  assert.equal(r.json.access_token, undefined);
  assert.equal(r.json.email, email);
  assert.ok(r.json.confirmation_sent_at);
  assert.equal(r.json.email_confirmed_at, undefined);

  const early = await http('POST', '/auth/v1/token?grant_type=password', { body: { email, password: 'secret123' }, headers: MODERN });
  assert.deepEqual([early.status, early.json.code], [400, 'email_not_confirmed']);

  const outbox = await http('GET', '/devcloud/v1/outbox', { key: env.serviceRoleKey });
  const mail = outbox.json.filter((m) => m.to === email).pop();
  assert.ok(mail, 'a confirmation mail was recorded');
  const link = new URL(mail.link);
  const verify = await fetch(`${env.url}${link.pathname}${link.search}`, { redirect: 'manual' });
  assert.equal(verify.status, 303);

  const after = await http('POST', '/auth/v1/token?grant_type=password', { body: { email, password: 'secret123' }, headers: MODERN });
  assert.equal(after.status, 200);
  const again = await http('POST', '/auth/v1/signup', { body: { email, password: 'secret123' }, headers: MODERN });
  assert.deepEqual([again.status, again.json.identities], [200, []], 'a confirmed address gets the decoy answer');
});

test('refresh rotates the token; a reused token is honoured briefly, an unknown one is refused', async () => {
  const user = await signUp('refresh');
  const first = user.session.refresh_token;
  const r1 = await http('POST', '/auth/v1/token?grant_type=refresh_token', { body: { refresh_token: first }, headers: MODERN });
  assert.equal(r1.status, 200);
  assert.notEqual(r1.json.refresh_token, first);
  const reuse = await http('POST', '/auth/v1/token?grant_type=refresh_token', { body: { refresh_token: first }, headers: MODERN });
  assert.equal(reuse.status, 200);
  assert.equal(reuse.json.refresh_token, r1.json.refresh_token, 'the already issued child comes back');

  const unknown = await http('POST', '/auth/v1/token?grant_type=refresh_token', { body: { refresh_token: 'nope' }, headers: MODERN });
  assert.deepEqual([unknown.status, unknown.json.code, unknown.json.message],
    [400, 'refresh_token_not_found', 'Invalid Refresh Token: Refresh Token Not Found']);
  const empty = await http('POST', '/auth/v1/token?grant_type=refresh_token', { body: {}, headers: MODERN });
  assert.deepEqual(empty.json, { error: 'invalid_request', error_description: 'refresh_token required' });
});

test('current user, logout and the token of a logged-out session', async () => {
  const user = await signUp('logout');
  const me = await http('GET', '/auth/v1/user', { token: user.token, headers: MODERN });
  assert.equal(me.status, 200);
  assert.equal(me.json.id, user.id);
  const none = await http('GET', '/auth/v1/user', { token: null, headers: MODERN });
  assert.deepEqual([none.status, none.json.code], [401, 'no_authorization']);
  const forged = await http('GET', '/auth/v1/user', { token: `${user.token.slice(0, -4)}AAAA`, headers: MODERN });
  assert.deepEqual([forged.status, forged.json.code], [403, 'bad_jwt']);

  const out = await http('POST', '/auth/v1/logout?scope=global', { token: user.token, headers: MODERN });
  assert.equal(out.status, 204);
  const gone = await http('GET', '/auth/v1/user', { token: user.token, headers: MODERN });
  assert.deepEqual([gone.status, gone.json.code], [403, 'session_not_found']);
  const refresh = await http('POST', '/auth/v1/token?grant_type=refresh_token', { body: { refresh_token: user.session.refresh_token }, headers: MODERN });
  assert.equal(refresh.status, 400);
});

test('PKCE: authorize redirects with a code that only the right verifier exchanges, once', async () => {
  const verifier = crypto.randomBytes(48).toString('hex');
  const challenge = crypto.createHash('sha256').update(verifier).digest('base64url');
  const email = uniqueEmail('oauth');
  const start = await fetch(`${env.url}/auth/v1/authorize?provider=github&redirect_to=${encodeURIComponent('zantro-api://auth/callback')}`
    + `&code_challenge=${challenge}&code_challenge_method=s256&login_hint=${encodeURIComponent(email)}`, { redirect: 'manual' });
  assert.equal(start.status, 302);
  const location = new URL(start.headers.get('location'));
  assert.equal(`${location.protocol}//${location.host}${location.pathname}`, 'zantro-api://auth/callback');
  const code = location.searchParams.get('code');

  const wrong = await http('POST', '/auth/v1/token?grant_type=pkce', { body: { auth_code: code, code_verifier: 'x'.repeat(64) }, headers: MODERN });
  assert.deepEqual([wrong.status, wrong.json.code], [400, 'bad_code_verifier']);
  const right = await http('POST', '/auth/v1/token?grant_type=pkce', { body: { auth_code: code, code_verifier: verifier }, headers: MODERN });
  assert.equal(right.status, 200);
  assert.equal(right.json.user.email, email);
  assert.equal(right.json.user.app_metadata.provider, 'github');
  const reused = await http('POST', '/auth/v1/token?grant_type=pkce', { body: { auth_code: code, code_verifier: verifier }, headers: MODERN });
  assert.deepEqual([reused.status, reused.json.code], [404, 'flow_state_not_found']);
});

test('API key checks of the gateway', async () => {
  const missing = await fetch(`${env.url}/rest/v1/collections`);
  assert.equal(missing.status, 401);
  assert.equal((await missing.json()).message, 'No API key found in request');
  const wrong = await fetch(`${env.url}/rest/v1/collections`, { headers: { apikey: 'not-a-key' } });
  assert.equal(wrong.status, 401);
  assert.equal((await wrong.json()).message, 'Invalid API key');
});
