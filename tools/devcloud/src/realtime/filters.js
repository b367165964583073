// Change-feed bindings: parsing "col=op.value" filters, binding ids, and matching a change against a binding.
import crypto from 'node:crypto';

const OPS = new Set(['eq', 'neq', 'lt', 'lte', 'gt', 'gte', 'in']);

export function parseBindingFilter(text) {
  if (text === undefined || text === null || text === '') return { ok: true, filter: null };
  const m = /^([A-Za-z_][A-Za-z0-9_]*)=([a-z]+)\.(.*)$/s.exec(String(text));
  if (!m || !OPS.has(m[2])) return { ok: false };
  let value = m[3];
  if (m[2] === 'in') {
    if (!value.startsWith('(') || !value.endsWith(')')) return { ok: false };
    value = value.slice(1, -1).split(',').map((v) => v.trim().replace(/^"(.*)"$/, '$1'));
    if (value.length > 100) return { ok: false };
  }
  return { ok: true, filter: { column: m[1], op: m[2], value } };
}

// A stable integer per binding, as the realtime service hands out in its join reply.
export function bindingId(binding) {
  const key = JSON.stringify([binding.event, binding.schema, binding.table ?? '*', binding.filter ?? '']);
  return crypto.createHash('md5').update(key).digest().readUInt32BE(0) & 0x7ffffff;
}

function compare(a, b) {
  const na = Number(a);
  const nb = Number(b);
  if (a !== '' && b !== '' && Number.isFinite(na) && Number.isFinite(nb)) return na - nb;
  return String(a) < String(b) ? -1 : String(a) > String(b) ? 1 : 0;
}

export function filterMatches(filter, row) {
  if (!filter) return true;
  if (!row || !Object.prototype.hasOwnProperty.call(row, filter.column)) return false;
  const raw = row[filter.column];
  if (raw === null || raw === undefined) return false;
  const v = typeof raw === 'object' ? JSON.stringify(raw) : String(raw);
  switch (filter.op) {
    case 'eq': return compare(v, filter.value) === 0;
    case 'neq': return compare(v, filter.value) !== 0;
    case 'lt': return compare(v, filter.value) < 0;
    case 'lte': return compare(v, filter.value) <= 0;
    case 'gt': return compare(v, filter.value) > 0;
    case 'gte': return compare(v, filter.value) >= 0;
    case 'in': return filter.value.some((x) => compare(v, x) === 0);
    default: return false;
  }
}
