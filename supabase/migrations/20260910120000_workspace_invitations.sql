-- Invitations to shared workspaces: by e-mail or as a shareable link, each with a role and an expiring token.
-- Only a SHA-256 hash of each token is stored; the token itself is handed out once, when it is made.

create table public.workspace_invitations (
  id uuid primary key default gen_random_uuid(),
  workspace_id uuid not null references public.workspaces (id) on delete cascade,
  email text,
  role text not null check (role in ('admin', 'member', 'viewer')),
  token_hash text not null unique,
  invited_by uuid references auth.users (id) on delete set null,
  created_at timestamptz not null default now(),
  expires_at timestamptz not null,
  accepted_at timestamptz,
  accepted_by uuid references auth.users (id) on delete set null,
  revoked_at timestamptz
);
create index workspace_invitations_workspace_idx on public.workspace_invitations (workspace_id);

alter table public.workspace_invitations enable row level security;
-- Managers see their workspace's invitations (also what the change feed checks); writes go through procedures.
create policy workspace_invitations_read on public.workspace_invitations for select to authenticated
  using (public.is_workspace_manager(workspace_id));

create function public.invitation_token_hash(token text) returns text
language sql immutable set search_path = '' as $$
  select encode(extensions.digest(convert_to(btrim(token), 'UTF8'), 'sha256'), 'hex')
$$;

create function public.new_invitation_token() returns text
language sql volatile set search_path = '' as $$
  select translate(encode(extensions.gen_random_bytes(32), 'base64'), '+/=', '-_')
$$;

create function public.create_workspace_invitation(ws_id uuid, member_role text, member_email text default null)
returns jsonb
language plpgsql security definer set search_path = '' as $$
declare
  uid uuid := public.require_user();
  ws public.workspaces;
  wanted_email text := nullif(lower(btrim(coalesce(member_email, ''))), '');
  caller_email text;
  token text := public.new_invitation_token();
  inv public.workspace_invitations;
begin
  select * into ws from public.workspaces where id = ws_id;
  if not found or not public.is_workspace_manager(ws_id) then
    raise exception 'not allowed: only owners and admins can invite people' using errcode = '42501';
  end if;
  if ws.is_personal then
    raise exception 'not allowed: personal workspaces cannot be shared' using errcode = '42501';
  end if;
  if member_role is null or lower(member_role) not in ('admin', 'member', 'viewer') then
    raise exception 'invalid role: %', coalesce(member_role, 'null');
  end if;
  if wanted_email is not null then
    if wanted_email !~ '^[^@\s]+@[^@\s]+\.[^@\s]+$' then
      raise exception 'invalid email address';
    end if;
    select lower(u.email) into caller_email from auth.users u where u.id = uid;
    if caller_email = wanted_email then
      raise exception 'cannot invite yourself';
    end if;
    if exists (select 1 from public.workspace_members m join auth.users u on u.id = m.user_id
                where m.workspace_id = ws_id and lower(u.email) = wanted_email) then
      raise exception 'already a member';
    end if;
    if exists (select 1 from public.workspace_invitations i
                where i.workspace_id = ws_id and lower(i.email) = wanted_email
                  and i.accepted_at is null and i.revoked_at is null and i.expires_at > now()) then
      raise exception 'already pending';
    end if;
  end if;

  insert into public.workspace_invitations (workspace_id, email, role, token_hash, invited_by, expires_at)
  values (ws_id, wanted_email, lower(member_role), public.invitation_token_hash(token), uid, now() + interval '7 days')
  returning * into inv;

  return jsonb_build_object(
    'invitation_id', inv.id, 'invite_token', token, 'workspace_id', ws.id, 'workspace_name', ws.name,
    'email', inv.email, 'role', inv.role, 'expires_at', inv.expires_at);
end $$;

create function public.list_workspace_invitations(ws_id uuid)
returns table (id uuid, email text, role text, created_at timestamptz, expires_at timestamptz, invited_by_email text)
language plpgsql stable security definer set search_path = '' as $$
begin
  perform public.require_user();
  if not public.is_workspace_manager(ws_id) then
    raise exception 'not allowed' using errcode = '42501';
  end if;
  return query
    select i.id, i.email, i.role, i.created_at, i.expires_at, u.email::text
      from public.workspace_invitations i
      left join auth.users u on u.id = i.invited_by
     where i.workspace_id = ws_id and i.accepted_at is null and i.revoked_at is null
     order by i.created_at desc, i.id;
end $$;

create function public.revoke_workspace_invitation(invitation_id uuid) returns void
language plpgsql security definer set search_path = '' as $$
declare
  inv public.workspace_invitations;
begin
  perform public.require_user();
  select * into inv from public.workspace_invitations i where i.id = invitation_id;
  if not found or not public.is_workspace_manager(inv.workspace_id) then
    raise exception 'not allowed' using errcode = '42501';
  end if;
  update public.workspace_invitations set revoked_at = coalesce(revoked_at, now()) where id = inv.id;
end $$;

-- A fresh token replaces the old one (the old link stops working) and restarts the expiry.
create function public.refresh_workspace_invitation_token(invitation_id uuid) returns jsonb
language plpgsql security definer set search_path = '' as $$
declare
  inv public.workspace_invitations;
  token text := public.new_invitation_token();
begin
  perform public.require_user();
  select * into inv from public.workspace_invitations i where i.id = invitation_id;
  if not found or not public.is_workspace_manager(inv.workspace_id) then
    raise exception 'not allowed' using errcode = '42501';
  end if;
  if inv.accepted_at is not null or inv.revoked_at is not null then
    raise exception 'Invitation is no longer pending';
  end if;
  update public.workspace_invitations
     set token_hash = public.invitation_token_hash(token), expires_at = now() + interval '7 days'
   where id = inv.id
  returning * into inv;
  return jsonb_build_object('invite_token', token, 'expires_at', inv.expires_at);
end $$;

-- Accepting is idempotent for the account that accepted (deep links may arrive twice); an e-mail invitation
-- only admits the invited address.
create function public.accept_workspace_invitation(invite_token text) returns jsonb
language plpgsql security definer set search_path = '' as $$
declare
  uid uuid := public.require_user();
  inv public.workspace_invitations;
  ws public.workspaces;
  caller_email text;
  existing_role text;
begin
  if invite_token is null or btrim(invite_token) = '' then
    raise exception 'Invitation not found';
  end if;
  select * into inv from public.workspace_invitations i
   where i.token_hash = public.invitation_token_hash(invite_token)
   for update;
  if not found or inv.revoked_at is not null then
    raise exception 'Invitation not found or revoked';
  end if;
  select * into ws from public.workspaces w where w.id = inv.workspace_id;

  if inv.accepted_at is not null then
    if inv.accepted_by = uid then
      return jsonb_build_object('workspace_id', ws.id, 'workspace_name', ws.name,
                                'role', coalesce(public.workspace_role(ws.id), inv.role));
    end if;
    raise exception 'Invitation has already been used';
  end if;
  if inv.expires_at <= now() then
    raise exception 'Invitation has expired. Ask for a new invite link.';
  end if;
  if inv.email is not null then
    select lower(u.email) into caller_email from auth.users u where u.id = uid;
    if caller_email is distinct from lower(inv.email) then
      raise exception 'Sign in with % to accept this invitation.', inv.email;
    end if;
  end if;

  select m.role into existing_role from public.workspace_members m where m.workspace_id = ws.id and m.user_id = uid;
  if existing_role is null then
    insert into public.workspace_members (workspace_id, user_id, role) values (ws.id, uid, inv.role);
  end if;
  update public.workspace_invitations set accepted_at = now(), accepted_by = uid where id = inv.id;
  return jsonb_build_object('workspace_id', ws.id, 'workspace_name', ws.name,
                            'role', coalesce(existing_role, inv.role));
end $$;
