// WorkspaceData: the role rules and lookups over the loaded lists.
#include "core/app_state/workspace_data.h"

#include <algorithm>

namespace vexlo::core::app_state {

namespace {

// Any other role string, "viewer" included, is read-only.
bool isEditingRole(const QString& role) {
  return role == QLatin1String("owner") || role == QLatin1String("admin") || role == QLatin1String("member");
}

// The pointer points into the vector and is invalidated by any push or erase on that list; null
// when no item has the id.
template <typename T>
T* findById(std::vector<T>& list, const std::string& id) {
  auto it = std::find_if(list.begin(), list.end(), [&id](const T& item) { return item.id == id; });
  return it == list.end() ? nullptr : &*it;
}

}  // namespace

// Signed-out users always may edit; signed-in users need an editing role.
bool WorkspaceData::canEditTree() const { return !signedIn || isEditingRole(currentRole); }

bool WorkspaceData::canEditVariables() const {
  // The checks short-circuit in order, so a missing currentWorkspace is never dereferenced.
  if (!signedIn || !currentWorkspace || currentWorkspace->isPersonal) return true;
  return isEditingRole(currentRole);
}

records::Collection* WorkspaceData::findCollection(const std::string& id) { return findById(collections, id); }
records::Folder* WorkspaceData::findFolder(const std::string& id) { return findById(folders, id); }
records::Request* WorkspaceData::findRequest(const std::string& id) { return findById(requests, id); }
records::Environment* WorkspaceData::findEnvironment(const std::string& id) { return findById(environments, id); }

}  // namespace vexlo::core::app_state
