// The auth service under /auth/v1: sign-up, password/refresh/PKCE tokens, current user, logout, the OAuth
// authorize step (a local stand-in for real providers), e-mail confirmation links and an admin user endpoint.
import crypto from 'node:crypto';
import { readBody, sendJson, sendRaw, bearerToken } from '../http-util.js';
import { verifyJwt, JwtError } from '../jwt.js';
import { AuthError, OAuthError, sendAuthError } from './errors.js';
import { EMAIL_RE, createUser, findUserByEmail, findUserById, passwordMatches, userJson } from './users.js';
import { createSession, endSessions, refreshSession, sessionExists } from './sessions.js';
import { escapeHtml } from '../html.js';

const FLOW_STATE_TTL_SECONDS = 300;

async function jsonBody(req) {
  const raw = (await readBody(req)).toString('utf8');
  if (raw.trim() === '') return {};
  try {
    const v = JSON.parse(raw);
    if (v && typeof v === 'object' && !Array.isArray(v)) return v;
  } catch (e) {
    throw new AuthError(400, 'bad_json', `Could not parse request body as JSON: ${e.message}`);
  }
  throw new AuthError(400, 'bad_json', 'Could not parse request body as JSON: expected an object');
}

function checkPassword(password) {
  if (typeof password !== 'string' || password.length < 6) {
    throw new AuthError(422, 'weak_password', 'Password should be at least 6 characters.',
      { weak_password: { reasons: ['length'] } });
  }
}

function normalEmail(email) {
  const e = typeof email === 'string' ? email.trim() : '';
  if (!EMAIL_RE.test(e) || e.length > 255) {
    throw new AuthError(400, 'validation_failed', 'Unable to validate email address: invalid format');
  }
  return e.toLowerCase();
}

// Redirect targets are limited to the app's own scheme, loopback pages and this server; anything else
// falls back to the site URL (an open redirect otherwise).
function safeRedirect(target, cfg) {
  if (typeof target !== 'string' || target === '') return cfg.siteUrl;
  try {
    const u = new URL(target);
    if (u.protocol === 'zantro-api:') return target;
    if ((u.protocol === 'http:' || u.protocol === 'https:')
      && ['127.0.0.1', 'localhost', '[::1]'].includes(u.hostname)) return target;
  } catch { /* not a URL */ }
  return cfg.siteUrl;
}

function withQuery(target, params) {
  const u = new URL(target);
  for (const [k, v] of Object.entries(params)) u.searchParams.set(k, v);
  return u.toString();
}

function needsConfirmation(email, cfg) {
  if (!cfg.autoconfirm) return true;
  const domain = email.split('@')[1] || '';
  return cfg.confirmDomains.includes(domain);
}

export function verifyAccessToken(req, cfg) {
  const token = bearerToken(req);
  if (!token) throw new AuthError(401, 'no_authorization', 'This endpoint requires a valid Bearer token');
  try {
    return verifyJwt(token, cfg.jwtSecret, { leeway: 0 });
  } catch (e) {
    if (e instanceof JwtError) {
      const why = e.kind === 'expired' ? 'token is expired' : 'unable to parse or verify signature';
      throw new AuthError(403, 'bad_jwt', `invalid JWT: unable to parse or verify signature, token has invalid claims: ${why}`);
    }
    throw e;
  }
}

async function currentUser(req, pool, cfg) {
  const claims = verifyAccessToken(req, cfg);
  if (!claims.sub) throw new AuthError(403, 'bad_jwt', 'invalid claim: missing sub claim');
  if (!(await sessionExists(pool, claims.session_id))) {
    throw new AuthError(403, 'session_not_found', 'Session from session_id claim in JWT does not exist');
  }
  const user = await findUserById(pool, claims.sub);
  if (!user) throw new AuthError(403, 'user_not_found', 'User from sub claim in JWT does not exist');
  return { claims, user };
}

async function inTx(pool, fn) {
  const client = await pool.connect();
  try {
    await client.query('begin');
    const out = await fn(client);
    await client.query('commit');
    return out;
  } catch (e) {
    await client.query('rollback').catch(() => {});
    throw e;
  } finally {
    client.release();
  }
}

async function signup(req, res, url, pool, cfg) {
  const body = await jsonBody(req);
  const email = normalEmail(body.email);
  checkPassword(body.password);
  const metadata = body.data && typeof body.data === 'object' && !Array.isArray(body.data) ? body.data : {};
  const confirmFirst = needsConfirmation(email, cfg);
  const existing = await findUserByEmail(pool, email);
  if (existing) {
    if (!confirmFirst) throw new AuthError(422, 'user_already_exists', 'User already registered');
    if (existing.confirmed) {
      // Existence is not revealed: a decoy user object with no identities.
      const now = new Date().toISOString();
      sendJson(res, 200, { id: crypto.randomUUID(), aud: 'authenticated', role: 'authenticated', email,
        phone: '', confirmation_sent_at: now, app_metadata: { provider: 'email', providers: ['email'] },
        user_metadata: {}, identities: [], created_at: now, updated_at: now, is_anonymous: false });
      return;
    }
    cfg.outbox.push({ to: email, kind: 'signup_confirmation', link: confirmLink(cfg, existing, url), at: new Date().toISOString() });
    sendJson(res, 200, userJson(existing));
    return;
  }
  const { id, confirmationToken } = await createUser(pool, { email, password: body.password, metadata, confirmed: !confirmFirst });
  if (!confirmFirst) {
    sendJson(res, 200, await inTx(pool, (db) => createSession(db, id, cfg, 'password')));
    return;
  }
  if (typeof body.code_challenge === 'string' && body.code_challenge) {
    await pool.query(
      `insert into auth.flow_state (id, user_id, auth_code, code_challenge_method, code_challenge, provider_type, authentication_method)
       values ($1, $2, $3, $4, $5, 'email', 'email/signup')`,
      [crypto.randomUUID(), id, crypto.randomUUID(), String(body.code_challenge_method || 's256').toLowerCase(), body.code_challenge]);
  }
  const user = await findUserById(pool, id);
  cfg.outbox.push({ to: email, kind: 'signup_confirmation',
    link: confirmLink(cfg, { confirmation_token: confirmationToken }, url), at: new Date().toISOString() });
  sendJson(res, 200, userJson(user));
}

function confirmLink(cfg, user, url) {
  const token = user.confirmation_token;
  const redirect = url.searchParams.get('redirect_to');
  let link = `${cfg.url}/auth/v1/verify?type=signup&token=${encodeURIComponent(token || '')}`;
  if (redirect) link += `&redirect_to=${encodeURIComponent(redirect)}`;
  return link;
}

async function verifyEmail(req, res, url, pool, cfg) {
  const token = url.searchParams.get('token') || '';
  const r = await pool.query(
    `update auth.users set email_confirmed_at = coalesce(email_confirmed_at, now()), confirmation_token = null, updated_at = now()
      where confirmation_token = $1 and confirmation_token <> '' returning id`, [token]);
  const redirect = safeRedirect(url.searchParams.get('redirect_to'), cfg);
  if (!r.rowCount) {
    res.writeHead(303, { Location: withQuery(redirect, { error: 'access_denied', error_code: 'otp_expired',
      error_description: 'Email link is invalid or has expired' }) });
    res.end();
    return;
  }
  const flow = await pool.query(
    "update auth.flow_state set auth_code_issued_at = now(), created_at = now() where user_id = $1 and provider_type = 'email' returning auth_code",
    [r.rows[0].id]);
  const params = flow.rowCount ? { code: flow.rows[0].auth_code } : {};
  res.writeHead(303, { Location: withQuery(redirect, params) });
  res.end();
}

async function token(req, res, url, pool, cfg) {
  const grant = url.searchParams.get('grant_type');
  const body = await jsonBody(req);
  if (grant === 'password') {
    if (body.email && body.phone) throw new AuthError(400, 'validation_failed', 'Only an email address or phone number should be provided on login.');
    const email = typeof body.email === 'string' ? body.email.trim() : '';
    const password = typeof body.password === 'string' ? body.password : '';
    const user = email ? await findUserByEmail(pool, email) : null;
    if (!user || !(await passwordMatches(pool, user.id, password))) {
      throw new AuthError(400, 'invalid_credentials', 'Invalid login credentials');
    }
    if (user.banned_until && new Date(user.banned_until) > new Date()) throw new AuthError(400, 'user_banned', 'User is banned');
    if (!user.confirmed) throw new AuthError(400, 'email_not_confirmed', 'Email not confirmed');
    sendJson(res, 200, await inTx(pool, (db) => createSession(db, user.id, cfg, 'password')));
    return;
  }
  if (grant === 'refresh_token') {
    const rt = typeof body.refresh_token === 'string' ? body.refresh_token.trim() : '';
    if (!rt) throw new OAuthError(400, 'invalid_request', 'refresh_token required');
    sendJson(res, 200, await inTx(pool, (db) => refreshSession(db, rt, cfg)));
    return;
  }
  if (grant === 'pkce') {
    const code = typeof body.auth_code === 'string' ? body.auth_code.trim() : '';
    const verifier = typeof body.code_verifier === 'string' ? body.code_verifier : '';
    if (!code || !verifier) throw new AuthError(400, 'validation_failed', 'invalid request: both auth code and code verifier should be non-empty');
    const session = await inTx(pool, async (db) => {
      const r = await db.query(
        `select id, user_id, code_challenge, code_challenge_method, authentication_method,
                extract(epoch from now() - coalesce(auth_code_issued_at, created_at)) as age
           from auth.flow_state where auth_code = $1 for update`, [code]);
      const flow = r.rows[0];
      if (!flow) throw new AuthError(404, 'flow_state_not_found', 'invalid flow state, no valid flow state found');
      if (Number(flow.age) > FLOW_STATE_TTL_SECONDS) throw new AuthError(422, 'flow_state_expired', 'invalid flow state, flow state has expired');
      const expected = flow.code_challenge_method === 'plain'
        ? verifier : crypto.createHash('sha256').update(verifier).digest('base64url');
      if (expected !== flow.code_challenge) {
        throw new AuthError(400, 'bad_code_verifier', 'code challenge does not match previously saved code verifier');
      }
      await db.query('delete from auth.flow_state where id = $1', [flow.id]);
      return createSession(db, flow.user_id, cfg, flow.authentication_method === 'email/signup' ? 'otp' : 'oauth');
    });
    sendJson(res, 200, session);
    return;
  }
  throw new AuthError(400, 'invalid_credentials', 'unsupported_grant_type');
}

// Stand-in for a social provider: the person types the e-mail address to sign in as; the code comes back to
// redirect_to exactly as after a real provider round trip.
async function authorize(req, res, url, pool, cfg) {
  const provider = url.searchParams.get('provider') || '';
  const redirect = safeRedirect(url.searchParams.get('redirect_to'), cfg);
  const challenge = url.searchParams.get('code_challenge') || '';
  const method = (url.searchParams.get('code_challenge_method') || 's256').toLowerCase();
  if (!provider) {
    sendJson(res, 400, { code: 400, error_code: 'validation_failed', msg: 'Unsupported provider: Provider  could not be found' });
    return;
  }
  if (!/^[A-Za-z0-9._~-]{43,128}$/.test(challenge) || !['s256', 'plain'].includes(method)) {
    res.writeHead(302, { Location: withQuery(redirect, { error: 'invalid_request', error_code: 'validation_failed',
      error_description: 'PKCE flow requires a valid code_challenge' }) });
    res.end();
    return;
  }
  const hint = (url.searchParams.get('login_hint') || '').trim().toLowerCase();
  if (!EMAIL_RE.test(hint)) {
    const hidden = [...url.searchParams.entries()].filter(([k]) => k !== 'login_hint')
      .map(([k, v]) => `<input type="hidden" name="${escapeHtml(k)}" value="${escapeHtml(v)}">`).join('');
    sendRaw(res, 200, `<!doctype html><html><head><meta charset="utf-8"><title>Sign in with ${escapeHtml(provider)}</title></head>
<body><form method="get" action="/auth/v1/authorize">${hidden}
<label>E-mail <input name="login_hint" type="email" required autofocus></label> <button type="submit">Continue</button>
</form></body></html>`, { 'Content-Type': 'text/html; charset=utf-8' });
    return;
  }
  let user = await findUserByEmail(pool, hint);
  if (!user) {
    const local = hint.split('@')[0];
    const { id } = await createUser(pool, { email: hint, password: null, confirmed: true, provider,
      metadata: { full_name: local, name: local, provider_id: hint, iss: cfg.url } });
    user = await findUserById(pool, id);
  }
  const code = crypto.randomUUID();
  await pool.query(
    `insert into auth.flow_state (id, user_id, auth_code, code_challenge_method, code_challenge, provider_type,
       authentication_method, auth_code_issued_at) values ($1, $2, $3, $4, $5, $6, 'oauth', now())`,
    [crypto.randomUUID(), user.id, code, method, challenge, provider]);
  res.writeHead(302, { Location: withQuery(redirect, { code }) });
  res.end();
}

async function adminCreateUser(req, res, pool, cfg) {
  const body = await jsonBody(req);
  const email = normalEmail(body.email);
  if (body.password !== undefined) checkPassword(body.password);
  if (await findUserByEmail(pool, email)) {
    throw new AuthError(422, 'email_exists', 'A user with this email address has already been registered');
  }
  const metadata = body.user_metadata && typeof body.user_metadata === 'object' ? body.user_metadata : {};
  const { id } = await createUser(pool, { email, password: body.password ?? null, metadata, confirmed: Boolean(body.email_confirm) });
  sendJson(res, 200, userJson(await findUserById(pool, id)));
}

export async function handleAuth(req, res, url, subpath, ctx) {
  const { pool, cfg } = ctx;
  try {
    if (subpath === '/health' && req.method === 'GET') {
      sendJson(res, 200, { version: 'devcloud', name: 'GoTrue', description: 'Vexlo devcloud auth' });
    } else if (subpath === '/settings' && req.method === 'GET') {
      sendJson(res, 200, { external: { email: true, github: true, google: true }, disable_signup: false,
        mailer_autoconfirm: cfg.autoconfirm, phone_autoconfirm: false, sms_provider: '', saml_enabled: false });
    } else if (subpath === '/signup' && req.method === 'POST') {
      await signup(req, res, url, pool, cfg);
    } else if (subpath === '/token' && req.method === 'POST') {
      await token(req, res, url, pool, cfg);
    } else if (subpath === '/user' && req.method === 'GET') {
      const { user } = await currentUser(req, pool, cfg);
      sendJson(res, 200, userJson(user));
    } else if (subpath === '/user' && req.method === 'PUT') {
      const { user } = await currentUser(req, pool, cfg);
      const body = await jsonBody(req);
      if (body.password !== undefined) {
        checkPassword(body.password);
        await pool.query("update auth.users set encrypted_password = extensions.crypt($2, extensions.gen_salt('bf', 8)), updated_at = now() where id = $1",
          [user.id, body.password]);
      }
      if (body.data && typeof body.data === 'object' && !Array.isArray(body.data)) {
        await pool.query('update auth.users set raw_user_meta_data = coalesce(raw_user_meta_data, \'{}\') || $2, updated_at = now() where id = $1',
          [user.id, body.data]);
      }
      sendJson(res, 200, userJson(await findUserById(pool, user.id)));
    } else if (subpath === '/logout' && req.method === 'POST') {
      const { claims } = await currentUser(req, pool, cfg);
      await endSessions(pool, claims.sub, claims.session_id, url.searchParams.get('scope') || 'global');
      res.writeHead(204);
      res.end();
    } else if (subpath === '/authorize' && req.method === 'GET') {
      await authorize(req, res, url, pool, cfg);
    } else if (subpath === '/verify' && req.method === 'GET') {
      await verifyEmail(req, res, url, pool, cfg);
    } else if (subpath === '/admin/users' && req.method === 'POST') {
      if (ctx.roleOf(req) !== 'service_role') throw new AuthError(403, 'not_admin', 'User not allowed');
      await adminCreateUser(req, res, pool, cfg);
    } else {
      throw new AuthError(404, 'not_found', 'Not Found');
    }
  } catch (e) {
    if (e instanceof AuthError || e instanceof OAuthError) {
      sendAuthError(req, res, e);
    } else {
      process.stderr.write(`[devcloud] auth error: ${e.stack || e.message}\n`);
      sendAuthError(req, res, new AuthError(500, 'unexpected_failure', 'Unexpected failure, please check server logs for more information'));
    }
  }
}
