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
