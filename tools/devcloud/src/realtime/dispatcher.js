// Turns logged row changes into postgres_changes events: LISTENs for change ids, reads the row images, and
// delivers each change to the channels whose bindings match and whose token may read the row under RLS.
// Notifications arrive in commit order, so the ids are delivered in the order they are announced, each once;
// ids are taken before commit and a slower transaction may commit a smaller id later, so no id order is assumed.
import { withRole } from '../database.js';
import { filterMatches } from './filters.js';
import { ident } from '../rest/sql.js';

function pick(row, cols) {
  const out = {};
  for (const c of cols) if (row && Object.prototype.hasOwnProperty.call(row, c)) out[c] = row[c];
  return out;
}

export class ChangeDispatcher {
  constructor({ pool, cache, connectionConfig, log }) {
    this.pool = pool;
    this.cache = cache;
    this.connectionConfig = connectionConfig;
    this.log = log;
    this.channels = new Set();
    this.pending = [];
    this.readable = new Map();
    this.chain = Promise.resolve();
    this.listener = null;
  }

  async start(pg, reloadSchema) {
    // Changes logged before anyone could subscribe (the migrations') are nobody's.
    await this.pool.query('delete from devcloud.changes');
    this.pg = pg;
    this.reloadSchema = reloadSchema;
    await this.listen();
  }

  // One LISTEN connection; if it drops, reconnect and catch up from the change log.
  async listen() {
    const listener = new this.pg.Client(this.connectionConfig);
    listener.on('notification', (n) => {
      if (n.channel === 'pgrst') {
        this.readable.clear();
        this.reloadSchema().catch((e) => this.log(`schema reload failed: ${e.message}`));
      }
      else {
        this.pending.push(n.payload);
        this.schedule();
      }
    });
    listener.on('error', (e) => {
      this.log(`realtime listener error: ${e.message}`);
      if (this.stopped || this.listener !== listener) return;
      this.listener = null;
      listener.end().catch(() => {});
      setTimeout(() => this.listen().then(() => this.schedule(() => this.catchUp()))
        .catch((err) => this.log(`realtime relisten failed: ${err.message}`)), 1000);
    });
    await listener.connect();
    await listener.query('listen devcloud_changes');
    await listener.query('listen pgrst');
    this.listener = listener;
  }

  async stop() {
    this.stopped = true;
    if (this.listener) await this.listener.end().catch(() => {});
    await this.chain.catch(() => {});
  }

  register(channel) { this.channels.add(channel); }

  unregister(channel) { this.channels.delete(channel); }

  schedule(job = () => this.drain()) {
    this.chain = this.chain.then(job).catch((e) => this.log(`realtime dispatch failed: ${e.stack || e.message}`));
  }

  // Delivers the announced changes in announcement (commit) order, then removes exactly those from the log.
  async drain() {
    while (this.pending.length) {
      const ids = this.pending.splice(0, 500);
      const r = await this.pool.query(
        `select id, schema_name, table_name, type, record, old_record,
                to_char(coalesce(pg_xact_commit_timestamp(xmin), commit_timestamp) at time zone 'UTC',
                        'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"') as commit_timestamp
           from devcloud.changes where id = any($1::bigint[])`, [ids]);
      const byId = new Map(r.rows.map((row) => [String(row.id), row]));
      for (const id of new Set(ids)) {
        const change = byId.get(id);
        if (change) await this.deliver(change);
      }
      await this.pool.query('delete from devcloud.changes where id = any($1::bigint[])', [ids]);
    }
  }

  // After the listener was down, the log still holds what was committed meanwhile; it follows what was announced.
  async catchUp() {
    await this.drain();
    const r = await this.pool.query('select id from devcloud.changes order by id');
    this.pending.push(...r.rows.map((row) => String(row.id)));
    await this.drain();
  }

  async deliver(change) {
    if (change.schema_name !== 'public') return;
    let table = this.cache.table(change.table_name);
    if (!table) {
      await this.cache.reload();
      table = this.cache.table(change.table_name);
      if (!table) return;
    }
    const pk = table.pk.length ? table.pk : table.columnList.map((c) => c.name);
    const fullOld = table.replicaIdentity === 'f';
    // The old image carries what the table's replica identity would: the whole row or just its key.
    const oldImage = change.old_record ? (fullOld ? change.old_record : pick(change.old_record, pk)) : null;
    const filterRow = change.type === 'DELETE' ? oldImage : change.record;
    for (const channel of [...this.channels]) {
      const ids = channel.bindings
        .filter((b) => b.valid && b.schema === 'public' && (b.table === '*' || b.table === change.table_name)
          && (b.event === '*' || b.event === change.type) && filterMatches(b.filter, filterRow))
        .map((b) => b.id);
      if (!ids.length) continue;
      // Like the hosted service: only columns the role may select are sent, and nothing without the key.
      const readable = await this.readableColumns(channel.role, table);
      if (!pk.every((c) => readable.has(c))) continue;
      if (change.type !== 'DELETE' && table.rls && !(await this.visible(channel, table, pk, change.record))) continue;
      if (change.type === 'DELETE' && table.rls && fullOld && !(await this.couldRead(channel, table, change.old_record))) continue;
      const data = {
        schema: 'public',
        table: change.table_name,
        commit_timestamp: change.commit_timestamp,
        type: change.type,
        columns: table.columnList.filter((c) => readable.has(c.name)).map((c) => ({ name: c.name, type: c.typname })),
        errors: null,
      };
      if (change.type !== 'DELETE') data.record = pick(change.record, readable);
      if (change.type !== 'INSERT') {
        data.old_record = pick(change.type === 'DELETE' && table.rls ? pick(oldImage, pk) : oldImage, readable);
      }
      channel.push('postgres_changes', { ids: [...new Set(ids)], data });
    }
  }

  // A deleted row can no longer be re-selected. When the table keeps whole old rows, the subscriber gets the
  // deletion only if the table's read policies, applied to the old row with the subscriber's claims, admit it
  // (membership of its workspace, or a grant's own user); with key-only old rows there is nothing to decide from
  // and, as on the hosted service, the key is sent.
  async couldRead(channel, table, oldRow) {
    if (!channel.claims) return false;
    if (channel.role === 'service_role') return true;
    const db = await this.pool.connect();
    try {
      await db.query('begin read only');
      const policies = await db.query(
        `select pg_get_expr(p.polqual, p.polrelid) as qual, p.polpermissive as permissive
           from pg_catalog.pg_policy p
          where p.polrelid = $1::oid and p.polcmd in ('r', '*') and p.polqual is not null
            and (0::oid = any(p.polroles) or (select r.oid from pg_catalog.pg_roles r where r.rolname = $2) = any(p.polroles))`,
        [table.oid, channel.role]);
      const permissive = policies.rows.filter((p) => p.permissive).map((p) => `(${p.qual})`);
      if (!permissive.length) return false;
      const restrictive = policies.rows.filter((p) => !p.permissive).map((p) => ` and (${p.qual})`);
      await db.query(
        `select set_config('request.jwt.claims', $1, true), set_config('request.jwt.claim.sub', $2, true),
                set_config('request.jwt.claim.role', $3, true)`,
        [JSON.stringify(channel.claims), channel.claims.sub ?? '', channel.role]);
      const name = ident(table.name);
      const r = await db.query(
        `select exists (select 1 from jsonb_populate_record(null::public.${name}, $1::jsonb) as ${name}
                         where (${permissive.join(' or ')})${restrictive.join('')}) as ok`, [JSON.stringify(oldRow)]);
      return r.rows[0].ok;
    } catch (e) {
      this.log(`realtime deletion check failed: ${e.message}`);
      return false;
    } finally {
      await db.query('rollback').catch(() => {});
      db.release();
    }
  }

  async readableColumns(role, table) {
    const key = `${role}:${table.name}`;
    if (!this.readable.has(key)) {
      const r = await this.pool.query(
        `select a.attname from pg_catalog.pg_attribute a
          where a.attrelid = $1::oid and a.attnum > 0 and not a.attisdropped
            and has_column_privilege($2, a.attrelid, a.attnum, 'SELECT')`, [table.oid, role]);
      this.readable.set(key, new Set(r.rows.map((row) => row.attname)));
    }
    return this.readable.get(key);
  }

  // Re-selects the row as the subscriber (its role and claims) so only rows its token may read are sent.
  async visible(channel, table, pk, record) {
    if (!channel.claims) return false;
    try {
      return await withRole(this.pool, { role: channel.role, claims: channel.claims, readOnly: true }, async (db) => {
        const conds = pk.map((c, i) => `${ident(c)}::text = $${i + 1}`).join(' and ');
        const values = pk.map((c) => {
          const v = record[c];
          return v === null || v === undefined ? null : (typeof v === 'object' ? JSON.stringify(v) : String(v));
        });
        const r = await db.query(`select exists (select 1 from public.${ident(table.name)} where ${conds}) as ok`, values);
        return r.rows[0].ok;
      });
    } catch (e) {
      this.log(`realtime visibility check failed: ${e.message}`);
      return false;
    }
  }
}
