// TreeStore: the operations that change the collection tree (create, rename, favourite, duplicate, move, delete with
// undo) and its selection.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/records/records.h"
#include "core/tree/sidebar_tree_model.h"

namespace vexlo::core {
class LocalStorage;
namespace app_state {
class ToastList;
class WorkspaceData;
}  // namespace app_state
namespace db {
class Repository;
}
namespace tabs {
class TabsStore;
}
}  // namespace vexlo::core

namespace vexlo::core::tree {

inline constexpr const char* kNestLimitMessage = "Folders can nest at most 5 levels";
inline constexpr const char* kMoveRefusedMessage = "That nest would exceed 5 levels";

// Each operation that changes the tree needs the editing role and does nothing, silently,
// without it; an unknown id does nothing either. Records are stored through the repository first
// and the lists change only after the write succeeded; a failed write is shown as a "danger"
// notification with the database's error.
class TreeStore : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString activeCollectionId READ activeCollectionIdText WRITE setActiveCollectionId NOTIFY
                 activeCollectionIdChanged)
  Q_PROPERTY(QStringList expandedCollectionIds READ expandedCollectionIdsText NOTIFY expandedCollectionIdsChanged)
  Q_PROPERTY(QString renamingCollectionId READ renamingCollectionIdText WRITE setRenamingCollectionId NOTIFY
                 renamingCollectionIdChanged)
  Q_PROPERTY(bool canEdit READ canEdit NOTIFY canEditChanged)
  Q_PROPERTY(vexlo::core::tree::SidebarTreeModel* model READ model CONSTANT)

 public:
  using RepositoryRef = std::function<db::Repository*()>;

  TreeStore(app_state::WorkspaceData& data, RepositoryRef repository, app_state::ToastList& toasts,
            QObject* parent = nullptr);
  ~TreeStore() override;
  // The tabs store whose tabs the tree's operations open, close and reopen (set once by the owner).
  void setTabs(tabs::TabsStore* tabs);

  const std::optional<std::string>& activeCollectionId() const { return activeCollectionId_; }
  QString activeCollectionIdText() const;
  const std::vector<std::string>& expandedCollectionIds() const { return expanded_; }
  QStringList expandedCollectionIdsText() const;
  bool isExpanded(const std::string& collectionId) const;
  QString renamingCollectionIdText() const;
  bool canEdit() const;
  SidebarTreeModel* model() { return &model_; }

  // Selection and expansion (no editing role needed).
  Q_INVOKABLE void setActiveCollectionId(const QString& collectionId);
  void setActiveCollection(const std::optional<std::string>& collectionId);
  Q_INVOKABLE void toggleCollectionExpanded(const QString& collectionId);
  void setExpandedCollectionIds(std::vector<std::string> ids);
  Q_INVOKABLE void setRenamingCollectionId(const QString& collectionId);
  // Start-up: the stored selection and expansion, kept only for loaded collections. Without a
  // stored active collection the first favourite, else the first one; without a session every
  // collection is expanded. Builds no rows: the caller announces the loaded tree next.
  void restoreView(const std::optional<std::string>& activeCollectionId,
                   const std::optional<std::vector<std::string>>& expandedCollectionIds);

  // The tree operations. Creating answers the new id (empty when nothing was created); the others
  // answer whether anything changed.
  Q_INVOKABLE QString createCollection();
  Q_INVOKABLE bool renameCollection(const QString& collectionId, const QString& name);
  // Gives the collection this authentication (the requests that inherit use it from then on).
  bool setCollectionAuth(const std::string& collectionId, const records::RequestAuth& auth);
  Q_INVOKABLE bool toggleFavoriteCollection(const QString& collectionId);
  Q_INVOKABLE bool deleteCollection(const QString& collectionId);
  // An empty parent or folder id stands for the collection's top level.
  Q_INVOKABLE QString createFolder(const QString& collectionId, const QString& parentFolderId);
  Q_INVOKABLE bool renameFolder(const QString& folderId, const QString& name);
  Q_INVOKABLE bool deleteFolder(const QString& folderId);
  Q_INVOKABLE QString createRequest(const QString& collectionId, const QString& folderId);
  Q_INVOKABLE QString duplicateRequest(const QString& requestId);
  Q_INVOKABLE bool renameRequest(const QString& requestId, const QString& name);
  Q_INVOKABLE bool deleteRequest(const QString& requestId);
  // `kind` is "folder" or "request"; an empty target folder id is the collection's top level.
  Q_INVOKABLE bool reparent(const QString& kind, const QString& itemId, const QString& targetCollectionId,
                            const QString& targetFolderId);

 Q_SIGNALS:
  void activeCollectionIdChanged();
  void expandedCollectionIdsChanged();
  void renamingCollectionIdChanged();
  void canEditChanged();

 private:
  struct Deleted;
  db::Repository* repository() const { return repository_(); }
  // Shows a failed write and answers false.
  bool failed(const std::string& error);
  // Stores every record of `deleted` with the given `deletedAt`; on a failure the ones already
  // written are put back as they were and the error is answered.
  std::optional<std::string> storeTombstones(const Deleted& deleted, const std::optional<std::string>& deletedAt);
  void removeFromLists(const Deleted& deleted);
  void offerUndo(const std::string& name, std::shared_ptr<Deleted> deleted);
  void undoDelete(Deleted& deleted);
  void treeChanged();

  app_state::WorkspaceData& data_;
  RepositoryRef repository_;
  app_state::ToastList& toasts_;
  tabs::TabsStore* tabs_ = nullptr;
  std::optional<std::string> activeCollectionId_;
  std::vector<std::string> expanded_;
  bool restoringView_ = false;  // restoreView builds no rows
  std::optional<std::string> renamingCollectionId_;
  SidebarTreeModel model_;
};

}  // namespace vexlo::core::tree
