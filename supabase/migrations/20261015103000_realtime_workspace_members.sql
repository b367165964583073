-- Live team changes: memberships, workspace renames and deletions, invitations and shared-secret changes.
-- Full old rows let DELETE events be matched against workspace_id and user_id filters.

alter table public.workspace_members replica identity full;
alter table public.workspace_invitations replica identity full;
alter table public.workspace_secrets replica identity full;
alter table public.workspace_secret_access replica identity full;

alter publication supabase_realtime add table
  public.workspaces, public.workspace_members, public.workspace_invitations,
  public.workspace_secrets, public.workspace_secret_access;
