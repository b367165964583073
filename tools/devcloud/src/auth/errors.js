// Auth error answers in the three shapes clients meet: modern (with X-Supabase-Api-Version), legacy, OAuth style.
import { sendJson } from '../http-util.js';

export const API_VERSION = '2024-01-01';

export class AuthError extends Error {
  constructor(status, code, message, extra = {}) {
    super(message);
    this.status = status;
    this.code = code;
    this.extra = extra;
  }
}

// OAuth-style errors ({error, error_description}) used by a few token paths.
export class OAuthError extends Error {
  constructor(status, error, description) {
    super(description);
    this.status = status;
    this.error = error;
  }
}

export function sendAuthError(req, res, err) {
  const modern = typeof req.headers['x-supabase-api-version'] === 'string'
    && req.headers['x-supabase-api-version'] >= API_VERSION;
  if (err instanceof OAuthError) {
    sendJson(res, err.status, { error: err.error, error_description: err.message });
    return;
  }
  const headers = {};
  if (err.code) headers['x-sb-error-code'] = err.code;
  if (modern) {
    headers['X-Supabase-Api-Version'] = API_VERSION;
    sendJson(res, err.status, { code: err.code, message: err.message, ...err.extra }, headers);
  } else {
    sendJson(res, err.status, { code: err.status, error_code: err.code, msg: err.message, ...err.extra }, headers);
  }
}
