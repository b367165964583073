-- Hardening against members and outsiders who hold a valid account: rows keep their workspace, children stay
-- in their parent's workspace, invitations, installations and policy helpers only do what the app needs.

-- Content rows never change workspace on update ---------------------------------------------------------------
-- Only the workspace procedures move rows between workspaces; an editor of a team who also edits a workspace of
-- their own could otherwise carry the team's rows away (and soft-delete them there).
create or replace function public.stamp_content_row() returns trigger
language plpgsql set search_path = '' as $$
begin
  if tg_op = 'INSERT' then
    new.updated_at := clock_timestamp();
    new.created_by := coalesce(auth.uid(), new.created_by);
  else
    new.updated_at := greatest(clock_timestamp(), old.updated_at + interval '1 microsecond');
    new.created_by := old.created_by;
    new.created_at := old.created_at;
    new.workspace_id := old.workspace_id;
  end if;
  new.updated_by := coalesce(auth.uid(), new.updated_by);
  return new;
end $$;

-- An environment's owner may file it elsewhere; a teammate editing a shared environment may not take it out of
-- the team.
create or replace function public.keep_environment_owner() returns trigger
language plpgsql set search_path = '' as $$
begin
  if old.user_id is distinct from auth.uid() then
    new.workspace_id := old.workspace_id;
  end if;
  new.user_id := old.user_id;
  return new;
end $$;

-- Children stay in their parent's workspace --------------------------------------------------------------------
-- Foreign keys are checked without row-level security, so a folder or request could otherwise hang under a
-- collection or folder of a workspace its writer cannot even read. A parent of another workspace is answered
-- exactly like a parent that does not exist, so the answer does not reveal which ids exist elsewhere.
create function public.check_content_parents() returns trigger
language plpgsql security definer set search_path = '' as $$
declare
  is_insert boolean := tg_op = 'INSERT';
  parent_table text;
  parent_column text;
  parent_id text;
  found_it boolean;
begin
  for parent_table, parent_column, parent_id in
    select * from (values
      ('collections', 'collection_id', new.collection_id),
      ('folders', case tg_table_name when 'folders' then 'parent_folder_id' else 'folder_id' end,
       case tg_table_name when 'folders' then to_jsonb(new) ->> 'parent_folder_id' else to_jsonb(new) ->> 'folder_id' end)) p
  loop
    continue when parent_id is null;
    continue when not is_insert and parent_id is not distinct from (to_jsonb(old) ->> parent_column);
    if parent_table = 'collections' then
      select exists (select 1 from public.collections c where c.id = parent_id and c.workspace_id = new.workspace_id)
        into found_it;
    else
      select exists (select 1 from public.folders f where f.id = parent_id and f.workspace_id = new.workspace_id)
        into found_it;
    end if;
    if not found_it then
      raise exception 'insert or update on table "%" violates foreign key constraint "%"',
        tg_table_name, tg_table_name || '_' || parent_column || '_fkey'
        using errcode = '23503', detail = format('Key is not present in table "%s".', parent_table);
    end if;
  end loop;
  return new;
end $$;

-- Named to run after the stamping trigger (triggers fire in name order), which pins workspace_id first.
create trigger folders_tree_check before insert or update on public.folders
  for each row execute function public.check_content_parents();
create trigger requests_tree_check before insert or update on public.requests
  for each row execute function public.check_content_parents();

-- Accepting invitations ------------------------------------------------------------------------------------------
-- Opening a used link again succeeds only while its account is still a member (deep links may arrive twice); a
-- removed member's old link is as invalid as anybody else's used link, rather than a success that adds nobody.
-- A member opening a link-only invitation keeps their role and leaves the link for the person it was made for.
create or replace function public.accept_workspace_invitation(invite_token text) returns jsonb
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
  select m.role into existing_role from public.workspace_members m where m.workspace_id = ws.id and m.user_id = uid;

  if inv.accepted_at is not null then
    if inv.accepted_by = uid and existing_role is not null then
      return jsonb_build_object('workspace_id', ws.id, 'workspace_name', ws.name, 'role', existing_role);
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

  if existing_role is not null then
    if inv.email is not null then
      update public.workspace_invitations set accepted_at = now(), accepted_by = uid where id = inv.id;
    end if;
    return jsonb_build_object('workspace_id', ws.id, 'workspace_name', ws.name, 'role', existing_role);
  end if;
  insert into public.workspace_members (workspace_id, user_id, role) values (ws.id, uid, inv.role);
  update public.workspace_invitations set accepted_at = now(), accepted_by = uid where id = inv.id;
  return jsonb_build_object('workspace_id', ws.id, 'workspace_name', ws.name, 'role', inv.role);
end $$;

-- What the invitation e-mail may say -----------------------------------------------------------------------------
-- The send-workspace-invite function calls this with the caller's own token: it answers only for a pending
-- e-mail invitation that the caller created in a workspace they still manage, and gives the recipient, role,
-- workspace name and inviter address from the database, so the function never mails what a request body claims.
create function public.workspace_invitation_mail(invite_token text) returns jsonb
language plpgsql stable security definer set search_path = '' as $$
declare
  uid uuid := public.require_user();
  inv public.workspace_invitations;
  ws public.workspaces;
  inviter text;
begin
  select * into inv from public.workspace_invitations i
   where i.token_hash = public.invitation_token_hash(coalesce(invite_token, ''));
  select * into ws from public.workspaces w where w.id = inv.workspace_id;
  if inv.id is null or inv.invited_by is distinct from uid or inv.email is null or inv.accepted_at is not null
     or inv.revoked_at is not null or inv.expires_at <= now() or coalesce(ws.is_personal, true)
     or not public.is_workspace_manager(inv.workspace_id) then
    raise exception 'not allowed: no pending e-mail invitation of yours for this link' using errcode = '42501';
  end if;
  select u.email::text into inviter from auth.users u where u.id = uid;
  return jsonb_build_object('email', inv.email, 'role', inv.role, 'workspace_name', ws.name, 'inviter_email', inviter);
end $$;

-- Installations --------------------------------------------------------------------------------------------------
-- Linking claims only an installation that nobody else holds, and a registration by anybody but the linked
-- account (an anonymous call included) leaves a linked row as it is.
create or replace function public.register_app_installation(
  installation_id uuid, app_version text default null, platform text default null,
  arch text default null, os_version text default null) returns void
language plpgsql security definer set search_path = '' as $$
begin
  if installation_id is null then
    raise exception 'installation_id is required';
  end if;
  insert into public.app_installations as a (installation_id, app_version, platform, arch, os_version)
  values (installation_id, left(app_version, 64), left(platform, 32), left(arch, 64), left(os_version, 128))
  on conflict on constraint app_installations_pkey do update
    set app_version = excluded.app_version, platform = excluded.platform, arch = excluded.arch,
        os_version = excluded.os_version, last_seen_at = now()
    where a.user_id is null or a.user_id = auth.uid();
end $$;

create or replace function public.link_app_installation_to_user(
  installation_id uuid, email_snapshot text default null, display_name_snapshot text default null) returns void
language plpgsql security definer set search_path = '' as $$
declare
  uid uuid := public.require_user();
begin
  insert into public.app_installations as a
    (installation_id, user_id, email_snapshot, display_name_snapshot, is_guest, linked_at)
  values (installation_id, uid, left(email_snapshot, 320), left(display_name_snapshot, 200), false, now())
  on conflict on constraint app_installations_pkey do update
    set user_id = uid, email_snapshot = excluded.email_snapshot,
        display_name_snapshot = excluded.display_name_snapshot, is_guest = false,
        linked_at = now(), last_seen_at = now()
    where a.user_id is null or a.user_id = uid;
  if not found then
    raise exception 'not allowed: this installation is linked to another account' using errcode = '42501';
  end if;
end $$;

-- Policy helpers are no remote procedures ------------------------------------------------------------------------
-- Row-level security calls its helpers with the caller's own rights, so authenticated must be able to execute
-- them, but the API schema must not offer them: answered remotely they tell, for instance, whether a workspace id
-- exists. The helpers move to the schema "authz", which the API does not expose and nobody may look into (the
-- policies keep referring to the same functions); same-named wrappers stay in public for the procedures.
create schema authz;
revoke all on schema authz from public;

alter function public.workspace_role(uuid) set schema authz;
alter function public.is_workspace_member(uuid) set schema authz;
alter function public.can_edit_workspace(uuid) set schema authz;
alter function public.is_workspace_manager(uuid) set schema authz;
alter function public.shares_workspace_with(uuid) set schema authz;
alter function public.may_attach_environment(uuid) set schema authz;
revoke execute on all functions in schema authz from public, anon;
grant execute on all functions in schema authz to authenticated;

create function public.workspace_role(ws uuid) returns text
language sql stable set search_path = '' as $$ select authz.workspace_role(ws) $$;
create function public.is_workspace_member(ws uuid) returns boolean
language sql stable set search_path = '' as $$ select authz.is_workspace_member(ws) $$;
create function public.can_edit_workspace(ws uuid) returns boolean
language sql stable set search_path = '' as $$ select authz.can_edit_workspace(ws) $$;
create function public.is_workspace_manager(ws uuid) returns boolean
language sql stable set search_path = '' as $$ select authz.is_workspace_manager(ws) $$;
create function public.shares_workspace_with(other uuid) returns boolean
language sql stable set search_path = '' as $$ select authz.shares_workspace_with(other) $$;
create function public.may_attach_environment(ws uuid) returns boolean
language sql stable set search_path = '' as $$ select authz.may_attach_environment(ws) $$;

-- Everything in public that is not a procedure of the app's interface (or of the invitation e-mail function):
-- helpers, triggers' functions and the wrappers above.
do $$
declare
  f regprocedure;
begin
  for f in
    select p.oid::regprocedure from pg_catalog.pg_proc p
     where p.pronamespace = 'public'::regnamespace
       and p.proname not in (
         'create_shared_workspace', 'delete_shared_workspace', 'list_workspace_members', 'set_workspace_member_role',
         'remove_workspace_member', 'create_workspace_invitation', 'list_workspace_invitations',
         'revoke_workspace_invitation', 'refresh_workspace_invitation_token', 'accept_workspace_invitation',
         'workspace_invitation_mail', 'list_workspace_secrets', 'reveal_workspace_secret', 'upsert_workspace_secret',
         'delete_workspace_secret', 'grant_workspace_secret_access', 'revoke_workspace_secret_access',
         'list_workspace_secret_access', 'register_app_installation', 'link_app_installation_to_user',
         'mark_app_installation_guest')
  loop
    execute format('revoke execute on function %s from public, anon, authenticated', f);
  end loop;
end $$;

notify pgrst, 'reload schema';

-- Invitation token hashes stay on the server ---------------------------------------------------------------------
-- Managers see their workspace's invitations through the change feed; the feed (like the tables) only carries the
-- columns a role may select, and the token's hash is not one of them.
revoke select on public.workspace_invitations from anon, authenticated;
grant select (id, workspace_id, email, role, invited_by, created_at, expires_at, accepted_at, accepted_by, revoked_at)
  on public.workspace_invitations to authenticated;

-- Deletions on the change feed -----------------------------------------------------------------------------------
-- The hosted change feed does not apply read policies to deletions; it sends the deleted row's key to every
-- matching subscriber whose role may select the key. The public key's role reads none of these tables anyway,
-- so it loses the privilege and gets no team's removals.
revoke select on public.workspace_members, public.workspace_secrets, public.workspace_secret_access from anon;
