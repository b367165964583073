// SQL generation for REST reads and writes. Identifiers are resolved through the schema cache and quoted;
// every value from the request travels as a bind parameter.
import { RestError } from './errors.js';

export const MAX_ROWS = 1000;

export function ident(name) {
  return `"${String(name).replace(/"/g, '""')}"`;
}

export function qualified(table) {
  return `public.${ident(table.name)}`;
}

export class Params {
  constructor() {
    this.values = [];
  }

  add(value) {
    this.values.push(value);
    return `$${this.values.length}`;
  }
}

export function columnOf(table, name) {
  const col = table.columns.get(name);
  if (!col) {
    throw new RestError(400, '42703', `column ${table.name}.${name} does not exist`);
  }
  return col;
}

function castSql(cache, cast) {
  if (!cast) return '';
  const t = cast.toLowerCase();
  if (!cache.typeNames.has(t)) throw new RestError(400, '42704', `type "${cast}" does not exist`);
  return `::${t}`;
}

// Finds the foreign key joining `from` to the relation named `name` (a table, or a constraint hint).
// The related table is taken from `from`'s own keys, never looked up again in the cache: a reload while
// the request runs (another request naming an unknown table) builds new table objects, and mixing the
// two generations would make every relationship look missing.
function findRelationship(from, name, hint) {
  const candidates = [];
  for (const fk of from.fksOut) {
    if (fk.to.name === name) candidates.push({ fk, toOne: true, target: fk.to });
  }
  for (const fk of from.fksIn) {
    if (fk.from.name === name) {
      const unique = fk.from.uniques.some((u) => u.length === fk.cols.length && u.every((c) => fk.cols.includes(c)));
      candidates.push({ fk, toOne: unique, target: fk.from });
    }
  }
  let matches = candidates;
  if (hint) matches = candidates.filter((c) => c.fk.name === hint || (c.fk.cols.length === 1 && c.fk.cols[0] === hint && c.fk.from === from));
  if (matches.length === 0) {
    throw new RestError(400, 'PGRST200', `Could not find a relationship between '${from.name}' and '${name}' in the schema cache`,
      `Searched for a foreign key relationship between '${from.name}' and '${name}' in the schema 'public', but no matches were found.`);
  }
  if (matches.length > 1) {
    throw new RestError(300, 'PGRST201', `Could not embed because more than one relationship was found for '${from.name}' and '${name}'`,
      matches.map((m) => m.fk.name).join(', '), `Try changing '${name}' to one of the relationship names.`);
  }
  return matches[0];
}

// Builds the projection of `select` over `alias` (a row of `table`); embeds become correlated subqueries.
export function projection(cache, table, alias, select, params, depth = 0) {
  const out = [];
  const innerConds = [];
  for (const item of select) {
    if (item.kind === 'star') {
      for (const col of table.columnList) out.push(`${alias}.${ident(col.name)}`);
    } else if (item.kind === 'column') {
      columnOf(table, item.name);
      out.push(`${alias}.${ident(item.name)}${castSql(cache, item.cast)} as ${ident(item.alias)}`);
    } else {
      const rel = findRelationship(table, item.relation, item.hint);
      const sub = `_e${depth + 1}`;
      const inner = projection(cache, rel.target, sub, item.select, params, depth + 1);
      const on = rel.fk.from === table
        ? rel.fk.cols.map((c, i) => `${sub}.${ident(rel.fk.refcols[i])} = ${alias}.${ident(c)}`)
        : rel.fk.cols.map((c, i) => `${sub}.${ident(c)} = ${alias}.${ident(rel.fk.refcols[i])}`);
      const where = [...on, ...inner.innerConds].join(' and ');
      const body = `select ${inner.columns.join(', ') || 'null'} from ${qualified(rel.target)} ${sub} where ${where}`;
      const expr = rel.toOne
        ? `(select row_to_json(_j) from (${body} limit 1) _j)`
        : `coalesce((select json_agg(_j) from (${body}) _j), '[]'::json)`;
      out.push(`${expr} as ${ident(item.alias)}`);
      if (item.inner) innerConds.push(rel.toOne ? `${expr} is not null` : `${expr}::text <> '[]'`);
    }
  }
  return { columns: out, innerConds };
}

// With asText, columns are compared as text (result rows of functions, whose column types are not cataloged).
export function whereClause(table, alias, filters, params, { asText = false } = {}) {
  const conds = filters.map((f) => {
    const col = columnOf(table, f.column);
    const ref = asText ? `${alias}.${ident(col.name)}::text` : `${alias}.${ident(col.name)}`;
    let cond;
    switch (f.op) {
      case 'eq': cond = `${ref} = ${params.add(f.value)}`; break;
      case 'neq': cond = `${ref} <> ${params.add(f.value)}`; break;
      case 'gt': cond = `${ref} > ${params.add(f.value)}`; break;
      case 'gte': cond = `${ref} >= ${params.add(f.value)}`; break;
      case 'lt': cond = `${ref} < ${params.add(f.value)}`; break;
      case 'lte': cond = `${ref} <= ${params.add(f.value)}`; break;
      case 'like': cond = `${ref}::text like ${params.add(f.value.replace(/\*/g, '%'))}`; break;
      case 'ilike': cond = `${ref}::text ilike ${params.add(f.value.replace(/\*/g, '%'))}`; break;
      case 'in': cond = `${ref} = any(${params.add(f.value)}::${asText ? 'text' : col.type}[])`; break;
      case 'is': {
        const v = f.value.toLowerCase();
        cond = v === 'not_null' ? `${ref} is not null` : `${ref} is ${v}`;
        break;
      }
      default: throw new RestError(400, 'PGRST100', `unsupported operator ${f.op}`);
    }
    return f.negate ? `not (${cond})` : cond;
  });
  return conds.length ? `where ${conds.join(' and ')}` : '';
}

export function orderClause(table, alias, order) {
  if (!order.length) return '';
  return `order by ${order.map((o) => {
    columnOf(table, o.column);
    return `${alias}.${ident(o.column)} ${o.dir}${o.nulls ? (o.nulls === 'nullsfirst' ? ' nulls first' : ' nulls last') : ''}`;
  }).join(', ')}`;
}

export function pageClause(q, params) {
  const limit = q.limit === null ? MAX_ROWS : Math.min(q.limit, MAX_ROWS);
  return `limit ${params.add(limit)} offset ${params.add(q.offset)}`;
}
