// Realtime WebSocket endpoint speaking the Phoenix channel protocol 1.0.0: heartbeats, channel joins with
// postgres_changes bindings, access-token updates, leaves, and expiry of the channel's token.
import { WebSocketServer } from 'ws';
import { verifyJwt, JwtError } from '../jwt.js';
import { API_ROLES } from '../database.js';
import { bindingId, parseBindingFilter } from './filters.js';

const TOKEN_CHECK_MS = 5000;

function validateRealtimeToken(token, secret) {
  const claims = verifyJwt(token, secret, { leeway: 0 });
  if (!claims.role || typeof claims.exp !== 'number') {
    throw new JwtError('claims', 'Fields `role` and `exp` are required in JWT');
  }
  if (!API_ROLES.has(claims.role)) throw new JwtError('claims', `Invalid role ${claims.role}`);
  return claims;
}

function tokenErrorText(e) {
  if (e.kind === 'expired') return `Token has expired ${e.expiredFor ?? 0} seconds ago`;
  return e.message;
}

export function createRealtime({ cfg, dispatcher, publishedTables, log }) {
  const wss = new WebSocketServer({ noServer: true, maxPayload: 1024 * 1024 });

  function handleUpgrade(req, socket, head, url) {
    const key = url.searchParams.get('apikey') || req.headers.apikey || req.headers['x-api-key'];
    let claims;
    try {
      if (!key) throw Object.assign(new Error('API key is missing'), { kind: 'missing' });
      if (key !== cfg.anonKey && key !== cfg.serviceRoleKey) throw new Error('Invalid API key');
      claims = validateRealtimeToken(key, cfg.jwtSecret);
    } catch (e) {
      const text = e.kind === 'missing' ? 'API key is missing' : (e.kind === 'expired' ? 'Token has expired' : e.message);
      const body = JSON.stringify({ error: text });
      socket.write(`HTTP/1.1 401 Unauthorized\r\nContent-Type: application/json\r\nContent-Length: ${Buffer.byteLength(body)}\r\nConnection: close\r\n\r\n${body}`);
      socket.destroy();
      return;
    }
    wss.handleUpgrade(req, socket, head, (ws) => new Connection(ws, claims));
  }

  class Connection {
    constructor(ws, keyClaims) {
      this.ws = ws;
      this.keyClaims = keyClaims;
      this.channels = new Map();
      ws.on('message', (data) => this.onMessage(data));
      ws.on('close', () => this.closeAll());
      ws.on('error', () => this.closeAll());
      this.timer = setInterval(() => this.checkExpiry(), TOKEN_CHECK_MS);
    }

    send(frame) {
      if (this.ws.readyState === 1) this.ws.send(JSON.stringify(frame));
    }

    reply(topic, ref, status, response = {}) {
      this.send({ topic, event: 'phx_reply', payload: { status, response }, ref });
    }

    closeAll() {
      clearInterval(this.timer);
      for (const ch of this.channels.values()) dispatcher.unregister(ch);
      this.channels.clear();
    }

    onMessage(data) {
      let msg;
      try {
        msg = JSON.parse(String(data));
      } catch {
        return;
      }
      if (Array.isArray(msg)) {
        // A frame of serializer 2.0.0 ([join_ref, ref, topic, event, payload]): answer in its own form rather than
        // leave the client waiting for a reply that never comes.
        const [joinRef = null, ref = null, topic = 'phoenix'] = msg;
        if (this.ws.readyState === 1) {
          this.ws.send(JSON.stringify([joinRef, ref, typeof topic === 'string' ? topic : 'phoenix', 'phx_reply',
            { status: 'error', response: { reason: 'unsupported protocol version: connect with vsn=1.0.0' } }]));
        }
        return;
      }
      if (!msg || typeof msg !== 'object' || typeof msg.topic !== 'string' || typeof msg.event !== 'string') {
        this.reply('phoenix', msg && typeof msg.ref === 'string' ? msg.ref : null, 'error', { reason: 'malformed message' });
        return;
      }
      const { topic, event, ref = null } = msg;
      const payload = msg.payload && typeof msg.payload === 'object' ? msg.payload : {};
      if (topic === 'phoenix') {
        if (event === 'heartbeat') this.reply('phoenix', ref, 'ok');
        return;
      }
      if (event === 'phx_join') {
        this.join(topic, ref, msg.join_ref ?? ref, payload).catch((e) => {
          log(`realtime join failed: ${e.message}`);
          this.reply(topic, ref, 'error', { reason: 'UnknownErrorOnChannel: join failed' });
        });
        return;
      }
      const channel = this.channels.get(topic);
      if (!channel) {
        this.reply(topic, ref, 'error', { reason: 'unmatched topic' });
        return;
      }
      if (event === 'phx_leave') {
        this.leave(channel, ref);
      } else if (event === 'access_token') {
        this.updateToken(channel, payload.access_token);
      } else if (event === 'broadcast' || event === 'presence') {
        this.reply(topic, ref, 'ok');
      }
    }

    async join(topic, ref, joinRef, payload) {
      if (!topic.startsWith('realtime:') || topic.length <= 'realtime:'.length) {
        this.reply(topic, ref, 'error', { reason: 'TopicNameRequired: You must provide a topic name' });
        return;
      }
      const existing = this.channels.get(topic);
      if (existing) {
        dispatcher.unregister(existing);
        this.channels.delete(topic);
      }
      let claims = this.keyClaims;
      if (typeof payload.access_token === 'string' && payload.access_token !== '' && !payload.access_token.startsWith('sb_')) {
        try {
          claims = validateRealtimeToken(payload.access_token, cfg.jwtSecret);
        } catch (e) {
          this.reply(topic, ref, 'error', { reason: `InvalidJWTToken: ${tokenErrorText(e)}` });
          return;
        }
      }
      const config = payload.config && typeof payload.config === 'object' ? payload.config : {};
      const requested = Array.isArray(config.postgres_changes) ? config.postgres_changes : [];
      const published = await publishedTables();
      const bindings = requested.map((b) => {
        const binding = {
          event: typeof b?.event === 'string' ? b.event.toUpperCase() : '*',
          schema: typeof b?.schema === 'string' ? b.schema : '',
          table: typeof b?.table === 'string' && b.table !== '' ? b.table : '*',
          filterText: typeof b?.filter === 'string' && b.filter !== '' ? b.filter : null,
        };
        const parsed = parseBindingFilter(binding.filterText);
        binding.filter = parsed.filter;
        binding.valid = parsed.ok && ['*', 'INSERT', 'UPDATE', 'DELETE'].includes(binding.event)
          && binding.schema !== '' && (binding.table === '*'
            ? published.some((t) => t.schema === binding.schema)
            : published.some((t) => t.schema === binding.schema && t.table === binding.table));
        binding.id = bindingId({ ...binding, filter: binding.filterText });
        return binding;
      });
      const channel = {
        topic,
        name: topic.slice('realtime:'.length),
        joinRef,
        claims,
        role: claims.role,
        bindings,
        push: (event, body) => this.send({ topic, event, payload: body, ref: null }),
      };
      this.channels.set(topic, channel);
      this.reply(topic, ref, 'ok', {
        postgres_changes: bindings.map((b) => {
          const echo = { id: b.id, event: b.event, schema: b.schema, table: b.table };
          if (b.filterText) echo.filter = b.filterText;
          return echo;
        }),
      });
      dispatcher.register(channel);
      if (bindings.length) this.announce(channel);
    }

    announce(channel) {
      const bad = channel.bindings.find((b) => !b.valid);
      if (bad) {
        channel.push('system', {
          extension: 'postgres_changes', status: 'error', channel: channel.name,
          message: `Unable to subscribe to changes with given parameters. Please check Realtime is enabled for the given connect parameters: [schema: ${bad.schema}, table: ${bad.table}, filters: [${bad.filterText ?? ''}]]`,
        });
        return;
      }
      channel.push('system', { extension: 'postgres_changes', channel: channel.name, message: 'Subscribed to PostgreSQL', status: 'ok' });
    }

    leave(channel, ref) {
      dispatcher.unregister(channel);
      this.channels.delete(channel.topic);
      this.reply(channel.topic, ref, 'ok');
      this.send({ topic: channel.topic, event: 'phx_close', payload: {}, ref: channel.joinRef });
    }

    shutChannel(channel, message) {
      dispatcher.unregister(channel);
      this.channels.delete(channel.topic);
      channel.push('system', { extension: 'system', status: 'error', message, channel: channel.name });
      this.send({ topic: channel.topic, event: 'phx_close', payload: {}, ref: channel.joinRef });
    }

    updateToken(channel, token) {
      if (typeof token !== 'string' || token === '' || token.startsWith('sb_')) return;
      let claims;
      try {
        claims = validateRealtimeToken(token, cfg.jwtSecret);
      } catch (e) {
        this.shutChannel(channel, tokenErrorText(e));
        return;
      }
      channel.claims = claims;
      channel.role = claims.role;
      if (channel.bindings.length) this.announce(channel);
    }

    checkExpiry() {
      const now = Math.floor(Date.now() / 1000);
      for (const channel of [...this.channels.values()]) {
        if (typeof channel.claims?.exp === 'number' && channel.claims.exp <= now) {
          this.shutChannel(channel, `Token has expired ${now - channel.claims.exp} seconds ago`);
        }
      }
    }
  }

  return { handleUpgrade, close: () => { for (const c of wss.clients) c.terminate(); wss.close(); } };
}
