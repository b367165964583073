// The stand-in's HTTP server: one loopback listener routing the hosted service's five prefixes
// (/auth/v1, /rest/v1, /realtime/v1, /storage/v1, /functions/v1) after the gateway's API-key check.
import http from 'node:http';
import { sendJson, bearerToken, apiKeyOf } from './http-util.js';
import { verifyJwt, JwtError } from './jwt.js';
import { API_ROLES } from './database.js';
import { RestError } from './rest/errors.js';
import { handleAuth } from './auth/routes.js';
import { handleRest } from './rest/routes.js';

const KEY_HINT = 'Double check your Supabase `anon` or `service_role` API key.';

export function createServer(ctx) {
  const { cfg, log } = ctx;

  function keyRole(key) {
    try {
      const claims = verifyJwt(key, cfg.jwtSecret);
      return API_ROLES.has(claims.role) ? claims.role : null;
    } catch {
      return null;
    }
  }

  // The role a request acts as: its bearer token's, else its API key's.
  ctx.roleOf = (req) => {
    const url = new URL(req.url, 'http://x');
    const token = bearerToken(req) || apiKeyOf(req, url);
    return token ? keyRole(token) : null;
  };

  // Verified identity for the REST layer; token problems are the REST layer's own 401 answers.
  ctx.identify = (req, url) => {
    const token = bearerToken(req) || apiKeyOf(req, url);
    if (!token) return { role: 'anon', claims: {} };
    try {
      const claims = verifyJwt(token, cfg.jwtSecret);
      const role = claims.role || 'anon';
      if (!API_ROLES.has(role)) throw new RestError(401, 'PGRST301', `role "${role}" does not exist`);
      return { role, claims };
    } catch (e) {
      if (e instanceof RestError) throw e;
      const expired = e instanceof JwtError && e.kind === 'expired';
      const err = new RestError(401, expired ? 'PGRST303' : 'PGRST301', expired ? 'JWT expired' : 'JWSError JWSInvalidSignature');
      err.wwwAuthenticate = `Bearer error="invalid_token", error_description="${expired ? 'JWT expired' : 'JWSError JWSInvalidSignature'}"`;
      throw err;
    }
  };

  function checkApiKey(req, res, url) {
    const key = apiKeyOf(req, url);
    if (!key) {
      sendJson(res, 401, { message: 'No API key found in request', hint: 'No `apikey` request header or url param was found.' });
      return false;
    }
    // The gateway knows the project's keys, not every token signed with its secret: a user's access token is
    // no API key.
    if (key !== cfg.anonKey && key !== cfg.serviceRoleKey) {
      sendJson(res, 401, { message: 'Invalid API key', hint: KEY_HINT });
      return false;
    }
    return true;
  }

  const server = http.createServer(async (req, res) => {
    const url = new URL(req.url, cfg.url);
    const p = url.pathname;
    try {
      if (p === '/' || p === '/health') {
        sendJson(res, 200, { status: 'ok', service: 'vexlo-devcloud' });
      } else if (p === '/devcloud/v1/outbox' && req.method === 'GET') {
        // Mail the stand-in would have sent (confirmation links); for tests and local development only.
        if (ctx.roleOf(req) !== 'service_role') sendJson(res, 403, { message: 'service_role key required' });
        else sendJson(res, 200, cfg.outbox);
      } else if (p.startsWith('/auth/v1/')) {
        const sub = p.slice('/auth/v1'.length);
        const open = ['/authorize', '/verify', '/callback', '/health'].includes(sub);
        if (open || checkApiKey(req, res, url)) await handleAuth(req, res, url, sub, ctx);
      } else if (p === '/rest/v1' || p.startsWith('/rest/v1/')) {
        if (checkApiKey(req, res, url)) await handleRest(req, res, url, p.slice('/rest/v1'.length), ctx);
      } else if (p.startsWith('/storage/v1/')) {
        await ctx.handleStorage(req, res, url, p.slice('/storage/v1'.length));
      } else if (p.startsWith('/functions/v1/')) {
        await ctx.handleFunction(req, res, url, p.slice('/functions/v1/'.length).split('/')[0]);
      } else {
        sendJson(res, 404, { message: 'no Route matched with those values' });
      }
    } catch (e) {
      log(`unhandled error on ${req.method} ${p}: ${e.stack || e.message}`);
      if (!res.headersSent) sendJson(res, 500, { message: 'An unexpected error occurred' });
      else res.end();
    }
  });

  server.on('upgrade', (req, socket, head) => {
    const url = new URL(req.url, cfg.url);
    if (url.pathname === '/realtime/v1/websocket' || url.pathname === '/realtime/v1/websocket/') {
      ctx.realtime.handleUpgrade(req, socket, head, url);
    } else {
      socket.write('HTTP/1.1 404 Not Found\r\nConnection: close\r\n\r\n');
      socket.destroy();
    }
  });
  return server;
}
