-- Core schema: profiles, workspaces and memberships, synced collections/folders/requests and per-user data,
-- with the sign-up trigger that creates each account's profile and "Personal" workspace, and row-level security.

create extension if not exists pgcrypto with schema extensions;

-- Profiles -------------------------------------------------------------------------------------------------------

create table public.profiles (
  id uuid primary key references auth.users (id) on delete cascade,
  email text,
  display_name text,
  avatar_url text,
  created_at timestamptz not null default now(),
  updated_at timestamptz not null default now()
);

-- Workspaces and memberships -------------------------------------------------------------------------------------

create table public.workspaces (
  id uuid primary key default gen_random_uuid(),
  name text not null check (length(btrim(name)) > 0),
  is_personal boolean not null default false,
  created_by uuid references auth.users (id) on delete cascade,
  created_at timestamptz not null default now(),
  updated_at timestamptz not null default now()
);
create unique index workspaces_one_personal_per_user on public.workspaces (created_by) where is_personal;

create table public.workspace_members (
  workspace_id uuid not null references public.workspaces (id) on delete cascade,
  user_id uuid not null references public.profiles (id) on delete cascade,
  role text not null default 'member' check (role in ('owner', 'admin', 'member', 'viewer')),
  created_at timestamptz not null default now(),
  primary key (workspace_id, user_id)
);
create index workspace_members_user_idx on public.workspace_members (user_id);

-- Role helpers. Security definer so policies can consult memberships without recursing into their own policy.
create function public.workspace_role(ws uuid) returns text
language sql stable security definer set search_path = '' as $$
  select m.role from public.workspace_members m where m.workspace_id = ws and m.user_id = auth.uid()
$$;

create function public.is_workspace_member(ws uuid) returns boolean
language sql stable security definer set search_path = '' as $$
  select exists (select 1 from public.workspace_members m where m.workspace_id = ws and m.user_id = auth.uid())
$$;

create function public.can_edit_workspace(ws uuid) returns boolean
language sql stable security definer set search_path = '' as $$
  select coalesce(public.workspace_role(ws) in ('owner', 'admin', 'member'), false)
$$;

create function public.is_workspace_manager(ws uuid) returns boolean
language sql stable security definer set search_path = '' as $$
  select coalesce(public.workspace_role(ws) in ('owner', 'admin'), false)
$$;

create function public.shares_workspace_with(other uuid) returns boolean
language sql stable security definer set search_path = '' as $$
  select exists (
    select 1 from public.workspace_members mine
    join public.workspace_members theirs on theirs.workspace_id = mine.workspace_id
    where mine.user_id = auth.uid() and theirs.user_id = other)
$$;

-- Workspace content ----------------------------------------------------------------------------------------------
-- Ids of synced records are made by the desktop client (random UUID text), hence text keys.

create table public.collections (
  id text primary key check (length(btrim(id)) > 0),
  workspace_id uuid not null references public.workspaces (id) on delete cascade,
  name text not null default '',
  description text not null default '',
  auth jsonb not null default '{"type":"none"}'::jsonb,
  variables jsonb not null default '[]'::jsonb,
  sort_order double precision not null default 0,
  created_by uuid,
  updated_by uuid,
  created_at timestamptz not null default now(),
  updated_at timestamptz not null default now(),
  deleted_at timestamptz
);
create index collections_workspace_idx on public.collections (workspace_id);

create table public.folders (
  id text primary key check (length(btrim(id)) > 0),
  workspace_id uuid not null references public.workspaces (id) on delete cascade,
  collection_id text not null references public.collections (id) on delete cascade,
  parent_folder_id text references public.folders (id) on delete cascade,
  name text not null default '',
  sort_order double precision not null default 0,
  created_by uuid,
  updated_by uuid,
  created_at timestamptz not null default now(),
  updated_at timestamptz not null default now(),
  deleted_at timestamptz
);
create index folders_workspace_idx on public.folders (workspace_id);
create index folders_collection_idx on public.folders (collection_id);

create table public.requests (
  id text primary key check (length(btrim(id)) > 0),
  workspace_id uuid not null references public.workspaces (id) on delete cascade,
  collection_id text not null references public.collections (id) on delete cascade,
  folder_id text references public.folders (id) on delete cascade,
  name text not null default '',
  method text not null default 'GET',
  url text not null default '',
  headers jsonb not null default '[]'::jsonb,
  query_params jsonb not null default '[]'::jsonb,
  body jsonb not null default '{"mode":"none","rawLanguage":"json"}'::jsonb,
  auth jsonb not null default '{"type":"inherit"}'::jsonb,
  settings jsonb not null default '{"followRedirects":true,"timeoutMs":30000,"verifyTls":true}'::jsonb,
  sort_order double precision not null default 0,
  created_by uuid,
  updated_by uuid,
  created_at timestamptz not null default now(),
  updated_at timestamptz not null default now(),
  deleted_at timestamptz
);
create index requests_workspace_idx on public.requests (workspace_id);
create index requests_collection_idx on public.requests (collection_id);

-- Every accepted write gets an updated_at strictly later than the row's previous one (the sync engine's
-- newer-copy rule depends on it), and the writer is recorded from the token, not from the payload.
create function public.stamp_content_row() returns trigger
language plpgsql set search_path = '' as $$
begin
  if tg_op = 'INSERT' then
    new.updated_at := clock_timestamp();
    new.created_by := coalesce(auth.uid(), new.created_by);
  else
    new.updated_at := greatest(clock_timestamp(), old.updated_at + interval '1 microsecond');
    new.created_by := old.created_by;
    new.created_at := old.created_at;
  end if;
  new.updated_by := coalesce(auth.uid(), new.updated_by);
  return new;
end $$;

create trigger collections_stamp before insert or update on public.collections
  for each row execute function public.stamp_content_row();
create trigger folders_stamp before insert or update on public.folders
  for each row execute function public.stamp_content_row();
create trigger requests_stamp before insert or update on public.requests
  for each row execute function public.stamp_content_row();

-- Per-user data ---------------------------------------------------------------------------------------------------

create table public.user_environments (
  id text primary key check (length(btrim(id)) > 0),
  user_id uuid not null references auth.users (id) on delete cascade,
  collection_id text,
  workspace_id uuid,
  name text not null default '',
  variables jsonb not null default '[]'::jsonb,
  is_active boolean not null default false,
  created_at timestamptz not null default now(),
  updated_at timestamptz not null default now(),
  deleted_at timestamptz
);
create index user_environments_user_idx on public.user_environments (user_id);
create index user_environments_workspace_idx on public.user_environments (workspace_id);

create table public.user_globals (
  user_id uuid primary key references auth.users (id) on delete cascade,
  variables jsonb not null default '[]'::jsonb,
  updated_at timestamptz not null default now()
);

create table public.user_history (
  id text primary key check (length(btrim(id)) > 0),
  user_id uuid not null references auth.users (id) on delete cascade,
  method text not null default 'GET',
  url text not null default '',
  request_json jsonb,
  response_json jsonb,
  created_at timestamptz not null default now()
);
create index user_history_user_created_idx on public.user_history (user_id, created_at desc);

-- An environment keeps its owner: teammates may edit a shared environment but never take it over.
create function public.keep_environment_owner() returns trigger
language plpgsql set search_path = '' as $$
begin
  new.user_id := old.user_id;
  return new;
end $$;
create trigger user_environments_keep_owner before update on public.user_environments
  for each row execute function public.keep_environment_owner();

-- Workspace metadata: the personal flag and creator never change; updated_at tracks renames.
create function public.guard_workspace_update() returns trigger
language plpgsql set search_path = '' as $$
begin
  new.is_personal := old.is_personal;
  new.created_by := old.created_by;
  new.created_at := old.created_at;
  new.updated_at := greatest(clock_timestamp(), old.updated_at + interval '1 microsecond');
  return new;
end $$;
create trigger workspaces_guard before update on public.workspaces
  for each row execute function public.guard_workspace_update();

-- Sign-up: profile, "Personal" workspace and owner membership ------------------------------------------------------

create function public.display_name_for(meta jsonb, mail text) returns text
language sql immutable set search_path = '' as $$
  select coalesce(
    nullif(btrim(meta ->> 'full_name'), ''),
    nullif(btrim(meta ->> 'name'), ''),
    nullif(btrim(case when position('@' in coalesce(mail, '')) > 1 then split_part(mail, '@', 1) else mail end), ''),
    'User')
$$;

create function public.handle_new_user() returns trigger
language plpgsql security definer set search_path = '' as $$
declare
  personal_id uuid;
begin
  insert into public.profiles (id, email, display_name, avatar_url)
  values (new.id, new.email, public.display_name_for(new.raw_user_meta_data, new.email),
          case when jsonb_typeof(new.raw_user_meta_data -> 'avatar_url') = 'string'
               then new.raw_user_meta_data ->> 'avatar_url' end)
  on conflict (id) do nothing;

  insert into public.workspaces (name, is_personal, created_by)
  values ('Personal', true, new.id)
  returning id into personal_id;

  insert into public.workspace_members (workspace_id, user_id, role)
  values (personal_id, new.id, 'owner');
  return new;
end $$;

create trigger on_auth_user_created after insert on auth.users
  for each row execute function public.handle_new_user();

create function public.handle_user_updated() returns trigger
language plpgsql security definer set search_path = '' as $$
begin
  update public.profiles
     set email = new.email,
         display_name = public.display_name_for(new.raw_user_meta_data, new.email),
         avatar_url = case when jsonb_typeof(new.raw_user_meta_data -> 'avatar_url') = 'string'
                           then new.raw_user_meta_data ->> 'avatar_url' end,
         updated_at = now()
   where id = new.id;
  return new;
end $$;

create trigger on_auth_user_updated after update of email, raw_user_meta_data on auth.users
  for each row execute function public.handle_user_updated();

-- Row-level security ------------------------------------------------------------------------------------------------

alter table public.profiles enable row level security;
alter table public.workspaces enable row level security;
alter table public.workspace_members enable row level security;
alter table public.collections enable row level security;
alter table public.folders enable row level security;
alter table public.requests enable row level security;
alter table public.user_environments enable row level security;
alter table public.user_globals enable row level security;
alter table public.user_history enable row level security;

create policy profiles_read on public.profiles for select to authenticated
  using (id = (select auth.uid()) or public.shares_workspace_with(id));
create policy profiles_update_own on public.profiles for update to authenticated
  using (id = (select auth.uid())) with check (id = (select auth.uid()));
-- The e-mail shown to teammates mirrors the account's address; only the name and avatar are the user's to edit.
revoke insert, update, delete on public.profiles from anon, authenticated;
grant update (display_name, avatar_url) on public.profiles to authenticated;

-- Workspaces are created and deleted through procedures; managers may rename shared ones.
create policy workspaces_read on public.workspaces for select to authenticated
  using (public.is_workspace_member(id));
create policy workspaces_rename on public.workspaces for update to authenticated
  using (not is_personal and public.is_workspace_manager(id))
  with check (not is_personal and public.is_workspace_manager(id));
revoke insert, update, delete on public.workspaces from anon, authenticated;
grant update (name) on public.workspaces to authenticated;
revoke insert, update, delete on public.workspace_members from anon, authenticated;

-- Members see their co-members; changes go through the member procedures.
create policy workspace_members_read on public.workspace_members for select to authenticated
  using (user_id = (select auth.uid()) or public.is_workspace_member(workspace_id));

-- Shared content: every member reads, owners/admins/members write, viewers never write.
create policy collections_read on public.collections for select to authenticated
  using (public.is_workspace_member(workspace_id));
create policy collections_insert on public.collections for insert to authenticated
  with check (public.can_edit_workspace(workspace_id));
create policy collections_update on public.collections for update to authenticated
  using (public.can_edit_workspace(workspace_id)) with check (public.can_edit_workspace(workspace_id));
create policy collections_delete on public.collections for delete to authenticated
  using (public.can_edit_workspace(workspace_id));

create policy folders_read on public.folders for select to authenticated
  using (public.is_workspace_member(workspace_id));
create policy folders_insert on public.folders for insert to authenticated
  with check (public.can_edit_workspace(workspace_id));
create policy folders_update on public.folders for update to authenticated
  using (public.can_edit_workspace(workspace_id)) with check (public.can_edit_workspace(workspace_id));
create policy folders_delete on public.folders for delete to authenticated
  using (public.can_edit_workspace(workspace_id));

create policy requests_read on public.requests for select to authenticated
  using (public.is_workspace_member(workspace_id));
create policy requests_insert on public.requests for insert to authenticated
  with check (public.can_edit_workspace(workspace_id));
create policy requests_update on public.requests for update to authenticated
  using (public.can_edit_workspace(workspace_id)) with check (public.can_edit_workspace(workspace_id));
create policy requests_delete on public.requests for delete to authenticated
  using (public.can_edit_workspace(workspace_id));

-- Environments: the owner always; teammates read those of their workspaces and editors may change them.
-- An environment may only be attached to a workspace its writer can edit (viewers keep theirs local); an id the
-- service does not know yet (a workspace that only exists on the device) is accepted as a plain label.
create function public.may_attach_environment(ws uuid) returns boolean
language sql stable security definer set search_path = '' as $$
  select ws is null
      or not exists (select 1 from public.workspaces w where w.id = ws)
      or public.can_edit_workspace(ws)
$$;

create policy user_environments_read on public.user_environments for select to authenticated
  using (user_id = (select auth.uid()) or (workspace_id is not null and public.is_workspace_member(workspace_id)));
create policy user_environments_insert on public.user_environments for insert to authenticated
  with check (user_id = (select auth.uid()) and public.may_attach_environment(workspace_id));
create policy user_environments_update on public.user_environments for update to authenticated
  using (user_id = (select auth.uid()) or (workspace_id is not null and public.can_edit_workspace(workspace_id)))
  with check ((user_id = (select auth.uid()) or (workspace_id is not null and public.can_edit_workspace(workspace_id)))
              and public.may_attach_environment(workspace_id));
create policy user_environments_delete on public.user_environments for delete to authenticated
  using (user_id = (select auth.uid()));

create policy user_globals_own on public.user_globals for all to authenticated
  using (user_id = (select auth.uid())) with check (user_id = (select auth.uid()));
create policy user_history_own on public.user_history for all to authenticated
  using (user_id = (select auth.uid())) with check (user_id = (select auth.uid()));

-- Workspace procedures -------------------------------------------------------------------------------------------

create function public.require_user() returns uuid
language plpgsql stable set search_path = '' as $$
declare
  uid uuid := auth.uid();
begin
  if uid is null then
    raise exception 'Not authenticated' using errcode = '28000';
  end if;
  return uid;
end $$;

create function public.create_shared_workspace(ws_name text) returns uuid
language plpgsql security definer set search_path = '' as $$
declare
  uid uuid := public.require_user();
  new_id uuid;
begin
  if ws_name is null or btrim(ws_name) = '' then
    raise exception 'Workspace name is required';
  end if;
  insert into public.workspaces (name, is_personal, created_by)
  values (btrim(ws_name), false, uid)
  returning id into new_id;
  insert into public.workspace_members (workspace_id, user_id, role) values (new_id, uid, 'owner');
  return new_id;
end $$;

create function public.delete_shared_workspace(ws_id uuid) returns void
language plpgsql security definer set search_path = '' as $$
declare
  uid uuid := public.require_user();
  target public.workspaces;
begin
  select * into target from public.workspaces where id = ws_id;
  if not found or public.workspace_role(ws_id) is distinct from 'owner' then
    raise exception 'not allowed: only the workspace owner can delete it' using errcode = '42501';
  end if;
  if target.is_personal then
    raise exception 'not allowed: a personal workspace cannot be deleted' using errcode = '42501';
  end if;
  delete from public.workspaces where id = ws_id;
end $$;

create function public.list_workspace_members(ws_id uuid)
returns table (user_id uuid, role text, display_name text, email text)
language plpgsql stable security definer set search_path = '' as $$
begin
  perform public.require_user();
  if not public.is_workspace_member(ws_id) then
    raise exception 'no access' using errcode = '42501';
  end if;
  return query
    select m.user_id, m.role, p.display_name, u.email::text
      from public.workspace_members m
      left join public.profiles p on p.id = m.user_id
      left join auth.users u on u.id = m.user_id
     where m.workspace_id = ws_id
     order by case m.role when 'owner' then 0 when 'admin' then 1 when 'member' then 2 else 3 end,
              lower(coalesce(p.display_name, u.email, '')), m.user_id;
end $$;

create function public.set_workspace_member_role(ws_id uuid, target_user uuid, new_role text) returns void
language plpgsql security definer set search_path = '' as $$
declare
  uid uuid := public.require_user();
  target_role text;
begin
  if not public.is_workspace_manager(ws_id) then
    raise exception 'not allowed' using errcode = '42501';
  end if;
  if new_role is null or new_role not in ('admin', 'member', 'viewer') then
    raise exception 'invalid role: %', coalesce(new_role, 'null');
  end if;
  select m.role into target_role from public.workspace_members m
   where m.workspace_id = ws_id and m.user_id = target_user;
  if not found then
    raise exception 'not a member of this workspace';
  end if;
  if target_role = 'owner' then
    raise exception 'not allowed: the owner''s role cannot be changed' using errcode = '42501';
  end if;
  if target_user = uid then
    raise exception 'not allowed: you cannot change your own role' using errcode = '42501';
  end if;
  update public.workspace_members set role = new_role where workspace_id = ws_id and user_id = target_user;
end $$;

create function public.remove_workspace_member(ws_id uuid, target_user uuid) returns void
language plpgsql security definer set search_path = '' as $$
declare
  uid uuid := public.require_user();
  target_role text;
begin
  if not public.is_workspace_manager(ws_id) then
    raise exception 'not allowed' using errcode = '42501';
  end if;
  if target_user = uid then
    raise exception 'not allowed: you cannot remove yourself' using errcode = '42501';
  end if;
  select m.role into target_role from public.workspace_members m
   where m.workspace_id = ws_id and m.user_id = target_user;
  if not found then
    raise exception 'not a member of this workspace';
  end if;
  if target_role = 'owner' then
    raise exception 'not allowed: the owner cannot be removed' using errcode = '42501';
  end if;
  delete from public.workspace_members where workspace_id = ws_id and user_id = target_user;
end $$;

-- Procedures check the caller themselves; helpers are for policies only.
revoke execute on function public.require_user() from public, anon;
