// The result of a full load and the two filters that pick the local-only or one workspace's content.
#include "core/db/snapshot.h"

#include <optional>
#include <unordered_set>

namespace vexlo::core::db {
namespace {

SnapshotContent filterBy(const Snapshot& snapshot, const std::optional<std::string>& workspaceId) {
  SnapshotContent out;
  std::unordered_set<std::string> collectionIds;
  for (const records::Collection& c : snapshot.collections) {
    if (c.workspaceId == workspaceId) {
      out.collections.push_back(c);
      collectionIds.insert(c.id);
    }
  }
  for (const records::Folder& f : snapshot.folders)
    if (f.workspaceId == workspaceId && collectionIds.count(f.collectionId)) out.folders.push_back(f);
  for (const records::Request& r : snapshot.requests)
    if (r.workspaceId == workspaceId && collectionIds.count(r.collectionId)) out.requests.push_back(r);
  return out;
}

}  // namespace

SnapshotContent filterLocalOnlySnapshot(const Snapshot& snapshot) { return filterBy(snapshot, std::nullopt); }

SnapshotContent filterSnapshotForWorkspace(const Snapshot& snapshot, const std::string& workspaceId) {
  return filterBy(snapshot, workspaceId);
}

ReloadContent chooseReloadContent(const Snapshot& snapshot, const std::optional<std::string>& userId,
                                  const std::optional<std::string>& currentWorkspaceId) {
  ReloadContent out;
  const bool signedIn = userId && !userId->empty();
  out.content = signedIn && currentWorkspaceId ? filterSnapshotForWorkspace(snapshot, *currentWorkspaceId)
                                               : filterLocalOnlySnapshot(snapshot);
  if (signedIn) {
    out.environments = snapshot.environments;
  } else {
    std::unordered_set<std::string> shown;
    for (const records::Collection& c : out.content.collections) shown.insert(c.id);
    for (const records::Environment& e : snapshot.environments)
      if (shown.count(e.collectionId)) out.environments.push_back(e);
  }
  return out;
}

}  // namespace vexlo::core::db
