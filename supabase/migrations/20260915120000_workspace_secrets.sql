-- Shared secrets of team workspaces: names and access grants in public tables, values encrypted with pgcrypto in
-- a private table. The encryption key is a deployment setting stored in private.settings (never in this file):
--   insert into private.settings (name, value) values ('workspace_secrets_key', '<long random text>');

create schema if not exists private;
revoke all on schema private from public, anon, authenticated;

create table private.settings (
  name text primary key,
  value text not null
);
revoke all on private.settings from public, anon, authenticated, service_role;

create table public.workspace_secrets (
  id uuid primary key default gen_random_uuid(),
  workspace_id uuid not null references public.workspaces (id) on delete cascade,
  name text not null check (length(btrim(name)) > 0),
  created_by uuid references auth.users (id) on delete set null,
  updated_by uuid references auth.users (id) on delete set null,
  created_at timestamptz not null default now(),
  updated_at timestamptz not null default now(),
  unique (workspace_id, name)
);

create table private.workspace_secret_values (
  secret_id uuid primary key references public.workspace_secrets (id) on delete cascade,
  ciphertext bytea not null
);
revoke all on private.workspace_secret_values from public, anon, authenticated, service_role;

create table public.workspace_secret_access (
  secret_id uuid not null references public.workspace_secrets (id) on delete cascade,
  user_id uuid not null references public.profiles (id) on delete cascade,
  workspace_id uuid not null references public.workspaces (id) on delete cascade,
  granted_by uuid references auth.users (id) on delete set null,
  granted_at timestamptz not null default now(),
  primary key (secret_id, user_id)
);
create index workspace_secret_access_user_idx on public.workspace_secret_access (user_id);

alter table public.workspace_secrets enable row level security;
alter table public.workspace_secret_access enable row level security;
-- Members see which secrets exist (names only); grants are visible to their holder and to managers.
create policy workspace_secrets_read on public.workspace_secrets for select to authenticated
  using (public.is_workspace_member(workspace_id));
create policy workspace_secret_access_read on public.workspace_secret_access for select to authenticated
  using (user_id = (select auth.uid()) or public.is_workspace_manager(workspace_id));

-- Leaving a workspace ends every secret grant held there.
create function public.drop_secret_grants_of_former_member() returns trigger
language plpgsql security definer set search_path = '' as $$
begin
  delete from public.workspace_secret_access a where a.workspace_id = old.workspace_id and a.user_id = old.user_id;
  return old;
end $$;
create trigger workspace_members_drop_secret_grants after delete on public.workspace_members
  for each row execute function public.drop_secret_grants_of_former_member();

create function private.secrets_key() returns text
language plpgsql stable security definer set search_path = '' as $$
declare
  k text;
begin
  select s.value into k from private.settings s where s.name = 'workspace_secrets_key';
  if k is null or length(k) < 32 then
    raise exception 'Workspace secrets are not configured on this server (missing encryption key)';
  end if;
  return k;
end $$;
revoke all on function private.secrets_key() from public, anon, authenticated, service_role;

create function public.can_read_workspace_secret(target uuid) returns boolean
language sql stable security definer set search_path = '' as $$
  select exists (
    select 1 from public.workspace_secrets s
     where s.id = target
       and (public.is_workspace_manager(s.workspace_id)
            or exists (select 1 from public.workspace_secret_access a
                        where a.secret_id = s.id and a.user_id = auth.uid())))
$$;

create function public.list_workspace_secrets(ws_id uuid)
returns table (id uuid, name text, updated_at timestamptz, can_read boolean, can_manage boolean)
language plpgsql stable security definer set search_path = '' as $$
declare
  manager boolean;
begin
  perform public.require_user();
  if not public.is_workspace_member(ws_id) then
    raise exception 'no access' using errcode = '42501';
  end if;
  manager := public.is_workspace_manager(ws_id);
  return query
    select s.id, s.name, s.updated_at,
           manager or exists (select 1 from public.workspace_secret_access a
                               where a.secret_id = s.id and a.user_id = auth.uid()),
           manager
      from public.workspace_secrets s
     where s.workspace_id = ws_id
     order by lower(s.name), s.id;
end $$;

create function public.reveal_workspace_secret(target_id uuid) returns text
language plpgsql stable security definer set search_path = '' as $$
declare
  cipher bytea;
begin
  perform public.require_user();
  if not public.can_read_workspace_secret(target_id) then
    raise exception 'no access' using errcode = '42501';
  end if;
  select v.ciphertext into cipher from private.workspace_secret_values v where v.secret_id = target_id;
  if cipher is null then
    return null;
  end if;
  return extensions.pgp_sym_decrypt(cipher, private.secrets_key());
end $$;

create function public.upsert_workspace_secret(ws_id uuid, secret_name text, plain_value text, secret_id uuid default null)
returns uuid
language plpgsql security definer set search_path = '' as $$
declare
  uid uuid := public.require_user();
  clean_name text := btrim(coalesce(secret_name, ''));
  target public.workspace_secrets;
  cipher bytea;
begin
  if not public.is_workspace_manager(ws_id) then
    raise exception 'not allowed' using errcode = '42501';
  end if;
  if exists (select 1 from public.workspaces w where w.id = ws_id and w.is_personal) then
    raise exception 'not allowed: personal workspaces have no shared secrets' using errcode = '42501';
  end if;
  if clean_name = '' then
    raise exception 'Secret name is required';
  end if;
  if plain_value is null then
    raise exception 'Secret value is required';
  end if;
  cipher := extensions.pgp_sym_encrypt(plain_value, private.secrets_key(), 'cipher-algo=aes256');

  if secret_id is null then
    if exists (select 1 from public.workspace_secrets s where s.workspace_id = ws_id and s.name = clean_name) then
      raise exception 'A secret named "%" already exists in this workspace', clean_name;
    end if;
    insert into public.workspace_secrets (workspace_id, name, created_by, updated_by)
    values (ws_id, clean_name, uid, uid)
    returning * into target;
    insert into private.workspace_secret_values (secret_id, ciphertext) values (target.id, cipher);
  else
    select * into target from public.workspace_secrets s where s.id = secret_id and s.workspace_id = ws_id for update;
    if not found then
      raise exception 'Secret not found';
    end if;
    if exists (select 1 from public.workspace_secrets s
                where s.workspace_id = ws_id and s.name = clean_name and s.id <> target.id) then
      raise exception 'A secret named "%" already exists in this workspace', clean_name;
    end if;
    update public.workspace_secrets
       set name = clean_name, updated_by = uid,
           updated_at = greatest(clock_timestamp(), target.updated_at + interval '1 microsecond')
     where id = target.id;
    insert into private.workspace_secret_values (secret_id, ciphertext) values (target.id, cipher)
      on conflict on constraint workspace_secret_values_pkey do update set ciphertext = excluded.ciphertext;
  end if;
  return target.id;
end $$;

create function public.delete_workspace_secret(target_id uuid) returns void
language plpgsql security definer set search_path = '' as $$
declare
  ws uuid;
begin
  perform public.require_user();
  select s.workspace_id into ws from public.workspace_secrets s where s.id = target_id;
  if ws is null or not public.is_workspace_manager(ws) then
    raise exception 'not allowed' using errcode = '42501';
  end if;
  delete from public.workspace_secrets where id = target_id;
end $$;

create function public.grant_workspace_secret_access(target_secret_id uuid, target_user_id uuid) returns void
language plpgsql security definer set search_path = '' as $$
declare
  uid uuid := public.require_user();
  ws uuid;
begin
  select s.workspace_id into ws from public.workspace_secrets s where s.id = target_secret_id;
  if ws is null or not public.is_workspace_manager(ws) then
    raise exception 'not allowed' using errcode = '42501';
  end if;
  if not exists (select 1 from public.workspace_members m where m.workspace_id = ws and m.user_id = target_user_id) then
    raise exception 'not a member of this workspace';
  end if;
  insert into public.workspace_secret_access (secret_id, user_id, workspace_id, granted_by)
  values (target_secret_id, target_user_id, ws, uid)
  on conflict (secret_id, user_id) do nothing;
end $$;

create function public.revoke_workspace_secret_access(target_secret_id uuid, target_user_id uuid) returns void
language plpgsql security definer set search_path = '' as $$
declare
  ws uuid;
begin
  perform public.require_user();
  select s.workspace_id into ws from public.workspace_secrets s where s.id = target_secret_id;
  if ws is null or not public.is_workspace_manager(ws) then
    raise exception 'not allowed' using errcode = '42501';
  end if;
  delete from public.workspace_secret_access where secret_id = target_secret_id and user_id = target_user_id;
end $$;

create function public.list_workspace_secret_access(target_secret_id uuid)
returns table (user_id uuid, email text, display_name text, granted_at timestamptz)
language plpgsql stable security definer set search_path = '' as $$
declare
  ws uuid;
begin
  perform public.require_user();
  select s.workspace_id into ws from public.workspace_secrets s where s.id = target_secret_id;
  if ws is null or not public.is_workspace_manager(ws) then
    raise exception 'not allowed' using errcode = '42501';
  end if;
  return query
    select a.user_id, u.email::text, p.display_name, a.granted_at
      from public.workspace_secret_access a
      left join public.profiles p on p.id = a.user_id
      left join auth.users u on u.id = a.user_id
     where a.secret_id = target_secret_id
     order by a.granted_at, a.user_id;
end $$;
