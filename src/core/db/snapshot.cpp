// The result of a full load and the two filters that pick the local-only or one workspace's content.
#include "core/db/snapshot.h"

#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vexlo::core::db {
namespace {

// Which records belong to the content of one workspace (or, with no id, to the local-only one):
// collections of the workspace, and its folders and requests inside those collections.
class Belongs {
 public:
  explicit Belongs(std::optional<std::string> workspaceId) : workspaceId_(std::move(workspaceId)) {}
  bool operator()(const records::Collection& c) {
    if (c.workspaceId != workspaceId_) return false;
    collectionIds_.insert(c.id);
    return true;
  }
  bool operator()(const records::Folder& f) const {
    return f.workspaceId == workspaceId_ && collectionIds_.contains(f.collectionId);
  }
  bool operator()(const records::Request& r) const {
    return r.workspaceId == workspaceId_ && collectionIds_.contains(r.collectionId);
  }

 private:
  std::optional<std::string> workspaceId_;
  std::unordered_set<std::string> collectionIds_;
};

template <class T>
std::vector<T> copyIf(const std::vector<T>& records, Belongs& belongs) {
  std::vector<T> out;
  for (const T& record : records)
    if (belongs(record)) out.push_back(record);
  return out;
}

// In place: nothing is copied, and nothing moves when everything belongs.
template <class T>
std::vector<T> keepIf(std::vector<T>& records, Belongs& belongs) {
  std::erase_if(records, [&belongs](const T& record) { return !belongs(record); });
  return std::move(records);
}

SnapshotContent filterBy(const Snapshot& snapshot, const std::optional<std::string>& workspaceId) {
  Belongs belongs(workspaceId);
  SnapshotContent out;
  out.collections = copyIf(snapshot.collections, belongs);
  out.folders = copyIf(snapshot.folders, belongs);
  out.requests = copyIf(snapshot.requests, belongs);
  return out;
}

}  // namespace

SnapshotContent filterLocalOnlySnapshot(const Snapshot& snapshot) { return filterBy(snapshot, std::nullopt); }

SnapshotContent takeLocalOnlyContent(Snapshot& snapshot) {
  Belongs belongs(std::nullopt);
  SnapshotContent out;
  out.collections = keepIf(snapshot.collections, belongs);
  out.folders = keepIf(snapshot.folders, belongs);
  out.requests = keepIf(snapshot.requests, belongs);
  return out;
}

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
