// SidebarTreeModel: building the visible rows and reporting what changed.
#include "core/tree/sidebar_tree_model.h"

#include <utility>

#include "core/app_state/workspace_data.h"
#include "core/tree/tree_store.h"

namespace vexlo::core::tree {

namespace {

QString kindName(SidebarTreeModel::Kind kind) {
  switch (kind) {
    case SidebarTreeModel::Kind::Collection: return QStringLiteral("collection");
    case SidebarTreeModel::Kind::Folder: return QStringLiteral("folder");
    case SidebarTreeModel::Kind::Request: return QStringLiteral("request");
  }
  // Reached by no enumerator; any other value gives an empty name.
  return QString();
}

}  // namespace

SidebarTreeModel::SidebarTreeModel(const app_state::WorkspaceData& data, TreeStore& tree, QObject* parent)
    : QAbstractListModel(parent), data_(data), tree_(tree) {}

std::vector<SidebarTreeModel::Row> SidebarTreeModel::build() {
  // The exchange empties prebuilt_, so offered rows are used at most once, even when they do not
  // fit.
  std::optional<PrebuiltSidebarRows> prebuilt = std::exchange(prebuilt_, std::nullopt);
  // Prebuilt rows assume that every folder is expanded and that the collection expansion is the
  // one they were built for. Otherwise they are dropped and the rows are built from data_.
  if (prebuilt && collapsedFolders_.isEmpty() && prebuilt->expandedCollectionIds == tree_.expandedCollectionIds())
    return std::move(prebuilt->rows);
  return buildSidebarRows(data_.collections, data_.folders, data_.requests, tree_.expandedCollectionIds(),
                          collapsedFolders_);
}

void SidebarTreeModel::refresh() {
  std::vector<Row> next = build();
  const std::size_t before = rows_.size();
  // Rows are matched by kind and id only; content differences are reported afterwards through
  // dataChanged.
  auto sameKey = [](const Row& a, const Row& b) { return a.kind == b.kind && a.id == b.id; };
  const std::size_t common = std::min(rows_.size(), next.size());
  std::size_t prefix = 0;
  while (prefix < common && sameKey(rows_[prefix], next[prefix])) ++prefix;
  std::size_t suffix = 0;
  // The suffix is limited to common - prefix so it never overlaps the prefix. Old [A,B,C,D] and
  // new [A,X,C,D] give prefix 1 and suffix 2, so B is removed and X is inserted at row 1.
  while (suffix < common - prefix && sameKey(rows_[rows_.size() - 1 - suffix], next[next.size() - 1 - suffix]))
    ++suffix;
  const std::size_t oldEnd = rows_.size() - suffix;
  const std::size_t newEnd = next.size() - suffix;
  // The changed stretch is removed and then inserted, each wrapped in its begin/end pair as
  // QAbstractItemModel requires.
  if (oldEnd > prefix) {
    beginRemoveRows(QModelIndex(), static_cast<int>(prefix), static_cast<int>(oldEnd - 1));
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(prefix),
                rows_.begin() + static_cast<std::ptrdiff_t>(oldEnd));
    endRemoveRows();
  }
  if (newEnd > prefix) {
    beginInsertRows(QModelIndex(), static_cast<int>(prefix), static_cast<int>(newEnd - 1));
    if (rows_.empty()) {
      // Every row is new (the first rows of a window): taken whole instead of moved one by one into
      // new storage, 1.4 MB for 11,000 rows. No row below compares with `next` then.
      rows_ = std::move(next);
    } else {
      // Moves next[prefix, newEnd) into place. Those elements of `next` are left moved-from, and
      // the loop below never reads them.
      rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(prefix),
                   std::make_move_iterator(next.begin() + static_cast<std::ptrdiff_t>(prefix)),
                   std::make_move_iterator(next.begin() + static_cast<std::ptrdiff_t>(newEnd)));
    }
    endInsertRows();
  }
  // The rows kept on either side may show new content (a rename, a new child, a toggle).
  int runStart = -1;
  auto flush = [&](int end) {
    if (runStart < 0) return;
    Q_EMIT dataChanged(index(runStart), index(end - 1));
    runStart = -1;
  };
  // After the splice, rows_ has next.size() rows, with kept rows at the same positions as in
  // `next`. So rows_[i] lines up with next[i].
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const bool inserted = i >= prefix && i < newEnd;
    // A kept row whose content differs takes the new row. Consecutive changed rows form one run,
    // reported by a single dataChanged.
    if (!inserted && !rows_[i].sameContent(next[i])) {
      rows_[i] = std::move(next[i]);
      if (runStart < 0) runStart = static_cast<int>(i);
    } else {
      // An inserted or unchanged row ends any open run, covering rows runStart to i - 1.
      flush(static_cast<int>(i));
    }
  }
  // Closes a run that reaches the last row.
  flush(static_cast<int>(rows_.size()));
  // count changes only with the number of rows, so a pure content change emits no countChanged.
  if (rows_.size() != before) Q_EMIT countChanged();
}

int SidebarTreeModel::rowCount(const QModelIndex& parent) const {
  // A flat list: only the invisible root has children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant SidebarTreeModel::data(const QModelIndex& index, int role) const {
  // Invalid indexes, rows out of range and indexes with a parent give an empty QVariant.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const Row& row = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case NameRole: return row.name;
    case IdRole: return row.id;
    case KindRole: return kindName(row.kind);
    case MethodRole: return row.method;
    case FavoriteRole: return row.favorite;
    case DepthRole: return row.depth;
    case ExpandedRole: return row.expanded;
    case HasChildrenRole: return row.hasChildren;
    case ActiveRole:
      // The active collection is read from the tree store each time. A request is active only when
      // activeRequestId_ is set and matches, so an empty id highlights nothing.
      if (row.kind == Kind::Collection) return row.id == tree_.activeCollectionIdText();
      return row.kind == Kind::Request && !activeRequestId_.isEmpty() && row.id == activeRequestId_;
    case CollectionIdRole: return row.collectionId;
    case ParentFolderIdRole: return row.parentFolderId;
    default: return {};
  }
}

QHash<int, QByteArray> SidebarTreeModel::roleNames() const {
  // The names the view's delegates bind to; IdRole is exposed as "itemId".
  return {{IdRole, "itemId"},
          {KindRole, "kind"},
          {NameRole, "name"},
          {MethodRole, "method"},
          {FavoriteRole, "favorite"},
          {DepthRole, "depth"},
          {ExpandedRole, "expanded"},
          {HasChildrenRole, "hasChildren"},
          {ActiveRole, "active"},
          {CollectionIdRole, "collectionId"},
          {ParentFolderIdRole, "parentFolderId"}};
}

void SidebarTreeModel::toggleFolderExpanded(const QString& folderId) {
  setFolderExpanded(folderId, !isFolderExpanded(folderId));
}

void SidebarTreeModel::setFolderExpanded(const QString& folderId, bool expanded) {
  // Returns early when nothing changes, so an unchanged state never triggers a rebuild.
  if (expanded == isFolderExpanded(folderId)) return;
  if (expanded)
    collapsedFolders_.remove(folderId);
  else
    collapsedFolders_.insert(folderId);
  // Rebuilds with the updated collapsed set. The prefix/suffix diff turns the folder's hidden or
  // shown contents into one removal or insertion.
  refresh();
}

void SidebarTreeModel::expandAll() {
  // With the collapsed set empty, every folder is shown open by the next build.
  collapsedFolders_.clear();
  std::vector<std::string> all;
  all.reserve(data_.collections.size());
  // The ids follow data_.collections order, and the vector comparison below is order-sensitive, so
  // the same ids in another order take the setter path.
  for (const records::Collection& collection : data_.collections) all.push_back(collection.id);
  // A changed expansion rebuilds the rows through the tree store's signal.
  if (all == tree_.expandedCollectionIds())
    refresh();
  else
    tree_.setExpandedCollectionIds(std::move(all));
}

// A linear scan that compares the kind by its name, such as "folder". An item inside a closed
// collection or collapsed folder has no row and gives -1.
int SidebarTreeModel::rowOf(const QString& kind, const QString& id) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].id == id && kindName(rows_[i].kind) == kind) return static_cast<int>(i);
  return -1;
}

void SidebarTreeModel::emitRowChanged(Kind kind, const QString& id, int role) {
  // An empty id means there is no previous or current item, so nothing is reported.
  if (id.isEmpty()) return;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // A hidden item has no row, and then no signal is emitted. Only the first matching row is
    // reported.
    if (rows_[i].kind == kind && rows_[i].id == id) {
      const QModelIndex changed = index(static_cast<int>(i));
      // The change is limited to the one role, so views refresh only that value.
      Q_EMIT dataChanged(changed, changed, {role});
      return;
    }
  }
}

void SidebarTreeModel::setActiveRequestId(const QString& requestId) {
  // An unchanged id emits nothing.
  if (requestId == activeRequestId_) return;
  const QString previous = activeRequestId_;
  activeRequestId_ = requestId;
  // Both rows are notified so the old highlight clears and the new one appears.
  emitRowChanged(Kind::Request, previous, ActiveRole);
  emitRowChanged(Kind::Request, requestId, ActiveRole);
}

void SidebarTreeModel::activeCollectionChanged(const QString& previous, const QString& current) {
  // The active collection itself is kept in the tree store; this only makes the two affected rows
  // re-read ActiveRole from there.
  emitRowChanged(Kind::Collection, previous, ActiveRole);
  emitRowChanged(Kind::Collection, current, ActiveRole);
}

}  // namespace vexlo::core::tree
