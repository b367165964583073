// Sessions, access tokens and rotating refresh tokens of the auth service.
import crypto from 'node:crypto';
import { signJwt } from '../jwt.js';
import { AuthError } from './errors.js';
import { findUserById, userJson } from './users.js';

const REUSE_INTERVAL_SECONDS = 10;

function newRefreshToken() {
  return crypto.randomBytes(16).toString('base64url');
}

export function accessTokenFor(user, sessionId, cfg, method = 'password') {
  const now = Math.floor(Date.now() / 1000);
  const claims = {
    iss: `${cfg.url}/auth/v1`,
    sub: user.id,
    aud: 'authenticated',
    exp: now + cfg.jwtExpirySeconds,
    iat: now,
    email: user.email || '',
    phone: user.phone || '',
    app_metadata: user.raw_app_meta_data || {},
    user_metadata: user.raw_user_meta_data || {},
    role: 'authenticated',
    aal: 'aal1',
    amr: [{ method, timestamp: now }],
    session_id: sessionId,
    is_anonymous: Boolean(user.is_anonymous),
  };
  return { token: signJwt(claims, cfg.jwtSecret), exp: claims.exp };
}

async function sessionBody(db, userId, sessionId, refreshToken, cfg, method) {
  const user = await findUserById(db, userId);
  if (!user) throw new AuthError(403, 'user_not_found', 'User from sub claim in JWT does not exist');
  const { token, exp } = accessTokenFor(user, sessionId, cfg, method);
  return {
    access_token: token,
    token_type: 'bearer',
    expires_in: cfg.jwtExpirySeconds,
    expires_at: exp,
    refresh_token: refreshToken,
    user: userJson(user),
  };
}

export async function createSession(db, userId, cfg, method = 'password') {
  const sessionId = crypto.randomUUID();
  const refresh = newRefreshToken();
  await db.query('insert into auth.sessions (id, user_id) values ($1, $2)', [sessionId, userId]);
  await db.query('insert into auth.refresh_tokens (token, user_id, session_id) values ($1, $2, $3)',
    [refresh, userId, sessionId]);
  await db.query('update auth.users set last_sign_in_at = now() where id = $1', [userId]);
  return sessionBody(db, userId, sessionId, refresh, cfg, method);
}

// Rotates a refresh token. A spent token is honoured for a short reuse interval (answering with its already
// issued child); after that, reuse revokes the whole session, as the hosted service does.
export async function refreshSession(db, token, cfg) {
  const r = await db.query(
    `select t.id, t.token, t.user_id, t.session_id, t.revoked, extract(epoch from now() - t.updated_at) as age
       from auth.refresh_tokens t where t.token = $1 for update`, [token]);
  const row = r.rows[0];
  if (!row) throw new AuthError(400, 'refresh_token_not_found', 'Invalid Refresh Token: Refresh Token Not Found');
  const session = await db.query('select id from auth.sessions where id = $1', [row.session_id]);
  if (!session.rowCount) throw new AuthError(400, 'session_not_found', 'Invalid Refresh Token: No Valid Session Found');
  if (row.revoked) {
    const child = await db.query(
      'select token from auth.refresh_tokens where parent = $1 and not revoked order by id desc limit 1', [row.token]);
    if (child.rowCount && Number(row.age) <= REUSE_INTERVAL_SECONDS) {
      return sessionBody(db, row.user_id, row.session_id, child.rows[0].token, cfg, 'token_refresh');
    }
    await db.query('delete from auth.sessions where id = $1', [row.session_id]);
    throw new AuthError(400, 'refresh_token_already_used', 'Invalid Refresh Token: Already Used');
  }
  const next = newRefreshToken();
  await db.query('update auth.refresh_tokens set revoked = true, updated_at = now() where id = $1', [row.id]);
  await db.query('insert into auth.refresh_tokens (token, user_id, session_id, parent) values ($1, $2, $3, $4)',
    [next, row.user_id, row.session_id, row.token]);
  await db.query('update auth.sessions set updated_at = now() where id = $1', [row.session_id]);
  return sessionBody(db, row.user_id, row.session_id, next, cfg, 'token_refresh');
}

export async function sessionExists(db, sessionId) {
  if (!sessionId) return true;
  const r = await db.query('select 1 from auth.sessions where id = $1', [sessionId]);
  return r.rowCount > 0;
}

export async function endSessions(db, userId, sessionId, scope) {
  if (scope === 'local') {
    await db.query('delete from auth.sessions where id = $1', [sessionId]);
  } else if (scope === 'others') {
    await db.query('delete from auth.sessions where user_id = $1 and id is distinct from $2', [userId, sessionId]);
  } else {
    await db.query('delete from auth.sessions where user_id = $1', [userId]);
  }
}
