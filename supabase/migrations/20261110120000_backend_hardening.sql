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
