// The result of a full load and the two filters that pick the local-only or one workspace's content.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/records/records.h"

namespace vexlo::core::db {

struct Snapshot {
  std::vector<records::Workspace> workspaces;
  std::vector<records::Collection> collections;  // tombstoned ones excluded
  std::vector<records::Folder> folders;
  std::vector<records::Request> requests;
  std::vector<records::Environment> environments;  // all
  std::vector<records::HistoryEntry> history;      // newest first, at most HISTORY_LIMIT, listed (no
                                                   // response headers or body)
  std::vector<records::Variable> globals;
};

struct SnapshotContent {
  std::vector<records::Collection> collections;
  std::vector<records::Folder> folders;
  std::vector<records::Request> requests;
};

// Collections without a workspace, and the folders and requests without one inside them.
SnapshotContent filterLocalOnlySnapshot(const Snapshot& snapshot);
// The same content moved out of the snapshot, without copying a record; the snapshot's
// collections, folders and requests are left empty.
SnapshotContent takeLocalOnlyContent(Snapshot& snapshot);
// Collections of the workspace, and the folders and requests of that workspace inside them.
SnapshotContent filterSnapshotForWorkspace(const Snapshot& snapshot, const std::string& workspaceId);

// What a reload after remote changes shows: with a signed-in user and a current workspace, that
// workspace's content, otherwise the local-only content; environments all when signed in, else only
// those whose collection is shown.
struct ReloadContent {
  SnapshotContent content;
  std::vector<records::Environment> environments;
};
ReloadContent chooseReloadContent(const Snapshot& snapshot, const std::optional<std::string>& userId,
                                  const std::optional<std::string>& currentWorkspaceId);

}  // namespace vexlo::core::db
