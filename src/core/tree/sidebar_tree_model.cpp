// SidebarTreeModel: building the visible rows and reporting what changed.
#include "core/tree/sidebar_tree_model.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/app_state/workspace_data.h"
#include "core/tree/tree_rules.h"
#include "core/tree/tree_store.h"

namespace vexlo::core::tree {

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

QString kindName(SidebarTreeModel::Kind kind) {
  switch (kind) {
    case SidebarTreeModel::Kind::Collection: return QStringLiteral("collection");
    case SidebarTreeModel::Kind::Folder: return QStringLiteral("folder");
    case SidebarTreeModel::Kind::Request: return QStringLiteral("request");
  }
  return QString();
}

using Buckets = std::unordered_map<std::string, std::vector<std::size_t>>;

template <typename Record>
void sortBuckets(Buckets& buckets, const std::vector<Record>& records) {
  for (auto& [key, positions] : buckets) sortSiblings(positions, records);
}

}  // namespace

bool SidebarTreeModel::Row::sameContent(const Row& other) const {
  return expanded == other.expanded && hasChildren == other.hasChildren && favorite == other.favorite &&
         depth == other.depth && name == other.name && method == other.method && collectionId == other.collectionId &&
         parentFolderId == other.parentFolderId;
}

SidebarTreeModel::SidebarTreeModel(const app_state::WorkspaceData& data, TreeStore& tree, QObject* parent)
    : QAbstractListModel(parent), data_(data), tree_(tree) {}

std::vector<SidebarTreeModel::Row> SidebarTreeModel::build() const {
  const std::vector<records::Folder>& folders = data_.folders;
  const std::vector<records::Request>& requests = data_.requests;
  // Children by parent: a folder's id, or a collection's id for its top level.
  Buckets topFolders, childFolders, topRequests, folderRequests;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const records::Folder& folder = folders[i];
    if (folder.parentFolderId)
      childFolders[*folder.parentFolderId].push_back(i);
    else
      topFolders[folder.collectionId].push_back(i);
  }
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const records::Request& request = requests[i];
    if (request.folderId)
      folderRequests[*request.folderId].push_back(i);
    else
      topRequests[request.collectionId].push_back(i);
  }
  sortBuckets(topFolders, folders);
  sortBuckets(childFolders, folders);
  sortBuckets(topRequests, requests);
  sortBuckets(folderRequests, requests);
  const std::unordered_set<std::string> expanded(tree_.expandedCollectionIds().begin(),
                                                 tree_.expandedCollectionIds().end());

  std::vector<Row> rows;
  rows.reserve(data_.collections.size() + (expanded.empty() ? 0 : folders.size() + requests.size()));
  std::unordered_set<std::string> visited;  // a damaged parent cycle is shown once
  auto has = [](const Buckets& buckets, const std::string& key) {
    auto it = buckets.find(key);
    return it != buckets.end() && !it->second.empty();
  };
  // Rows share one text per method: a handful of methods over thousands of requests.
  std::vector<std::pair<std::string_view, QString>> methodTexts;
  auto methodText = [&methodTexts](const std::string& method) {
    for (const auto& [name, shown] : methodTexts)
      if (name == method) return shown;
    methodTexts.emplace_back(method, text(method));
    return methodTexts.back().second;
  };
  auto addRequests = [&](const Buckets& buckets, const std::string& key, int depth, const QString& collectionId,
                         const QString& folderId) {
    auto it = buckets.find(key);
    if (it == buckets.end()) return;
    for (std::size_t i : it->second) {
      const records::Request& request = requests[i];
      rows.push_back(Row{Kind::Request, false, false, false, depth, text(request.id), text(request.name),
                         methodText(request.method), collectionId, folderId});
    }
  };
  std::function<void(const Buckets&, const std::string&, int, const QString&, const QString&)> addFolders =
      [&](const Buckets& buckets, const std::string& key, int depth, const QString& collectionId,
          const QString& parentId) {
        auto it = buckets.find(key);
        if (it == buckets.end()) return;
        for (std::size_t i : it->second) {
          const records::Folder& folder = folders[i];
          if (!visited.insert(folder.id).second) continue;
          const QString id = text(folder.id);
          const bool open = !collapsedFolders_.contains(id);
          rows.push_back(Row{Kind::Folder, open, has(childFolders, folder.id) || has(folderRequests, folder.id), false,
                             depth, id, text(folder.name), QString(), collectionId, parentId});
          if (!open) continue;
          addFolders(childFolders, folder.id, depth + 1, collectionId, id);
          addRequests(folderRequests, folder.id, depth + 1, collectionId, id);
        }
      };

  for (std::size_t i : collectionDisplayOrder(data_.collections)) {
    const records::Collection& collection = data_.collections[i];
    const bool open = expanded.contains(collection.id);
    const QString id = text(collection.id);
    rows.push_back(Row{Kind::Collection, open, has(topFolders, collection.id) || has(topRequests, collection.id),
                       collection.favorite, 0, id, text(collection.name), QString(), id, QString()});
    if (!open) continue;
    addFolders(topFolders, collection.id, 1, id, QString());
    addRequests(topRequests, collection.id, 1, id, QString());
  }
  return rows;
}

void SidebarTreeModel::refresh() {
  std::vector<Row> next = build();
  const std::size_t before = rows_.size();
  auto sameKey = [](const Row& a, const Row& b) { return a.kind == b.kind && a.id == b.id; };
  const std::size_t common = std::min(rows_.size(), next.size());
  std::size_t prefix = 0;
  while (prefix < common && sameKey(rows_[prefix], next[prefix])) ++prefix;
  std::size_t suffix = 0;
  while (suffix < common - prefix && sameKey(rows_[rows_.size() - 1 - suffix], next[next.size() - 1 - suffix]))
    ++suffix;
  const std::size_t oldEnd = rows_.size() - suffix;
  const std::size_t newEnd = next.size() - suffix;
  if (oldEnd > prefix) {
    beginRemoveRows(QModelIndex(), static_cast<int>(prefix), static_cast<int>(oldEnd - 1));
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(prefix),
                rows_.begin() + static_cast<std::ptrdiff_t>(oldEnd));
    endRemoveRows();
  }
  if (newEnd > prefix) {
    beginInsertRows(QModelIndex(), static_cast<int>(prefix), static_cast<int>(newEnd - 1));
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(prefix),
                 std::make_move_iterator(next.begin() + static_cast<std::ptrdiff_t>(prefix)),
                 std::make_move_iterator(next.begin() + static_cast<std::ptrdiff_t>(newEnd)));
    endInsertRows();
  }
  // The rows kept on either side may show new content (a rename, a new child, a toggle).
  int runStart = -1;
  auto flush = [&](int end) {
    if (runStart < 0) return;
    Q_EMIT dataChanged(index(runStart), index(end - 1));
    runStart = -1;
  };
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const bool inserted = i >= prefix && i < newEnd;
    if (!inserted && !rows_[i].sameContent(next[i])) {
      rows_[i] = std::move(next[i]);
      if (runStart < 0) runStart = static_cast<int>(i);
    } else {
      flush(static_cast<int>(i));
    }
  }
  flush(static_cast<int>(rows_.size()));
  if (rows_.size() != before) Q_EMIT countChanged();
}

int SidebarTreeModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant SidebarTreeModel::data(const QModelIndex& index, int role) const {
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
      if (row.kind == Kind::Collection) return row.id == tree_.activeCollectionIdText();
      return row.kind == Kind::Request && !activeRequestId_.isEmpty() && row.id == activeRequestId_;
    case CollectionIdRole: return row.collectionId;
    case ParentFolderIdRole: return row.parentFolderId;
    default: return {};
  }
}

QHash<int, QByteArray> SidebarTreeModel::roleNames() const {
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
  if (expanded == isFolderExpanded(folderId)) return;
  if (expanded)
    collapsedFolders_.remove(folderId);
  else
    collapsedFolders_.insert(folderId);
  refresh();
}

void SidebarTreeModel::expandAll() {
  collapsedFolders_.clear();
  std::vector<std::string> all;
  all.reserve(data_.collections.size());
  for (const records::Collection& collection : data_.collections) all.push_back(collection.id);
  // A changed expansion rebuilds the rows through the tree store's signal.
  if (all == tree_.expandedCollectionIds())
    refresh();
  else
    tree_.setExpandedCollectionIds(std::move(all));
}

int SidebarTreeModel::rowOf(const QString& kind, const QString& id) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].id == id && kindName(rows_[i].kind) == kind) return static_cast<int>(i);
  return -1;
}

void SidebarTreeModel::emitRowChanged(Kind kind, const QString& id, int role) {
  if (id.isEmpty()) return;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].kind == kind && rows_[i].id == id) {
      const QModelIndex changed = index(static_cast<int>(i));
      Q_EMIT dataChanged(changed, changed, {role});
      return;
    }
  }
}

void SidebarTreeModel::setActiveRequestId(const QString& requestId) {
  if (requestId == activeRequestId_) return;
  const QString previous = activeRequestId_;
  activeRequestId_ = requestId;
  emitRowChanged(Kind::Request, previous, ActiveRole);
  emitRowChanged(Kind::Request, requestId, ActiveRole);
}

void SidebarTreeModel::activeCollectionChanged(const QString& previous, const QString& current) {
  emitRowChanged(Kind::Collection, previous, ActiveRole);
  emitRowChanged(Kind::Collection, current, ActiveRole);
}

}  // namespace vexlo::core::tree
