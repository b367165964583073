// SidebarTreeModel: the visible rows of the collection tree in display order, for a view that creates rows lazily.
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

#include "core/tree/sidebar_rows.h"

namespace vexlo::core {
namespace app_state {
class WorkspaceData;
}
}  // namespace vexlo::core

namespace vexlo::core::tree {

class TreeStore;

// One row per visible collection, folder and request, depth-first, in display order
// (buildSidebarRows).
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
  using Kind = SidebarRow::Kind;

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
  // Rows built ahead from the lists about to be shown, taken by the next refresh instead of
  // building when they were built for the expansion it finds (and no folder is collapsed).
  void offerPrebuiltRows(PrebuiltSidebarRows prebuilt) { prebuilt_ = std::move(prebuilt); }
  // The request of the active tab, highlighted.
  void setActiveRequestId(const QString& requestId);
  void activeCollectionChanged(const QString& previous, const QString& current);

 Q_SIGNALS:
  void countChanged();

 private:
  using Row = SidebarRow;
  // The next rows: the prebuilt ones when they fit, else built from the lists.
  std::vector<Row> build();
  void emitRowChanged(Kind kind, const QString& id, int role);

  const app_state::WorkspaceData& data_;
  TreeStore& tree_;
  std::vector<Row> rows_;
  QSet<QString> collapsedFolders_;
  QString activeRequestId_;
  std::optional<PrebuiltSidebarRows> prebuilt_;
};

}  // namespace vexlo::core::tree
