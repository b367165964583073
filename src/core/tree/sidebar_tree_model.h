// SidebarTreeModel: the visible rows of the collection tree in display order, for a view that creates rows lazily.
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

namespace vexlo::core {
namespace app_state {
class WorkspaceData;
}
}  // namespace vexlo::core

namespace vexlo::core::tree {

class TreeStore;

// One row per visible collection, folder and request, depth-first: a collection (depth 0), then,
// when it is expanded, its top-level folders and requests (depth 1), each folder followed by its
// own contents when the folder is expanded. Collections come favourites first, then by
// `sortOrder`; inside a collection or folder the folders come first, then the requests, each by
// `sortOrder` with the list order for equal numbers.
//
// The tree is flattened here rather than handed to a tree view because the expansion of folders
// is the sidebar's own state (every folder starts expanded and nothing is saved): the model keeps
// it, so a change of the lists never collapses anything. After each change the rows are rebuilt
// and compared with the previous ones: unchanged rows stay, the changed stretch is removed and
// inserted, and rows whose content changed report it.
class SidebarTreeModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,
    KindRole,  // "collection", "folder" or "request"
    NameRole,
    MethodRole,    // requests only
    FavoriteRole,  // collections only
    DepthRole,     // 0 for collections
    ExpandedRole,  // collections and folders
    HasChildrenRole,
    ActiveRole,  // the active collection, or the request of the active tab
    CollectionIdRole,
    ParentFolderIdRole,  // the folder a folder or request sits in; empty at a collection's top level
  };
  enum class Kind : unsigned char { Collection, Folder, Request };

  SidebarTreeModel(const app_state::WorkspaceData& data, TreeStore& tree, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  int count() const { return static_cast<int>(rows_.size()); }

  // The folder's own expanded flag (view state: every folder starts expanded).
  Q_INVOKABLE bool isFolderExpanded(const QString& folderId) const { return !collapsedFolders_.contains(folderId); }
  Q_INVOKABLE void toggleFolderExpanded(const QString& folderId);
  Q_INVOKABLE void setFolderExpanded(const QString& folderId, bool expanded);
  // Expands every collection and every folder.
  Q_INVOKABLE void expandAll();
  // The row showing this item, or -1.
  Q_INVOKABLE int rowOf(const QString& kind, const QString& id) const;

  // Rebuilds the rows from the lists and reports the difference.
  void refresh();
  // The request of the active tab, highlighted.
  void setActiveRequestId(const QString& requestId);
  void activeCollectionChanged(const QString& previous, const QString& current);

 Q_SIGNALS:
  void countChanged();

 private:
  struct Row {
    Kind kind;
    bool expanded;
    bool hasChildren;
    bool favorite;
    int depth;
    QString id;
    QString name;
    QString method;
    QString collectionId;
    QString parentFolderId;
    bool sameContent(const Row& other) const;
  };
  std::vector<Row> build() const;
  void emitRowChanged(Kind kind, const QString& id, int role);

  const app_state::WorkspaceData& data_;
  TreeStore& tree_;
  std::vector<Row> rows_;
  QSet<QString> collapsedFolders_;
  QString activeRequestId_;
};

}  // namespace vexlo::core::tree
