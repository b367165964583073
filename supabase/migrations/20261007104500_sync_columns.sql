-- Columns added for two-way sync of the collection tree: favourites on collections and scripts on requests.

alter table public.collections add column if not exists favorite boolean not null default false;
alter table public.requests add column if not exists scripts jsonb not null default '{"preRequest":"","postResponse":""}'::jsonb;

-- Pulls read whole workspaces page by page, oldest first.
create index if not exists collections_workspace_live_idx on public.collections (workspace_id, created_at) where deleted_at is null;
create index if not exists folders_workspace_live_idx on public.folders (workspace_id, created_at) where deleted_at is null;
create index if not exists requests_workspace_live_idx on public.requests (workspace_id, created_at) where deleted_at is null;

notify pgrst, 'reload schema';
