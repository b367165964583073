// Catalog snapshot of the exposed schema: tables and their columns, foreign keys, functions and type names.
// Every identifier that reaches generated SQL is looked up here first; nothing from a request is interpolated raw.

export class SchemaCache {
  constructor(pool, schema = 'public') {
    this.pool = pool;
    this.schema = schema;
    this.tables = new Map();
    this.functions = new Map();
    this.typeNames = new Set();
    this.loadedAt = 0;
  }

  async reload() {
    const db = this.pool;
    const rels = await db.query(
      `select c.oid, c.relname, c.relkind, c.relrowsecurity, c.relreplident
         from pg_class c join pg_namespace n on n.oid = c.relnamespace
        where n.nspname = $1 and c.relkind in ('r', 'v', 'm', 'p', 'f')`, [this.schema]);
    const cols = await db.query(
      `select a.attrelid, a.attname, format_type(a.atttypid, a.atttypmod) as type, t.typname, a.attnotnull,
              a.atthasdef, a.attnum
         from pg_attribute a join pg_class c on c.oid = a.attrelid
         join pg_namespace n on n.oid = c.relnamespace join pg_type t on t.oid = a.atttypid
        where n.nspname = $1 and a.attnum > 0 and not a.attisdropped
        order by a.attrelid, a.attnum`, [this.schema]);
    const pks = await db.query(
      `select i.indrelid, array_agg(a.attname::text order by k.ord) as cols
         from pg_index i join pg_class c on c.oid = i.indrelid join pg_namespace n on n.oid = c.relnamespace
         cross join lateral unnest(i.indkey) with ordinality as k(attnum, ord)
         join pg_attribute a on a.attrelid = i.indrelid and a.attnum = k.attnum
        where n.nspname = $1 and i.indisprimary group by i.indrelid`, [this.schema]);
    const uniques = await db.query(
      `select i.indrelid, array_agg(a.attname::text order by k.ord) as cols
         from pg_index i join pg_class c on c.oid = i.indrelid join pg_namespace n on n.oid = c.relnamespace
         cross join lateral unnest(i.indkey) with ordinality as k(attnum, ord)
         join pg_attribute a on a.attrelid = i.indrelid and a.attnum = k.attnum
        where n.nspname = $1 and i.indisunique and i.indpred is null group by i.indexrelid, i.indrelid`, [this.schema]);
    const fks = await db.query(
      `select con.conname, con.conrelid, con.confrelid,
              array(select a.attname::text from unnest(con.conkey) with ordinality k(n, o)
                    join pg_attribute a on a.attrelid = con.conrelid and a.attnum = k.n order by k.o) as cols,
              array(select a.attname::text from unnest(con.confkey) with ordinality k(n, o)
                    join pg_attribute a on a.attrelid = con.confrelid and a.attnum = k.n order by k.o) as refcols
         from pg_constraint con join pg_namespace n on n.oid = con.connamespace
        where con.contype = 'f' and n.nspname = $1`, [this.schema]);

    const byOid = new Map();
    const tables = new Map();
    for (const r of rels.rows) {
      const t = { oid: r.oid, name: r.relname, kind: r.relkind, rls: r.relrowsecurity, replicaIdentity: r.relreplident,
        columns: new Map(), columnList: [], pk: [], uniques: [], fksOut: [], fksIn: [] };
      byOid.set(String(r.oid), t);
      tables.set(r.relname, t);
    }
    for (const c of cols.rows) {
      const t = byOid.get(String(c.attrelid));
      if (!t) continue;
      const col = { name: c.attname, type: c.type, typname: c.typname, notNull: c.attnotnull, hasDefault: c.atthasdef };
      t.columns.set(c.attname, col);
      t.columnList.push(col);
    }
    for (const p of pks.rows) {
      const t = byOid.get(String(p.indrelid));
      if (t) t.pk = p.cols;
    }
    for (const u of uniques.rows) {
      const t = byOid.get(String(u.indrelid));
      if (t) t.uniques.push(u.cols);
    }
    for (const f of fks.rows) {
      const from = byOid.get(String(f.conrelid));
      const to = byOid.get(String(f.confrelid));
      if (!from || !to) continue;
      const fk = { name: f.conname, from, to, cols: f.cols, refcols: f.refcols };
      from.fksOut.push(fk);
      to.fksIn.push(fk);
    }

    const fns = await db.query(
      `select p.oid, p.proname, p.proretset, p.provolatile, p.pronargdefaults, p.pronargs,
              coalesce(p.proargnames, '{}') as argnames, coalesce(p.proargmodes::text[], '{}') as argmodes,
              array(select format_type(t, null) from unnest(p.proargtypes) t) as argtypes,
              format_type(p.prorettype, null) as rettype, rt.typtype as rettyptype, rt.typname as retname,
              array(select a.attname::text from pg_attribute a
                     where a.attrelid = rt.typrelid and a.attnum > 0 and not a.attisdropped order by a.attnum) as retattrs
         from pg_proc p join pg_namespace n on n.oid = p.pronamespace join pg_type rt on rt.oid = p.prorettype
        where n.nspname = $1 and p.prokind = 'f'`, [this.schema]);
    const functions = new Map();
    for (const f of fns.rows) {
      // Input arguments are the first pronargs names whose mode is in/inout/variadic (or unspecified).
      const inputs = [];
      let i = 0;
      f.argnames.forEach((name, idx) => {
        const mode = f.argmodes[idx] || 'i';
        if (mode === 'i' || mode === 'b' || mode === 'v') {
          inputs.push({ name, type: f.argtypes[i] });
          i += 1;
        }
      });
      if (f.argnames.length === 0) f.argtypes.forEach((type) => inputs.push({ name: '', type }));
      // Result columns: a composite type's attributes, or the OUT / TABLE parameters of a record result.
      const resultColumns = f.rettyptype === 'c'
        ? f.retattrs
        : f.argnames.filter((_, idx) => ['o', 'b', 't'].includes(f.argmodes[idx]));
      const required = inputs.length - f.pronargdefaults;
      const fn = {
        name: f.proname,
        args: inputs.map((a, idx) => ({ ...a, required: idx < required })),
        returnsSet: f.proretset,
        volatile: f.provolatile === 'v',
        returnType: f.rettype,
        returnsComposite: f.rettyptype === 'c' || f.retname === 'record',
        returnsVoid: f.retname === 'void',
        resultColumns,
      };
      if (!functions.has(f.proname)) functions.set(f.proname, []);
      functions.get(f.proname).push(fn);
    }

    const types = await db.query(
      `select t.typname from pg_type t join pg_namespace n on n.oid = t.typnamespace
        where n.nspname in ('pg_catalog', 'public', 'extensions') and t.typname !~ '^_'`);
    this.typeNames = new Set(types.rows.map((r) => r.typname).concat(['integer', 'smallint', 'bigint', 'boolean',
      'real', 'double precision', 'character varying', 'timestamp with time zone', 'timestamp without time zone']));
    this.tables = tables;
    this.functions = functions;
    this.loadedAt = Date.now();
  }

  table(name) {
    return this.tables.get(name) || null;
  }
}
