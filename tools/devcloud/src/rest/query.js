// Parsing of the REST query language: select lists with embedded resources, filters, order, limit and offset.
import { RestError } from './errors.js';

const RESERVED = new Set(['select', 'order', 'limit', 'offset', 'on_conflict', 'columns', 'apikey']);
export const OPERATORS = new Set(['eq', 'neq', 'gt', 'gte', 'lt', 'lte', 'like', 'ilike', 'is', 'in']);

function badParam(message, details = null) {
  return new RestError(400, 'PGRST100', message, details);
}

// Splits on commas that are not inside parentheses or double quotes.
function splitTopLevel(text) {
  const parts = [];
  let depth = 0;
  let quoted = false;
  let cur = '';
  for (let i = 0; i < text.length; i += 1) {
    const ch = text[i];
    if (ch === '"' && text[i - 1] !== '\\') quoted = !quoted;
    if (!quoted && ch === '(') depth += 1;
    if (!quoted && ch === ')') depth -= 1;
    if (depth < 0) throw badParam(`"failed to parse select parameter (${text})"`);
    if (!quoted && depth === 0 && ch === ',') {
      parts.push(cur);
      cur = '';
    } else {
      cur += ch;
    }
  }
  if (depth !== 0 || quoted) throw badParam(`"failed to parse select parameter (${text})"`);
  parts.push(cur);
  return parts;
}

const FIELD_RE = /^(?:([A-Za-z_][A-Za-z0-9_]*):)?([A-Za-z_][A-Za-z0-9_]*|\*)(?:::([A-Za-z_][A-Za-z0-9_ ]*))?$/;
const EMBED_RE = /^(?:([A-Za-z_][A-Za-z0-9_]*):)?([A-Za-z_][A-Za-z0-9_]*)(?:!([A-Za-z_][A-Za-z0-9_]*))?(?:!(inner|left))?\(([\s\S]*)\)$/;

// select=a,b:c,d::text,rel(x,y),alias:rel!fk!inner(*)
export function parseSelect(text) {
  const src = (text ?? '*').replace(/\s+(?=(?:[^"]*"[^"]*")*[^"]*$)/g, '');
  if (src === '') return [{ kind: 'star' }];
  return splitTopLevel(src).map((item) => {
    if (item === '') throw badParam(`"failed to parse select parameter (${src})"`);
    const embed = EMBED_RE.exec(item);
    if (embed) {
      let hint = embed[3] || null;
      let join = embed[4] || null;
      if (hint === 'inner' || hint === 'left') {
        join = hint;
        hint = null;
      }
      return { kind: 'embed', alias: embed[1] || embed[2], relation: embed[2], hint, inner: join === 'inner',
        select: parseSelect(embed[5]) };
    }
    const field = FIELD_RE.exec(item);
    if (!field) throw badParam(`"failed to parse select parameter (${src})"`, `unexpected "${item}"`);
    if (field[2] === '*') return { kind: 'star' };
    return { kind: 'column', alias: field[1] || field[2], name: field[2], cast: field[3] || null };
  });
}

// "not.eq.x", "is.null", "in.(a,"b,c")" → {negate, op, value}
export function parseFilterValue(raw) {
  let rest = raw;
  let negate = false;
  if (rest.startsWith('not.')) {
    negate = true;
    rest = rest.slice(4);
  }
  const dot = rest.indexOf('.');
  const op = dot < 0 ? rest : rest.slice(0, dot);
  if (!OPERATORS.has(op)) throw badParam(`"failed to parse filter (${raw})"`, `unknown or unsupported operator "${op}"`);
  const value = dot < 0 ? '' : rest.slice(dot + 1);
  if (op === 'in') {
    if (!value.startsWith('(') || !value.endsWith(')')) throw badParam(`"failed to parse filter (${raw})"`);
    return { negate, op, value: parseList(value.slice(1, -1)) };
  }
  if (op === 'is' && !['null', 'true', 'false', 'unknown', 'not_null'].includes(value.toLowerCase())) {
    throw badParam(`"failed to parse filter (${raw})"`);
  }
  return { negate, op, value };
}

function parseList(text) {
  if (text === '') return [];
  const out = [];
  let i = 0;
  while (i <= text.length) {
    if (text[i] === '"') {
      let v = '';
      i += 1;
      while (i < text.length && text[i] !== '"') {
        if (text[i] === '\\' && i + 1 < text.length) i += 1;
        v += text[i];
        i += 1;
      }
      out.push(v);
      i += 2;
    } else {
      const end = text.indexOf(',', i);
      out.push(end < 0 ? text.slice(i) : text.slice(i, end));
      i = end < 0 ? text.length + 1 : end + 1;
    }
  }
  return out;
}

export function parseOrder(text) {
  if (!text) return [];
  return text.split(',').map((term) => {
    const parts = term.split('.');
    const column = parts.shift();
    if (!/^[A-Za-z_][A-Za-z0-9_]*$/.test(column || '')) throw badParam(`"failed to parse order (${text})"`);
    let dir = 'asc';
    let nulls = null;
    for (const p of parts) {
      if (p === 'asc' || p === 'desc') dir = p;
      else if (p === 'nullsfirst' || p === 'nullslast') nulls = p;
      else throw badParam(`"failed to parse order (${text})"`);
    }
    return { column, dir, nulls };
  });
}

function nonNegativeInt(text, what) {
  if (text === null || text === undefined) return null;
  if (!/^\d+$/.test(text)) throw badParam(`"failed to parse ${what} parameter (${text})"`);
  return Number(text);
}

// Reads select, filters, order, limit/offset (plus the Range header) from a request.
export function parseReadQuery(url, headers) {
  const filters = [];
  for (const [key, raw] of url.searchParams.entries()) {
    if (RESERVED.has(key)) continue;
    if (key.includes('.') || key === 'or' || key === 'and') {
      throw badParam(`"failed to parse filter (${key})"`, 'filters on embedded resources and logic trees are not supported here');
    }
    filters.push({ column: key, ...parseFilterValue(raw) });
  }
  let offset = nonNegativeInt(url.searchParams.get('offset'), 'offset') ?? 0;
  let limit = nonNegativeInt(url.searchParams.get('limit'), 'limit');
  const range = headers.range;
  if (typeof range === 'string' && range.trim() !== '') {
    const m = /^(?:items=)?\s*(\d+)-(\d*)\s*$/.exec(range.trim());
    if (m) {
      const from = Number(m[1]);
      const to = m[2] === '' ? null : Number(m[2]);
      if (to !== null && to < from) {
        throw new RestError(416, 'PGRST103', 'Requested range not satisfiable', 'The lower boundary must be lower than or equal to the upper boundary');
      }
      offset += from;
      if (to !== null) limit = limit === null ? to - from + 1 : Math.min(limit, to - from + 1);
    }
  }
  return {
    select: parseSelect(url.searchParams.get('select')),
    filters,
    order: parseOrder(url.searchParams.get('order')),
    offset,
    limit,
  };
}

export function parsePrefer(headers) {
  const raw = [].concat(headers.prefer || []).join(',');
  const prefs = {};
  for (const item of raw.split(',')) {
    const [k, v] = item.trim().split('=');
    if (k) prefs[k.trim()] = (v || '').trim();
  }
  return prefs;
}
