-- Live sync: the change feed carries the collection tree and each account's environments, globals and history.

alter publication supabase_realtime add table
  public.collections, public.folders, public.requests,
  public.user_environments, public.user_globals, public.user_history;
