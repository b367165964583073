-- Public storage bucket for the desktop app's release manifests (latest.json, previous.json) and installers.

insert into storage.buckets (id, name, public)
values ('vexlo-updates', 'vexlo-updates', true)
on conflict (id) do update set public = true;
