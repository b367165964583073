-- Installations of the desktop app: registered at start-up, linked to the account that signs in, and marked as a
-- guest installation at sign-out. Written only through the procedures below.

create table public.app_installations (
  installation_id uuid primary key,
  app_version text,
  platform text,
  arch text,
  os_version text,
  user_id uuid references auth.users (id) on delete set null,
  email_snapshot text,
  display_name_snapshot text,
  is_guest boolean not null default true,
  first_seen_at timestamptz not null default now(),
  last_seen_at timestamptz not null default now(),
  linked_at timestamptz
);
alter table public.app_installations enable row level security;
create policy app_installations_read_own on public.app_installations for select to authenticated
  using (user_id = (select auth.uid()));

create function public.register_app_installation(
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
        os_version = excluded.os_version, last_seen_at = now();
end $$;

create function public.link_app_installation_to_user(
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
        linked_at = now(), last_seen_at = now();
end $$;

-- Only the linked account (or anybody, for an unlinked installation) may turn an installation back into a guest.
create function public.mark_app_installation_guest(installation_id uuid) returns void
language plpgsql security definer set search_path = '' as $$
declare
  current_user_id uuid;
begin
  select a.user_id into current_user_id from public.app_installations a
   where a.installation_id = mark_app_installation_guest.installation_id;
  if current_user_id is not null and current_user_id is distinct from auth.uid() then
    raise exception 'not allowed' using errcode = '42501';
  end if;
  update public.app_installations a
     set user_id = null, email_snapshot = null, display_name_snapshot = null, is_guest = true, last_seen_at = now()
   where a.installation_id = mark_app_installation_guest.installation_id;
end $$;
