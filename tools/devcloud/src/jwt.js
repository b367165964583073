// HS256 JSON Web Tokens: signing the stand-in's keys and access tokens, and verifying what clients send.
import crypto from 'node:crypto';

const b64url = (buf) => Buffer.from(buf).toString('base64url');

export function signJwt(payload, secret) {
  const head = b64url(JSON.stringify({ alg: 'HS256', typ: 'JWT' }));
  const body = b64url(JSON.stringify(payload));
  const sig = crypto.createHmac('sha256', Buffer.from(secret, 'utf8')).update(`${head}.${body}`).digest('base64url');
  return `${head}.${body}.${sig}`;
}

export class JwtError extends Error {
  constructor(kind, message) {
    super(message);
    this.kind = kind; // 'malformed' | 'signature' | 'expired' | 'claims'
  }
}

// Verifies signature and time claims (30 s leeway, as the REST layer allows) and returns the claims.
export function verifyJwt(token, secret, { nowSeconds = Math.floor(Date.now() / 1000), leeway = 30 } = {}) {
  if (typeof token !== 'string') throw new JwtError('malformed', 'The token provided is not a valid JWT');
  const parts = token.split('.');
  if (parts.length !== 3) throw new JwtError('malformed', 'The token provided is not a valid JWT');
  let header;
  let claims;
  try {
    header = JSON.parse(Buffer.from(parts[0], 'base64url').toString('utf8'));
    claims = JSON.parse(Buffer.from(parts[1], 'base64url').toString('utf8'));
  } catch {
    throw new JwtError('malformed', 'The token provided is not a valid JWT');
  }
  if (!header || header.alg !== 'HS256' || !claims || typeof claims !== 'object' || Array.isArray(claims)) {
    throw new JwtError('malformed', 'The token provided is not a valid JWT');
  }
  const expected = crypto.createHmac('sha256', Buffer.from(secret, 'utf8')).update(`${parts[0]}.${parts[1]}`).digest();
  const given = Buffer.from(parts[2], 'base64url');
  if (given.length !== expected.length || !crypto.timingSafeEqual(given, expected)) {
    throw new JwtError('signature', 'Failed to validate JWT signature');
  }
  if (typeof claims.exp === 'number' && nowSeconds - leeway >= claims.exp) {
    const err = new JwtError('expired', 'JWT expired');
    err.expiredFor = nowSeconds - claims.exp;
    throw err;
  }
  if (typeof claims.nbf === 'number' && nowSeconds + leeway < claims.nbf) throw new JwtError('claims', 'JWT not yet valid');
  if (typeof claims.iat === 'number' && nowSeconds + leeway < claims.iat) throw new JwtError('claims', 'JWT issued at future');
  return claims;
}

export function randomSecret(bytes = 48) {
  return crypto.randomBytes(bytes).toString('base64url');
}

// Project keys shaped like a hosted project's legacy keys (the anon key is 208 characters long).
export function makeProjectKeys(secret, now = Math.floor(Date.now() / 1000)) {
  const base = { iss: 'supabase', ref: 'devcloudlocalstandin' };
  const iat = now;
  const exp = now + 10 * 365 * 24 * 3600;
  return {
    anonKey: signJwt({ ...base, role: 'anon', iat, exp }, secret),
    serviceRoleKey: signJwt({ ...base, role: 'service_role', iat, exp }, secret),
  };
}
