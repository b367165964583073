// HTML escaping for the few pages the stand-in renders itself.
export function escapeHtml(value) {
  return String(value).replace(/[&<>"'`]/g, (c) => ({
    '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;', '`': '&#96;',
  })[c]);
}
