// Edge function "send-workspace-invite": e-mails a workspace invitation through Resend on behalf of a signed-in
// user. It mails only a pending e-mail invitation that the caller created in a workspace they manage; recipient,
// role, workspace name and inviter come from the database, never from the request body. Without RESEND_API_KEY
// and INVITE_FROM_EMAIL it answers {skipped: true} so the app shares the link instead.
// Plain modern JavaScript (no type annotations) so the same file also runs under Node in tests.

const APP_LINK_PREFIX = 'zantro-api://invite?token=';
const ROLES = new Set(['admin', 'member', 'viewer']);
const EMAIL_RE = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const JSON_HEADERS = { 'Content-Type': 'application/json; charset=utf-8', 'Cache-Control': 'no-store' };

export function escapeHtml(value) {
  return String(value).replace(/[&<>"'`]/g, (c) => ({
    '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;', '`': '&#96;',
  })[c]);
}

function json(status, body) {
  return new Response(JSON.stringify(body), { status, headers: JSON_HEADERS });
}

function env(name) {
  const v = Deno.env.get(name);
  return typeof v === 'string' ? v.trim() : '';
}

function tokenOf(link) {
  try {
    const token = new URL(link).searchParams.get('token');
    return token && token.trim() !== '' ? token.trim() : null;
  } catch {
    return null;
  }
}

// Only links that open this app's own invitation flow may be mailed: the function is no open mail relay. The
// body's workspace name, inviter and role are the app's view of the invitation; the mail uses the database's.
export function validateInvite(body, serviceUrl) {
  if (!body || typeof body !== 'object' || Array.isArray(body)) return { error: 'Request body must be a JSON object' };
  const to = typeof body.to === 'string' ? body.to.trim() : '';
  if (!EMAIL_RE.test(to) || to.length > 320) return { error: 'A valid "to" email address is required' };
  const inviteUrl = typeof body.inviteUrl === 'string' ? body.inviteUrl.trim() : '';
  const token = inviteUrl.startsWith(APP_LINK_PREFIX) ? tokenOf(inviteUrl) : null;
  if (!token || inviteUrl.length > 1024) {
    return { error: 'inviteUrl must be a zantro-api://invite link' };
  }
  let inviteWebUrl = null;
  if (body.inviteWebUrl !== undefined && body.inviteWebUrl !== null && body.inviteWebUrl !== '') {
    let parsed = null;
    try {
      parsed = new URL(String(body.inviteWebUrl));
    } catch {
      parsed = null;
    }
    const base = serviceUrl ? serviceUrl.replace(/\/+$/, '') : '';
    const ok = parsed && (parsed.protocol === 'https:' || parsed.protocol === 'http:')
      && parsed.pathname.endsWith('/functions/v1/invite-open') && tokenOf(parsed.toString()) === token
      && (!base || String(body.inviteWebUrl).startsWith(`${base}/functions/v1/invite-open?`));
    if (!ok) return { error: 'inviteWebUrl must be this project\'s invite-open link for the same invitation' };
    inviteWebUrl = parsed.toString();
  }
  return { invite: { to, token, inviteUrl, inviteWebUrl } };
}

// The invitation as the database knows it, asked with the caller's own token; null when it may not be mailed.
async function invitationForMail(req, serviceUrl, anonKey, token) {
  const auth = req.headers.get('Authorization') || '';
  try {
    const r = await fetch(`${serviceUrl.replace(/\/+$/, '')}/rest/v1/rpc/workspace_invitation_mail`, {
      method: 'POST',
      headers: { Authorization: auth, apikey: anonKey, 'Content-Type': 'application/json' },
      body: JSON.stringify({ invite_token: token }),
    });
    if (!r.ok) return null;
    const row = await r.json();
    return row && typeof row.email === 'string' && typeof row.workspace_name === 'string' ? row : null;
  } catch (e) {
    console.error('[invite-email] invitation lookup failed', e && e.message);
    return null;
  }
}

export function renderInviteEmail(invite) {
  const who = invite.inviterEmail ? escapeHtml(invite.inviterEmail) : 'A teammate';
  const ws = escapeHtml(invite.workspaceName);
  const role = escapeHtml(invite.role);
  const primary = invite.inviteWebUrl || invite.inviteUrl;
  const subject = `Join “${invite.workspaceName}” on Vexlo`;
  const html = `<!doctype html><html><body style="font-family: system-ui, sans-serif; color: #1b1e25;">
<p>${who} invited you to the team workspace <strong>${ws}</strong> on Vexlo as <strong>${role}</strong>.</p>
<p><a href="${escapeHtml(primary)}" style="display:inline-block;padding:10px 16px;background:#5b8cff;color:#fff;border-radius:6px;text-decoration:none;">Accept invitation</a></p>
<p>Sign in with this email address (${escapeHtml(invite.to)}) to join. If the button does not open Vexlo, paste this link into the app:</p>
<p><code>${escapeHtml(invite.inviteUrl)}</code></p>
<p style="color:#6b7280;font-size:12px;">If you did not expect this invitation you can ignore this email.</p>
</body></html>`;
  const text = `${invite.inviterEmail || 'A teammate'} invited you to the team workspace "${invite.workspaceName}" on Vexlo as ${invite.role}.\n\n`
    + `Accept: ${primary}\nApp link: ${invite.inviteUrl}\n\nSign in with ${invite.to} to join.`;
  return { subject, html, text };
}

async function callerIsSignedIn(req, serviceUrl, anonKey) {
  const auth = req.headers.get('Authorization') || '';
  if (!/^Bearer\s+\S+/i.test(auth) || !serviceUrl) return false;
  try {
    const r = await fetch(`${serviceUrl.replace(/\/+$/, '')}/auth/v1/user`, {
      headers: { Authorization: auth, apikey: anonKey || auth.replace(/^Bearer\s+/i, '') },
    });
    if (!r.ok) return false;
    const user = await r.json();
    return Boolean(user && user.id);
  } catch {
    return false;
  }
}

function providerError(status, body) {
  const name = body && typeof body.name === 'string' ? body.name.replace(/_/g, ' ') : '';
  const message = body && typeof body.message === 'string' ? body.message : '';
  return `Resend rejected the email (${status}${name ? ` ${name}` : ''})${message ? `: ${message}` : ''}`;
}

export async function handleRequest(req) {
  if (req.method === 'OPTIONS') {
    return new Response(null, { status: 204, headers: {
      'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Methods': 'POST, OPTIONS',
      'Access-Control-Allow-Headers': 'authorization, x-client-info, apikey, content-type' } });
  }
  if (req.method !== 'POST') return json(405, { error: 'Method not allowed' });

  const serviceUrl = env('SUPABASE_URL');
  if (!(await callerIsSignedIn(req, serviceUrl, env('SUPABASE_ANON_KEY')))) {
    return json(401, { error: 'Not authenticated' });
  }
  let body;
  try {
    body = await req.json();
  } catch {
    return json(400, { error: 'Request body must be JSON' });
  }
  const { invite: request, error } = validateInvite(body, serviceUrl);
  if (error) return json(400, { error });

  const known = await invitationForMail(req, serviceUrl, env('SUPABASE_ANON_KEY'), request.token);
  if (!known || known.email.toLowerCase() !== request.to.toLowerCase()) {
    return json(403, { error: 'This invitation cannot be e-mailed from your account' });
  }
  const invite = {
    to: known.email,
    workspaceName: known.workspace_name,
    inviteUrl: request.inviteUrl,
    inviteWebUrl: request.inviteWebUrl,
    role: ROLES.has(known.role) ? known.role : 'member',
    inviterEmail: typeof known.inviter_email === 'string' && EMAIL_RE.test(known.inviter_email) ? known.inviter_email : null,
  };

  const apiKey = env('RESEND_API_KEY');
  const from = env('INVITE_FROM_EMAIL');
  if (!apiKey || !from) {
    return json(200, { sent: false, skipped: true, reason: 'resend_not_configured' });
  }

  const mail = renderInviteEmail(invite);
  let response;
  try {
    response = await fetch(env('RESEND_API_URL') || 'https://api.resend.com/emails', {
      method: 'POST',
      headers: { Authorization: `Bearer ${apiKey}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({
        from, to: [invite.to], subject: mail.subject, html: mail.html, text: mail.text,
        ...(invite.inviterEmail ? { reply_to: invite.inviterEmail } : {}),
      }),
    });
  } catch (e) {
    console.error('[invite-email] resend unreachable', e && e.message);
    return json(502, { error: 'Could not reach the email provider Resend. Try again later.' });
  }
  let answer = null;
  try {
    answer = await response.json();
  } catch {
    answer = null;
  }
  if (!response.ok) {
    const detail = providerError(response.status, answer);
    console.error('[invite-email]', detail);
    return json(502, { error: detail });
  }
  return json(200, { sent: true, id: answer && answer.id ? answer.id : null });
}

Deno.serve(handleRequest);
