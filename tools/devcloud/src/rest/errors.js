// REST error bodies and the mapping from PostgreSQL error codes to HTTP statuses the REST layer uses.
import { sendJson } from '../http-util.js';

export class RestError extends Error {
  constructor(status, code, message, details = null, hint = null) {
    super(message);
    this.status = status;
    this.code = code;
    this.details = details;
    this.hint = hint;
  }
}

export function httpStatusForPg(code, role) {
  if (!code) return 500;
  if (code === '42501') return role === 'anon' ? 401 : 403;
  if (/^PT\d{3}$/.test(code)) return Number(code.slice(2));
  const exact = { '23503': 409, '23505': 409, '25006': 405, '42883': 404, '42P01': 404, P0001: 400, '57014': 500 };
  if (exact[code]) return exact[code];
  const cls = code.slice(0, 2);
  const byClass = { '08': 503, '09': 500, '0L': 403, '0P': 403, '25': 500, '28': 403, '2D': 500, '38': 500, '39': 500,
    '3B': 500, '40': 500, '53': 503, '54': 500, '55': 500, '57': 500, '58': 500, F0: 500, HV: 500, P0: 500, XX: 500 };
  return byClass[cls] || 400;
}

export function restErrorFromPg(err, role) {
  if (err instanceof RestError) return err;
  if (!err || !err.code) {
    return new RestError(500, 'DEVCLOUD', err?.message || 'internal error');
  }
  return new RestError(httpStatusForPg(err.code, role), err.code, err.message, err.detail ?? null, err.hint ?? null);
}

export function sendRestError(res, err, { head = false } = {}) {
  const headers = { 'Proxy-Status': `PostgREST; error=${err.code}` };
  if (err.status === 401) headers['WWW-Authenticate'] = err.wwwAuthenticate || 'Bearer';
  const body = { code: err.code, details: err.details ?? null, hint: err.hint ?? null, message: err.message };
  if (head) {
    res.writeHead(err.status, headers);
    res.end();
    return;
  }
  sendJson(res, err.status, body, headers);
}
