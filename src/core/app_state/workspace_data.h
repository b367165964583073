// WorkspaceData: one window's loaded lists (tree, environments, globals, history) and the editing role.
#pragma once

#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "core/records/records.h"

namespace vexlo::core::app_state {

// The stores of a window (tree, tabs, variables, history) all work on these lists; each store
// writes through the repository first and then changes the list here and emits the matching
// signal, so views and other stores follow. Tombstoned rows are never held here.
class WorkspaceData : public QObject {
  Q_OBJECT

 public:
  explicit WorkspaceData(QObject* parent = nullptr) : QObject(parent) {}

  std::vector<records::Workspace> workspaces;
  std::vector<records::Collection> collections;
  std::vector<records::Folder> folders;
  std::vector<records::Request> requests;
  std::vector<records::Environment> environments;
  std::vector<records::Variable> globals;
  std::vector<records::HistoryEntry> history;

  // The workspace the window shows (null: the local space without an account) and whether a user
  // is signed in. Set by the account and workspace stores once they exist.
  std::optional<records::Workspace> currentWorkspace;
  bool signedIn = false;
  // The signed-in user's id, which new and edited records carry as owner and editor.
  std::optional<std::string> userId;
  // The signed-in user's role in the current workspace: "owner", "admin", "member" or "viewer".
  QString currentRole = QStringLiteral("owner");

  // May the tree (collections, folders, requests) be changed? Someone who is not signed in counts
  // as the owner of their local data.
  bool canEditTree() const;
  // May environments and collection variables be changed? Always in the local or a personal
  // space; in a shared one only with an editing role. Globals and the active environment are
  // personal and need no permission.
  bool canEditVariables() const;

  records::Collection* findCollection(const std::string& id);
  records::Folder* findFolder(const std::string& id);
  records::Request* findRequest(const std::string& id);
  records::Environment* findEnvironment(const std::string& id);

 Q_SIGNALS:
  void treeChanged();
  void environmentsChanged();
  void globalsChanged();
  void historyChanged();
  void roleChanged();
};

}  // namespace vexlo::core::app_state
