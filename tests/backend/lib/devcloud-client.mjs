// Test client for the running stand-in: reads env.json, signs users up, and wraps REST, RPC and realtime calls.
import fs from 'node:fs';
import crypto from 'node:crypto';
import WebSocket from '../../../tools/devcloud/node_modules/ws/index.js';

export function loadEnv() {
  const file = process.env.DEVCLOUD_ENV;
  if (!file) throw new Error('DEVCLOUD_ENV must point to the env.json written by scripts/devcloud start');
  return JSON.parse(fs.readFileSync(file, 'utf8'));
}

export const env = loadEnv();

export function uniqueEmail(prefix = 'user', domain = 'example.test') {
  return `${prefix}-${crypto.randomBytes(5).toString('hex')}@${domain}`;
}

export async function http(method, path, { token, body, headers = {}, key = env.anonKey } = {}) {
  const h = { apikey: key, ...headers };
  if (token !== null) h.Authorization = `Bearer ${token || key}`;
  if (body !== undefined && !h['Content-Type']) h['Content-Type'] = 'application/json';
  const res = await fetch(`${env.url}${path}`, {
    method,
    headers: h,
    body: body === undefined ? undefined : (typeof body === 'string' ? body : JSON.stringify(body)),
    redirect: 'manual',
  });
  const text = await res.text();
  let json = null;
  try { json = text ? JSON.parse(text) : null; } catch { json = null; }
  return { status: res.status, headers: res.headers, text, json };
}

export async function signUp(name = 'user', { email = uniqueEmail(name), password = 'correct horse', data } = {}) {
  const r = await http('POST', '/auth/v1/signup', { body: { email, password, data: data ?? { full_name: `${name} Tester` } },
    headers: { 'X-Supabase-Api-Version': '2024-01-01' } });
  if (r.status !== 200 || !r.json.access_token) throw new Error(`sign-up failed: ${r.status} ${r.text}`);
  return { email, password, id: r.json.user.id, token: r.json.access_token, session: r.json };
}

export function rest(user) {
  const token = user?.token;
  return {
    get: (path, headers) => http('GET', `/rest/v1/${path}`, { token, headers }),
    head: (path, headers) => http('HEAD', `/rest/v1/${path}`, { token, headers }),
    post: (path, body, headers) => http('POST', `/rest/v1/${path}`, { token, body, headers }),
    patch: (path, body, headers) => http('PATCH', `/rest/v1/${path}`, { token, body, headers }),
    del: (path, headers) => http('DELETE', `/rest/v1/${path}`, { token, headers }),
    rpc: (fn, args = {}) => http('POST', `/rest/v1/rpc/${fn}`, { token, body: args }),
  };
}

export async function personalWorkspace(user) {
  const r = await rest(user).get(`workspace_members?select=role,workspaces(id,name,is_personal)&user_id=eq.${user.id}`);
  if (r.status !== 200 || !Array.isArray(r.json)) throw new Error(`workspace_members: ${r.status} ${r.text}`);
  const personal = r.json.find((m) => m.workspaces?.is_personal);
  if (!personal) throw new Error(`no personal workspace among ${r.text}`);
  return personal.workspaces;
}

// Owner creates a shared workspace and admits each given user with a role through an e-mail invitation.
export async function teamWith(owner, members = []) {
  const ws = await rest(owner).rpc('create_shared_workspace', { ws_name: `Team ${crypto.randomBytes(3).toString('hex')}` });
  if (ws.status !== 200) throw new Error(`create_shared_workspace: ${ws.text}`);
  for (const [user, role] of members) {
    const inv = await rest(owner).rpc('create_workspace_invitation', { ws_id: ws.json, member_role: role, member_email: user.email });
    if (inv.status !== 200) throw new Error(`invite: ${inv.text}`);
    const acc = await rest(user).rpc('accept_workspace_invitation', { invite_token: inv.json.invite_token });
    if (acc.status !== 200) throw new Error(`accept: ${acc.text}`);
  }
  return ws.json;
}

export function collectionRow(workspaceId, extra = {}) {
  return { id: crypto.randomUUID(), workspace_id: workspaceId, name: 'Smoke tests', description: '',
    auth: { type: 'none' }, variables: [], sort_order: 0, favorite: false, ...extra };
}

// A Phoenix (protocol 1.0.0) realtime client that records every frame it receives.
export class RealtimeClient {
  constructor(key = env.anonKey) {
    this.frames = [];
    this.waiters = [];
    this.ref = 0;
    this.ws = new WebSocket(`${env.url.replace(/^http/, 'ws')}/realtime/v1/websocket?apikey=${encodeURIComponent(key)}&vsn=1.0.0`);
    this.opened = new Promise((resolve, reject) => {
      this.ws.once('open', resolve);
      this.ws.once('error', reject);
      this.ws.once('unexpected-response', (req, res) => reject(new Error(`upgrade refused: ${res.statusCode}`)));
    });
    this.ws.on('message', (data) => {
      const frame = JSON.parse(String(data));
      this.frames.push(frame);
      for (const w of [...this.waiters]) {
        if (w.match(frame)) {
          this.waiters.splice(this.waiters.indexOf(w), 1);
          w.resolve(frame);
        }
      }
    });
  }

  send(topic, event, payload, joinRef) {
    this.ref += 1;
    const ref = String(this.ref);
    this.ws.send(JSON.stringify({ topic, event, payload, ref, join_ref: joinRef ?? ref }));
    return ref;
  }

  waitFor(match, timeoutMs = 1000) {
    const found = this.frames.find(match);
    if (found) return Promise.resolve(found);
    return new Promise((resolve, reject) => {
      const w = { match, resolve };
      this.waiters.push(w);
      setTimeout(() => {
        const i = this.waiters.indexOf(w);
        if (i >= 0) {
          this.waiters.splice(i, 1);
          reject(new Error(`no matching realtime frame within ${timeoutMs} ms`));
        }
      }, timeoutMs);
    });
  }

  async join(channel, bindings, accessToken) {
    await this.opened;
    const topic = `realtime:${channel}`;
    const ref = this.send(topic, 'phx_join', {
      config: { broadcast: { ack: false, self: false }, presence: { key: '', enabled: false }, postgres_changes: bindings, private: false },
      access_token: accessToken,
    });
    const reply = await this.waitFor((f) => f.topic === topic && f.event === 'phx_reply' && f.ref === ref);
    return { topic, ref, reply };
  }

  close() {
    this.ws.terminate();
  }
}

// Signs arbitrary claims with the run's JWT secret (to make expired or odd tokens on purpose).
export function signToken(claims) {
  const enc = (v) => Buffer.from(JSON.stringify(v)).toString('base64url');
  const head = `${enc({ alg: 'HS256', typ: 'JWT' })}.${enc(claims)}`;
  return `${head}.${crypto.createHmac('sha256', env.jwtSecret).update(head).digest('base64url')}`;
}
