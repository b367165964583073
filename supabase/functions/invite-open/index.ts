// Edge function "invite-open": the web page behind a shareable invite link. It hands the token to the
// desktop app through its zantro-api:// deep link and shows the link for copying when the app is not installed.
// Plain modern JavaScript (no type annotations) so the same file also runs under Node in tests.

const APP_LINK_PREFIX = 'zantro-api://invite?token=';
const MAX_TOKEN_LENGTH = 512;

export function escapeHtml(value) {
  return String(value).replace(/[&<>"'`]/g, (c) => ({
    '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;', '`': '&#96;',
  })[c]);
}

export function appLinkFor(token) {
  return APP_LINK_PREFIX + encodeURIComponent(token);
}

function page(title, body, appLink) {
  const refresh = appLink ? `<meta http-equiv="refresh" content="0;url=${escapeHtml(appLink)}">` : '';
  return `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="robots" content="noindex">
${refresh}
<title>${escapeHtml(title)}</title>
<style>
  body { font-family: Inter, system-ui, sans-serif; background: #0f1115; color: #e6e8ee; margin: 0;
         display: flex; min-height: 100vh; align-items: center; justify-content: center; }
  main { max-width: 28rem; padding: 2rem; text-align: center; }
  a.button { display: inline-block; padding: .7rem 1.2rem; border-radius: .5rem; background: #5b8cff;
             color: #fff; text-decoration: none; font-weight: 600; }
  code { display: block; word-break: break-all; margin-top: 1rem; padding: .6rem; background: #1a1d24;
         border-radius: .4rem; font-size: .85rem; }
  p { color: #aab0bf; line-height: 1.5; }
</style>
</head>
<body><main>${body}</main></body>
</html>`;
}

export function renderInvitePage(rawToken) {
  const token = typeof rawToken === 'string' ? rawToken.trim() : '';
  if (token === '' || token.length > MAX_TOKEN_LENGTH) {
    return {
      status: 400,
      html: page('Invitation link incomplete',
        '<h1>Invitation link incomplete</h1><p>This invite link has no token. Ask your teammate to copy the link again from Vexlo.</p>',
        null),
    };
  }
  const appLink = appLinkFor(token);
  const body = `<h1>Opening Vexlo…</h1>
<p>You were invited to a team workspace. If Vexlo does not open by itself, use the button below.</p>
<p><a class="button" href="${escapeHtml(appLink)}">Open in Vexlo</a></p>
<p>Don’t have Vexlo yet? Install it, sign in with the invited e-mail, then open this link again. You can also paste this link into Vexlo:</p>
<code>${escapeHtml(appLink)}</code>`;
  return { status: 200, html: page('Join the workspace in Vexlo', body, appLink) };
}

export async function handleRequest(req) {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    return new Response('Method not allowed', { status: 405, headers: { Allow: 'GET, HEAD' } });
  }
  const url = new URL(req.url);
  const { status, html } = renderInvitePage(url.searchParams.get('token'));
  return new Response(req.method === 'HEAD' ? null : html, {
    status,
    headers: {
      'Content-Type': 'text/html; charset=utf-8',
      'Cache-Control': 'no-store',
      'Referrer-Policy': 'no-referrer',
      'X-Content-Type-Options': 'nosniff',
      'Content-Security-Policy': "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'",
    },
  });
}

Deno.serve(handleRequest);
