// Remote procedure calls under /rest/v1/rpc/<name>: arguments matched by name to the function's parameters.
import { RestError } from './errors.js';
import { Params, ident, orderClause, pageClause, whereClause } from './sql.js';
import { parseReadQuery, parsePrefer } from './query.js';

function pickFunction(cache, name, argNames) {
  const overloads = cache.functions.get(name) || [];
  const given = new Set(argNames);
  const match = overloads.find((fn) => {
    const names = new Set(fn.args.map((a) => a.name));
    if (![...given].every((n) => names.has(n))) return false;
    return fn.args.every((a) => !a.required || given.has(a.name));
  });
  if (!match) {
    const list = [...argNames].sort().join(', ');
    throw new RestError(404, 'PGRST202', `Could not find the function public.${name}(${list}) in the schema cache`,
      `Searched for the function public.${name} with parameters ${list || 'without parameters'} or with a single unnamed json/jsonb parameter, but no matches were found in the schema cache.`);
  }
  return match;
}

function argValue(type, value) {
  if (value === null || value === undefined) return null;
  if (type === 'json' || type === 'jsonb') return JSON.stringify(value);
  if (type.endsWith('[]') && Array.isArray(value)) return value;
  if (typeof value === 'object') return JSON.stringify(value);
  return String(value);
}

// Returns { fn, call, params, readOnly } for the request; GET passes arguments in the query string.
export function prepareCall(cache, name, method, url, rawBody) {
  let args = {};
  if (method === 'GET' || method === 'HEAD') {
    for (const [k, v] of url.searchParams.entries()) {
      if (['select', 'order', 'limit', 'offset', 'apikey'].includes(k)) continue;
      args[k] = v;
    }
  } else {
    const text = rawBody.toString('utf8').trim();
    if (text !== '') {
      try {
        args = JSON.parse(text);
      } catch (e) {
        throw new RestError(400, 'PGRST102', 'Empty or invalid json', e.message);
      }
    }
    if (!args || typeof args !== 'object' || Array.isArray(args)) throw new RestError(400, 'PGRST102', 'Empty or invalid json');
  }
  const fn = pickFunction(cache, name, Object.keys(args));
  const params = new Params();
  const named = fn.args.filter((a) => Object.prototype.hasOwnProperty.call(args, a.name))
    .map((a) => `${ident(a.name)} => ${params.add(argValue(a.type, args[a.name]))}::${a.type}`);
  return { fn, call: `public.${ident(fn.name)}(${named.join(', ')})`, params };
}

export async function runCall(db, prepared, url, headers, method) {
  const { fn, call, params } = prepared;
  const prefer = parsePrefer(headers);
  if (fn.returnsVoid) {
    await db.query(`select ${call}`, params.values);
    return { status: 204, headers: {}, body: undefined };
  }
  if (!fn.returnsSet) {
    const sql = fn.returnsComposite
      ? `select (select row_to_json(_t0) from ${call} _t0 limit 1)::text as body`
      : `select to_json(${call})::text as body`;
    const r = await db.query(sql, params.values);
    const text = r.rows[0].body;
    const value = text === null ? null : JSON.parse(text);
    return { status: 200, headers: {}, body: value };
  }
  const q = parseReadQuery(new URL(`http://x/?${[...url.searchParams.entries()]
    .filter(([k]) => method !== 'GET' && method !== 'HEAD' ? true : ['select', 'order', 'limit', 'offset'].includes(k))
    .map(([k, v]) => `${encodeURIComponent(k)}=${encodeURIComponent(v)}`).join('&')}`), headers);
  let sql;
  if (fn.returnsComposite) {
    // Result rows behave like a table: order, limit and simple filters apply to them.
    const pseudo = { name: fn.name, columns: new Map(), columnList: [] };
    for (const name of fn.resultColumns) {
      const col = { name, type: 'text' };
      pseudo.columns.set(name, col);
      pseudo.columnList.push(col);
    }
    const cols = q.select.some((s) => s.kind === 'star') ? ['_t0.*']
      : q.select.filter((s) => s.kind === 'column').map((s) => {
        if (!pseudo.columns.has(s.name)) throw new RestError(400, '42703', `column ${fn.name}.${s.name} does not exist`);
        return `_t0.${ident(s.name)} as ${ident(s.alias)}`;
      });
    const where = whereClause(pseudo, '_t0', q.filters, params, { asText: true });
    sql = `select coalesce(json_agg(_r), '[]'::json)::text as body from (
      select ${cols.join(', ')} from ${call} _t0 ${where} ${orderClause(pseudo, '_t0', q.order)} ${pageClause(q, params)}) _r`;
  } else {
    sql = `select coalesce(json_agg(_s._v), '[]'::json)::text as body from (select _x as _v from ${call} _x ${pageClause(q, params)}) _s`;
  }
  const r = await db.query(sql, params.values);
  const rows = JSON.parse(r.rows[0].body);
  const n = rows.length;
  const total = prefer.count === 'exact' ? n : '*';
  return { status: 200, headers: { 'Content-Range': n ? `${q.offset}-${q.offset + n - 1}/${total}` : `*/${total}` }, body: rows };
}
