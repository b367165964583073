// auth.users access for the auth service: creating accounts (so sign-up triggers run as in production),
// password checks, and the user object shape the auth API answers with.
import crypto from 'node:crypto';
import { AuthError } from './errors.js';

const TS = (col) => `to_char(${col} at time zone 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS.US"Z"')`;

const USER_COLUMNS = `u.id, u.aud, u.role, u.email, u.phone, u.raw_app_meta_data, u.raw_user_meta_data, u.is_anonymous,
  u.banned_until, u.email_confirmed_at is not null as confirmed,
  ${TS('u.email_confirmed_at')} as email_confirmed_at, ${TS('u.confirmation_sent_at')} as confirmation_sent_at,
  ${TS('u.last_sign_in_at')} as last_sign_in_at, ${TS('u.created_at')} as created_at, ${TS('u.updated_at')} as updated_at,
  coalesce((select json_agg(json_build_object(
      'identity_id', i.id, 'id', i.provider_id, 'user_id', i.user_id, 'identity_data', i.identity_data,
      'provider', i.provider, 'last_sign_in_at', ${TS('i.last_sign_in_at')}, 'created_at', ${TS('i.created_at')},
      'updated_at', ${TS('i.updated_at')}, 'email', i.email) order by i.created_at)
    from auth.identities i where i.user_id = u.id), '[]') as identities`;

export const EMAIL_RE = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export async function findUserByEmail(db, email) {
  const r = await db.query(`select ${USER_COLUMNS}, u.confirmation_token from auth.users u
    where lower(u.email) = lower($1) and u.deleted_at is null`, [email]);
  return r.rows[0] || null;
}

export async function findUserById(db, id) {
  const r = await db.query(`select ${USER_COLUMNS} from auth.users u where u.id = $1 and u.deleted_at is null`, [id]);
  return r.rows[0] || null;
}

export async function passwordMatches(db, userId, password) {
  const r = await db.query(
    'select encrypted_password = extensions.crypt($2, encrypted_password) as ok from auth.users where id = $1 and encrypted_password is not null',
    [userId, password]);
  return Boolean(r.rows[0]?.ok);
}

// The user object as the auth API serialises it (optional timestamps are left out, never null).
export function userJson(row) {
  const out = {
    id: row.id,
    aud: row.aud || 'authenticated',
    role: row.role || 'authenticated',
    email: row.email || '',
  };
  if (row.email_confirmed_at) out.email_confirmed_at = row.email_confirmed_at;
  out.phone = row.phone || '';
  if (row.confirmation_sent_at) out.confirmation_sent_at = row.confirmation_sent_at;
  if (row.email_confirmed_at) out.confirmed_at = row.email_confirmed_at;
  if (row.last_sign_in_at) out.last_sign_in_at = row.last_sign_in_at;
  out.app_metadata = row.raw_app_meta_data || {};
  out.user_metadata = row.raw_user_meta_data || {};
  out.identities = row.identities || [];
  out.created_at = row.created_at;
  out.updated_at = row.updated_at;
  out.is_anonymous = Boolean(row.is_anonymous);
  return out;
}

// Inserts an account inside a transaction as the auth service's own role, so the app's triggers on auth.users
// run exactly as they would in production; a failing trigger becomes the auth service's own error.
export async function createUser(pool, { email, password, metadata = {}, confirmed, provider = 'email' }) {
  const client = await pool.connect();
  const id = crypto.randomUUID();
  const confirmationToken = confirmed ? null : crypto.randomBytes(24).toString('hex');
  try {
    await client.query('begin');
    await client.query("set local role supabase_auth_admin");
    const userMeta = { ...metadata, email, email_verified: Boolean(confirmed), phone_verified: false, sub: id };
    const appMeta = { provider, providers: [provider] };
    await client.query(
      `insert into auth.users (instance_id, id, aud, role, email, encrypted_password, email_confirmed_at,
         confirmation_token, confirmation_sent_at, raw_app_meta_data, raw_user_meta_data)
       values ('00000000-0000-0000-0000-000000000000', $1, 'authenticated', 'authenticated', $2,
         case when $3::text is null then null else extensions.crypt($3::text, extensions.gen_salt('bf', 8)) end,
         case when $4 then now() end, $5, case when $4 then null else now() end, $6, $7)`,
      [id, email, password ?? null, Boolean(confirmed), confirmationToken, appMeta, userMeta]);
    await client.query(
      `insert into auth.identities (provider_id, user_id, identity_data, provider, last_sign_in_at)
       values ($1, $4, $2, $3, now())`,
      [provider === 'email' ? id : `${provider}:${email}`, { sub: id, email, email_verified: Boolean(confirmed), phone_verified: false },
        provider, id]);
    await client.query('commit');
  } catch (e) {
    await client.query('rollback').catch(() => {});
    process.stderr.write(`[devcloud] sign-up failed: ${e.message}\n`);
    throw new AuthError(500, 'unexpected_failure', 'Database error saving new user');
  } finally {
    client.release();
  }
  return { id, confirmationToken };
}
