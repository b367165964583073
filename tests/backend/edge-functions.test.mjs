// The two edge functions run under Node through a small Deno shim: request validation, the skipped answer,
// e-mail through a loopback stand-in for the Resend API, and HTML escaping of the invite page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { installDenoShim, loadEdgeFunction } from '../../tools/devcloud/src/deno-shim.js';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const fnFile = (name) => path.join(ROOT, 'supabase', 'functions', name, 'index.ts');

// Loopback servers standing in for the auth service (/auth/v1/user) and for Resend (/emails).
let server;
let base;
const sent = [];
let resendAnswer = { status: 200, body: { id: 'email-1' } };
const env = installDenoShim({});

before(async () => {
  server = http.createServer((req, res) => {
    let data = '';
    req.on('data', (c) => { data += c; });
    req.on('end', () => {
      if (req.url === '/auth/v1/user') {
        const ok = req.headers.authorization === 'Bearer good-token';
        res.writeHead(ok ? 200 : 403, { 'Content-Type': 'application/json' });
        res.end(JSON.stringify(ok ? { id: 'u1', email: 'owner@example.test' } : { code: 'bad_jwt', message: 'invalid JWT' }));
      } else if (req.url === '/rest/v1/rpc/workspace_invitation_mail') {
        // The invitation as the database knows it: only the caller's own pending invitation "t0k".
        const ok = req.headers.authorization === 'Bearer good-token' && JSON.parse(data).invite_token === 't0k';
        res.writeHead(ok ? 200 : 403, { 'Content-Type': 'application/json' });
        res.end(JSON.stringify(ok ? { email: 'teammate@example.test', role: 'viewer', workspace_name: 'API <Team>', inviter_email: 'owner@example.test' }
          : { code: '42501', message: 'not allowed' }));
      } else if (req.url === '/emails') {
        sent.push({ auth: req.headers.authorization, body: JSON.parse(data) });
        res.writeHead(resendAnswer.status, { 'Content-Type': 'application/json' });
        res.end(JSON.stringify(resendAnswer.body));
      } else {
        res.writeHead(404);
        res.end();
      }
    });
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  base = `http://127.0.0.1:${server.address().port}`;
});
after(() => server.close());

function setEnv(values) {
  for (const k of Object.keys(env)) delete env[k];
  Object.assign(env, { SUPABASE_URL: base, SUPABASE_ANON_KEY: 'anon', ...values });
}

// What the app sends; workspace name, inviter and role are its own view, the mail takes the database's.
const invite = () => ({
  to: ' teammate@example.test ', workspaceName: 'Claimed name', inviteUrl: 'zantro-api://invite?token=t0k',
  inviteWebUrl: `${base}/functions/v1/invite-open?token=t0k`, inviterEmail: 'ceo@bank.test', role: 'admin',
});

async function send(body, token = 'good-token') {
  const fn = await loadEdgeFunction(fnFile('send-workspace-invite'));
  const res = await fn.handle(new Request('http://fn.test/functions/v1/send-workspace-invite', {
    method: 'POST', headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' }, body: JSON.stringify(body),
  }));
  return { status: res.status, body: await res.json() };
}

test('without RESEND_API_KEY or INVITE_FROM_EMAIL the invite is skipped', async () => {
  for (const values of [{}, { RESEND_API_KEY: 're_x' }, { INVITE_FROM_EMAIL: 'Vexlo <invites@vexlo.test>' }]) {
    setEnv(values);
    const r = await send(invite());
    assert.deepEqual(r, { status: 200, body: { sent: false, skipped: true, reason: 'resend_not_configured' } });
  }
});

test('configured: the e-mail goes to Resend with escaped content; provider errors are reported, not relayed as 401', async () => {
  setEnv({ RESEND_API_KEY: 're_test', INVITE_FROM_EMAIL: 'Vexlo <invites@vexlo.test>', RESEND_API_URL: `${base}/emails` });
  sent.length = 0;
  resendAnswer = { status: 200, body: { id: 'email-1' } };
  assert.deepEqual(await send(invite()), { status: 200, body: { sent: true, id: 'email-1' } });
  const mail = sent[0];
  assert.equal(mail.auth, 'Bearer re_test');
  assert.deepEqual(mail.body.to, ['teammate@example.test']);
  assert.equal(mail.body.from, 'Vexlo <invites@vexlo.test>');
  assert.equal(mail.body.reply_to, 'owner@example.test');
  assert.ok(mail.body.html.includes('API &lt;Team&gt;'));
  assert.ok(mail.body.html.includes('<strong>viewer</strong>'));
  assert.ok(!/Claimed name|ceo@bank\.test|admin/.test(mail.body.html + mail.body.text + mail.body.subject));
  assert.ok(!mail.body.html.includes('API <Team>'));
  assert.ok(mail.body.html.includes(`href="${base}/functions/v1/invite-open?token=t0k"`));
  assert.ok(mail.body.text.includes('zantro-api://invite?token=t0k'));

  const failures = [
    [{ status: 401, body: { statusCode: 401, name: 'invalid_api_key', message: 'API key is invalid' } }, /invalid api key/],
    [{ status: 403, body: { statusCode: 403, name: 'validation_error', message: 'The vexlo.test domain is not verified. Please, add and verify your domain' } }, /domain is not verified/],
  ];
  for (const [answer, pattern] of failures) {
    resendAnswer = answer;
    const r = await send(invite());
    assert.equal(r.status, 502);
    assert.match(r.body.error, pattern);
  }
});

test('requests are validated before anything is sent', async () => {
  setEnv({ RESEND_API_KEY: 're_test', INVITE_FROM_EMAIL: 'invites@vexlo.test', RESEND_API_URL: `${base}/emails` });
  sent.length = 0;
  const cases = [
    [{ ...invite(), to: 'not an email' }, 400],
    [{ ...invite(), inviteUrl: 'https://evil.test/login' }, 400],
    [{ ...invite(), inviteWebUrl: 'https://evil.test/functions/v1/invite-open?token=t0k' }, 400],
    [{ ...invite(), inviteWebUrl: `${base}/functions/v1/invite-open?token=other` }, 400],
    [{ ...invite(), inviteUrl: 'zantro-api://invite?token=other', inviteWebUrl: undefined }, 403],
    [{ ...invite(), to: 'someone-else@example.test' }, 403],
  ];
  for (const [body, status] of cases) assert.equal((await send(body)).status, status, JSON.stringify(body));
  assert.equal((await send(invite(), 'expired-token')).status, 401);
  assert.equal(sent.length, 0);
});

test('invite-open hands the token to the app and escapes everything it echoes', async () => {
  const fn = await loadEdgeFunction(fnFile('invite-open'));
  const open = (query, method = 'GET') => fn.handle(new Request(`http://fn.test/functions/v1/invite-open${query}`, { method }));
  const cases = [
    ['?token=a%2Bb', 200, 'zantro-api://invite?token=a%2Bb'],
    ['?token=%20abc%20', 200, 'zantro-api://invite?token=abc'],
    ['?token=x%22%3E%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E', 200, 'zantro-api://invite?token=x%22%3E%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E'],
  ];
  for (const [query, status, link] of cases) {
    const res = await open(query);
    assert.equal(res.status, status);
    const html = await res.text();
    assert.ok(html.includes(`href="${link}"`), html);
    assert.ok(!/<img/i.test(html));
  }
  for (const query of ['', '?token=', '?token=%20%20']) {
    const res = await open(query);
    assert.equal(res.status, 400);
    assert.ok(!(await res.text()).includes('zantro-api://'));
  }
  assert.equal((await open('?token=abc', 'POST')).status, 405);
});
