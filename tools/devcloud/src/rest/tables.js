// REST reads and writes of tables: GET/HEAD with counts and ranges, POST inserts and upserts, PATCH, DELETE.
import { RestError } from './errors.js';
import { Params, columnOf, ident, orderClause, pageClause, projection, qualified, whereClause } from './sql.js';
import { parseReadQuery, parseSelect, parsePrefer } from './query.js';

function contentRange(offset, count, total) {
  const t = total === null ? '*' : String(total);
  return count > 0 ? `${offset}-${offset + count - 1}/${t}` : `*/${t}`;
}

function wantsObject(headers) {
  return String(headers.accept || '').includes('application/vnd.pgrst.object+json');
}

function singular(rows) {
  if (rows.length !== 1) {
    throw new RestError(406, 'PGRST116', 'Cannot coerce the result to a single JSON object', `The result contains ${rows.length} rows`);
  }
  return rows[0];
}

export async function readTable(db, cache, table, url, headers, method) {
  const q = parseReadQuery(url, headers);
  const prefer = parsePrefer(headers);
  const params = new Params();
  const proj = projection(cache, table, '_t0', q.select, params);
  const where = whereClause(table, '_t0', q.filters, params);
  const innerWhere = proj.innerConds.length ? `${where ? `${where} and` : 'where'} ${proj.innerConds.join(' and ')}` : where;
  const sql = `select coalesce(json_agg(_r), '[]'::json)::text as body from (
      select ${proj.columns.join(', ') || 'null'} from ${qualified(table)} _t0 ${innerWhere}
      ${orderClause(table, '_t0', q.order)} ${pageClause(q, params)}) _r`;
  const result = await db.query(sql, params.values);
  const rows = JSON.parse(result.rows[0].body);
  let total = null;
  if (prefer.count === 'exact' || prefer.count === 'planned' || prefer.count === 'estimated') {
    const cp = new Params();
    const cproj = projection(cache, table, '_t0', q.select, cp);
    const cwhere = whereClause(table, '_t0', q.filters, cp);
    const cfull = cproj.innerConds.length ? `${cwhere ? `${cwhere} and` : 'where'} ${cproj.innerConds.join(' and ')}` : cwhere;
    const c = await db.query(`select count(*)::bigint as n from ${qualified(table)} _t0 ${cfull}`, cp.values);
    total = Number(c.rows[0].n);
    if (q.offset > 0 && q.offset >= total) {
      throw new RestError(416, 'PGRST103', 'Requested range not satisfiable',
        `An offset of ${q.offset} was requested, but there are only ${total} rows.`);
    }
  }
  let status = 200;
  if (total !== null && (q.offset > 0 || rows.length < total)) status = 206;
  const headersOut = { 'Content-Range': contentRange(q.offset, rows.length, total) };
  if (method === 'HEAD') return { status, headers: headersOut, body: undefined };
  return { status, headers: headersOut, body: wantsObject(headers) ? singular(rows) : rows };
}

function bodyColumns(table, url, rows) {
  const listed = url.searchParams.get('columns');
  let names;
  if (listed) {
    names = listed.split(',').map((c) => c.trim().replace(/^"(.*)"$/, '$1')).filter(Boolean);
  } else {
    const seen = new Set();
    for (const r of rows) for (const k of Object.keys(r)) seen.add(k);
    names = [...seen];
  }
  for (const n of names) {
    if (!table.columns.has(n)) {
      throw new RestError(400, 'PGRST204', `Could not find the '${n}' column of '${table.name}' in the schema cache`);
    }
  }
  return names;
}

function parseJsonBody(raw) {
  try {
    return JSON.parse(raw.toString('utf8') || 'null');
  } catch (e) {
    throw new RestError(400, 'PGRST102', 'Empty or invalid json', e.message);
  }
}

function returningProjection(cache, table, url, params) {
  return projection(cache, table, '_t0', parseSelect(url.searchParams.get('select')), params).columns;
}

export async function insertRows(db, cache, table, url, headers, rawBody) {
  const prefer = parsePrefer(headers);
  const parsed = parseJsonBody(rawBody);
  const rows = Array.isArray(parsed) ? parsed : [parsed];
  if (rows.some((r) => !r || typeof r !== 'object' || Array.isArray(r))) {
    throw new RestError(400, 'PGRST102', 'All object keys must match');
  }
  const cols = bodyColumns(table, url, rows);
  if (cols.length === 0) throw new RestError(400, 'PGRST102', 'Empty or invalid json');
  const params = new Params();
  const input = params.add(JSON.stringify(rows));
  const colList = cols.map(ident).join(', ');
  let conflict = '';
  const resolution = prefer.resolution;
  if (resolution === 'merge-duplicates' || resolution === 'ignore-duplicates') {
    const target = url.searchParams.get('on_conflict');
    const conflictCols = target ? target.split(',').map((c) => c.trim()) : table.pk;
    if (!conflictCols.length) throw new RestError(400, 'PGRST100', 'on_conflict requires a primary key or unique columns');
    conflictCols.forEach((c) => columnOf(table, c));
    const updates = cols.filter((c) => !conflictCols.includes(c));
    conflict = resolution === 'ignore-duplicates' || updates.length === 0
      ? `on conflict (${conflictCols.map(ident).join(', ')}) do nothing`
      : `on conflict (${conflictCols.map(ident).join(', ')}) do update set ${updates.map((c) => `${ident(c)} = excluded.${ident(c)}`).join(', ')}`;
  }
  const representation = prefer.return === 'representation';
  const insert = `insert into ${qualified(table)} as _t0 (${colList})
      select ${colList} from json_populate_recordset(null::${qualified(table)}, ${input}::json) ${conflict}`;
  if (!representation) {
    // An upsert whose rows were all merged answers 200, also without a body.
    const r = await db.query(`${insert} returning (_t0.xmax = 0) as inserted`, params.values);
    const merged = resolution === 'merge-duplicates' && r.rowCount > 0 && r.rows.every((row) => !row.inserted);
    return { status: merged ? 200 : 201, headers: { 'Content-Range': `*/${prefer.count === 'exact' ? r.rowCount : '*'}` }, body: undefined };
  }
  const proj = returningProjection(cache, table, url, params);
  const sql = `with _ins as (${insert} returning _t0.*, (_t0.xmax = 0) as "__devcloud_inserted")
    select (select count(*) from _ins where "__devcloud_inserted")::int as inserted,
           (select count(*) from _ins)::int as total,
           (select coalesce(json_agg(_r), '[]'::json)::text from (select ${proj.join(', ') || 'null'} from _ins _t0) _r) as body`;
  const r = await db.query(sql, params.values);
  const { inserted, total, body } = r.rows[0];
  const out = JSON.parse(body);
  const status = resolution === 'merge-duplicates' && inserted === 0 && total > 0 ? 200 : 201;
  return { status, headers: { 'Content-Range': `*/${prefer.count === 'exact' ? total : '*'}` },
    body: wantsObject(headers) ? singular(out) : out };
}

export async function updateRows(db, cache, table, url, headers, rawBody) {
  const prefer = parsePrefer(headers);
  const patch = parseJsonBody(rawBody);
  if (!patch || typeof patch !== 'object' || Array.isArray(patch)) throw new RestError(400, 'PGRST102', 'Empty or invalid json');
  const cols = bodyColumns(table, url, [patch]);
  const q = parseReadQuery(url, {});
  const params = new Params();
  const input = params.add(JSON.stringify(patch));
  const where = whereClause(table, '_t0', q.filters, params);
  if (cols.length === 0) {
    return { status: prefer.return === 'representation' ? 200 : 204, headers: { 'Content-Range': '*/*' },
      body: prefer.return === 'representation' ? [] : undefined };
  }
  const set = cols.map((c) => `${ident(c)} = _p.${ident(c)}`).join(', ');
  const update = `update ${qualified(table)} _t0 set ${set}
      from json_populate_record(null::${qualified(table)}, ${input}::json) _p ${where}`;
  return finishWrite(db, cache, table, url, headers, prefer, update, params);
}

export async function deleteRows(db, cache, table, url, headers) {
  const prefer = parsePrefer(headers);
  const q = parseReadQuery(url, {});
  const params = new Params();
  const where = whereClause(table, '_t0', q.filters, params);
  const del = `delete from ${qualified(table)} _t0 ${where}`;
  return finishWrite(db, cache, table, url, headers, prefer, del, params);
}

async function finishWrite(db, cache, table, url, headers, prefer, statement, params) {
  if (prefer.return !== 'representation') {
    const r = await db.query(statement, params.values);
    const n = r.rowCount;
    return { status: 204, headers: { 'Content-Range': n ? `0-${n - 1}/${prefer.count === 'exact' ? n : '*'}` : '*/*' }, body: undefined };
  }
  const proj = returningProjection(cache, table, url, params);
  const sql = `with _w as (${statement} returning _t0.*)
    select (select count(*) from _w)::int as total,
           (select coalesce(json_agg(_r), '[]'::json)::text from (select ${proj.join(', ') || 'null'} from _w _t0) _r) as body`;
  const r = await db.query(sql, params.values);
  const out = JSON.parse(r.rows[0].body);
  const n = r.rows[0].total;
  return { status: 200, headers: { 'Content-Range': n ? `0-${n - 1}/${prefer.count === 'exact' ? n : '*'}` : '*/*' },
    body: wantsObject(headers) ? singular(out) : out };
}
