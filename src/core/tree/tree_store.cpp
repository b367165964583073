// TreeStore: the tree operations, each written through the repository before the lists change.
#include "core/tree/tree_store.h"

#include <QPointer>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <unordered_set>

#include "core/app_state/toast_list.h"
#include "core/app_state/workspace_data.h"
#include "core/db/repository.h"
#include "core/records/ids.h"
#include "core/records/request_factory.h"
#include "core/tabs/tabs_store.h"
#include "core/tree/sidebar_rows.h"
#include "core/tree/tree_rules.h"

namespace vexlo::core::tree {

namespace {

// An empty QString stands for no id, which callers use for "top level" or "none".
std::optional<std::string> optionalId(const QString& id) {
  if (id.isEmpty()) return std::nullopt;
  return id.toStdString();
}

template <typename T>
bool containsId(const std::vector<T>& list, const std::string& id) {
  return std::any_of(list.begin(), list.end(), [&id](const T& item) { return item.id == id; });
}

// Overwrites every item whose id matches. With no match the list is left unchanged, and nothing is
// inserted.
template <typename T>
void replaceById(std::vector<T>& list, const T& record) {
  for (T& item : list)
    if (item.id == record.id) item = record;
}

}  // namespace

// What one delete took away, for its undo.
struct TreeStore::Deleted {
  // Set only by deleteCollection; folder and request deletes leave it empty.
  std::optional<records::Collection> collection;
  std::vector<records::Folder> folders;
  std::vector<records::Request> requests;
  // The tabs that TabsStore::takeTabs took away, handed back to reopenTabs on undo.
  std::vector<tabs::ClosedTab> tabs;
  // Set once the undo has been stored. It stops a second undo and tells the delayed release in
  // offerUndo to do nothing.
  bool undone = false;
};

TreeStore::TreeStore(app_state::WorkspaceData& data, RepositoryRef repository, app_state::ToastList& toasts,
                     QObject* parent)
    : QObject(parent), data_(data), repository_(std::move(repository)), toasts_(toasts), model_(data, *this) {
  // Any announced tree change rebuilds the sidebar rows.
  connect(&data_, &app_state::WorkspaceData::treeChanged, &model_, &SidebarTreeModel::refresh);
  // Expansion changes rebuild the rows too, except inside restoreView.
  connect(this, &TreeStore::expandedCollectionIdsChanged, &model_, [this] {
    if (!restoringView_) model_.refresh();
  });
  connect(&data_, &app_state::WorkspaceData::roleChanged, this, &TreeStore::canEditChanged);
}

TreeStore::~TreeStore() = default;

// The active-request highlight follows the tabs store's active tab. Every other use of tabs_
// checks it for null, so the store works before this call.
void TreeStore::setTabs(tabs::TabsStore* tabs) {
  tabs_ = tabs;
  connect(tabs_, &tabs::TabsStore::activeTabChanged, this,
          [this] { model_.setActiveRequestId(tabs_->activeRequestId()); });
}

// Empty text when no collection is active.
QString TreeStore::activeCollectionIdText() const {
  return QString::fromStdString(activeCollectionId_.value_or(std::string()));
}

QStringList TreeStore::expandedCollectionIdsText() const {
  QStringList ids;
  ids.reserve(static_cast<qsizetype>(expanded_.size()));
  for (const std::string& id : expanded_) ids.push_back(QString::fromStdString(id));
  return ids;
}

bool TreeStore::isExpanded(const std::string& collectionId) const {
  return std::find(expanded_.begin(), expanded_.end(), collectionId) != expanded_.end();
}

QString TreeStore::renamingCollectionIdText() const {
  return QString::fromStdString(renamingCollectionId_.value_or(std::string()));
}

bool TreeStore::canEdit() const { return data_.canEditTree(); }

void TreeStore::setActiveCollectionId(const QString& collectionId) { setActiveCollection(optionalId(collectionId)); }

// Returning early on equal ids avoids a redundant model update and signal. The model is given both
// the old and the new id text.
void TreeStore::setActiveCollection(const std::optional<std::string>& collectionId) {
  if (collectionId == activeCollectionId_) return;
  const QString previous = activeCollectionIdText();
  activeCollectionId_ = collectionId;
  model_.activeCollectionChanged(previous, activeCollectionIdText());
  Q_EMIT activeCollectionIdChanged();
}

// Works on a copy, so that setExpandedCollectionIds can compare the result with the current list.
void TreeStore::toggleCollectionExpanded(const QString& collectionId) {
  if (collectionId.isEmpty()) return;
  const std::string id = collectionId.toStdString();
  std::vector<std::string> next = expanded_;
  auto it = std::find(next.begin(), next.end(), id);
  if (it == next.end())
    next.push_back(id);
  else
    next.erase(it);
  setExpandedCollectionIds(std::move(next));
}

// The comparison is order-sensitive: the same ids in a different order still count as a change and
// emit.
void TreeStore::setExpandedCollectionIds(std::vector<std::string> ids) {
  if (ids == expanded_) return;
  expanded_ = std::move(ids);
  Q_EMIT expandedCollectionIdsChanged();
}

void TreeStore::setRenamingCollectionId(const QString& collectionId) {
  const std::optional<std::string> id = optionalId(collectionId);
  if (id == renamingCollectionId_) return;
  renamingCollectionId_ = id;
  Q_EMIT renamingCollectionIdChanged();
}

// The active collection is the stored id if it still exists. Otherwise it is the first favourite
// in list order, then the first collection, and none for an empty list.
void TreeStore::restoreView(const std::optional<std::string>& activeCollectionId,
                            const std::optional<std::vector<std::string>>& expandedCollectionIds) {
  const std::vector<records::Collection>& collections = data_.collections;
  std::optional<std::string> active;
  if (activeCollectionId && containsId(collections, *activeCollectionId)) {
    active = activeCollectionId;
  } else {
    auto favorite =
        std::find_if(collections.begin(), collections.end(), [](const records::Collection& c) { return c.favorite; });
    if (favorite != collections.end())
      active = favorite->id;
    else if (!collections.empty())
      active = collections.front().id;
  }
  std::vector<std::string> expanded = restoredExpansion(collections, expandedCollectionIds);
  // No rows yet: the tree change that announces the loaded data comes next and builds them once
  // (for 10,000 expanded requests a build takes tens of milliseconds at start-up).
  restoringView_ = true;
  setActiveCollection(active);
  setExpandedCollectionIds(std::move(expanded));
  restoringView_ = false;
}

// Always returns false, so bool operations can end with `return failed(...)`.
bool TreeStore::failed(const std::string& error) {
  qWarning().noquote() << "tree change failed:" << QString::fromStdString(error);
  toasts_.toast(app_state::Toast{.kind = QStringLiteral("danger"), .message = QString::fromStdString(error)});
  return false;
}

void TreeStore::treeChanged() { Q_EMIT data_.treeChanged(); }

// The record is stored before it joins the list. If storing fails, nothing in memory changes and
// the result is empty.
QString TreeStore::createCollection() {
  if (!canEdit()) return {};
  records::Collection collection;
  collection.id = records::newId();
  if (data_.currentWorkspace) collection.workspaceId = data_.currentWorkspace->id;
  collection.ownerId = collection.createdBy = collection.updatedBy = data_.userId;
  // Equals the current count, so with three collections the new one gets 3.
  collection.sortOrder = static_cast<std::int64_t>(data_.collections.size());
  collection.createdAt = collection.updatedAt = records::nowIso();
  if (Result<void> stored = repository()->upsertCollection(collection); !stored) {
    failed(stored.error());
    return {};
  }
  data_.collections.push_back(collection);
  // After the list announces the change, the new collection becomes active, replaces the whole
  // expansion list as its only entry, and enters rename mode.
  treeChanged();
  setActiveCollection(collection.id);
  setExpandedCollectionIds({collection.id});
  const QString id = QString::fromStdString(collection.id);
  setRenamingCollectionId(id);
  return id;
}

// Any name text is stored as given, including blank, unlike renameRequest.
bool TreeStore::renameCollection(const QString& collectionId, const QString& name) {
  if (!canEdit()) return false;
  records::Collection* found = data_.findCollection(collectionId.toStdString());
  if (!found) return false;
  records::Collection renamed = *found;
  renamed.name = name.toStdString();
  renamed.updatedAt = records::nextUpdatedAt(found->updatedAt);
  renamed.updatedBy = data_.userId;
  // Nothing in memory changes unless the repository write succeeds; this holds for every edit
  // below.
  if (Result<void> stored = repository()->upsertCollection(renamed); !stored) return failed(stored.error());
  *data_.findCollection(renamed.id) = renamed;
  treeChanged();
  return true;
}

bool TreeStore::setCollectionAuth(const std::string& collectionId, const records::RequestAuth& auth) {
  if (!canEdit()) return false;
  records::Collection* found = data_.findCollection(collectionId);
  if (!found) return false;
  records::Collection changed = *found;
  changed.auth = auth;
  changed.updatedAt = records::nextUpdatedAt(found->updatedAt);
  changed.updatedBy = data_.userId;
  if (Result<void> stored = repository()->upsertCollection(changed); !stored) return failed(stored.error());
  *data_.findCollection(changed.id) = changed;
  treeChanged();
  return true;
}

bool TreeStore::toggleFavoriteCollection(const QString& collectionId) {
  if (!canEdit()) return false;
  records::Collection* found = data_.findCollection(collectionId.toStdString());
  if (!found) return false;
  records::Collection toggled = *found;
  // Unfavouriting keeps whatever sortOrder the favourite had.
  toggled.favorite = !found->favorite;
  // Computed while this collection is not yet a favourite, so its own number does not count.
  if (toggled.favorite) toggled.sortOrder = favoriteSortOrder(data_.collections);
  toggled.updatedAt = records::nextUpdatedAt(found->updatedAt);
  toggled.updatedBy = data_.userId;
  if (Result<void> stored = repository()->upsertCollection(toggled); !stored) return failed(stored.error());
  *data_.findCollection(toggled.id) = toggled;
  treeChanged();
  return true;
}

// Returns the new folder's id, or empty when editing is not allowed, the collection or parent is
// unknown, the depth limit is hit, or storing fails.
QString TreeStore::createFolder(const QString& collectionId, const QString& parentFolderId) {
  if (!canEdit()) return {};
  const std::string collection = collectionId.toStdString();
  const std::optional<std::string> parent = optionalId(parentFolderId);
  if (!data_.findCollection(collection)) return {};
  if (parent) {
    const records::Folder* parentFolder = data_.findFolder(*parent);
    // A parent in another collection would split the subtree across two collections.
    if (!parentFolder || parentFolder->collectionId != collection) return {};
  }
  // The depth is measured across all loaded folders; the parent was already checked to be in this
  // collection.
  if (!canCreateFolderIn(data_.folders, parent)) {
    toasts_.toast(
        app_state::Toast{.kind = QStringLiteral("danger"), .message = QString::fromLatin1(kNestLimitMessage)});
    return {};
  }
  records::Folder folder;
  folder.id = records::newId();
  if (data_.currentWorkspace) folder.workspaceId = data_.currentWorkspace->id;
  folder.ownerId = folder.createdBy = folder.updatedBy = data_.userId;
  folder.collectionId = collection;
  folder.parentFolderId = parent;
  // Counts the existing siblings under the same collection and parent. Example: two top-level
  // folders already exist, so a third top-level one gets 2.
  folder.sortOrder = std::count_if(data_.folders.begin(), data_.folders.end(), [&](const records::Folder& f) {
    return f.collectionId == collection && f.parentFolderId == parent;
  });
  folder.createdAt = folder.updatedAt = records::nowIso();
  if (Result<void> stored = repository()->upsertFolder(folder); !stored) {
    failed(stored.error());
    return {};
  }
  data_.folders.push_back(folder);
  treeChanged();
  return QString::fromStdString(folder.id);
}

bool TreeStore::renameFolder(const QString& folderId, const QString& name) {
  if (!canEdit()) return false;
  records::Folder* found = data_.findFolder(folderId.toStdString());
  if (!found) return false;
  records::Folder renamed = *found;
  renamed.name = name.toStdString();
  renamed.updatedAt = records::nextUpdatedAt(found->updatedAt);
  renamed.updatedBy = data_.userId;
  if (Result<void> stored = repository()->upsertFolder(renamed); !stored) return failed(stored.error());
  *data_.findFolder(renamed.id) = renamed;
  treeChanged();
  return true;
}

// The parent folder, when given, must belong to the same collection, the same rule createFolder
// keeps.
QString TreeStore::createRequest(const QString& collectionId, const QString& folderId) {
  if (!canEdit()) return {};
  const std::string collection = collectionId.toStdString();
  const std::optional<std::string> folder = optionalId(folderId);
  if (!data_.findCollection(collection)) return {};
  if (folder) {
    const records::Folder* parent = data_.findFolder(*folder);
    if (!parent || parent->collectionId != collection) return {};
  }
  records::Request request = records::newRequestRecord();
  request.collectionId = collection;
  request.folderId = folder;
  if (data_.currentWorkspace) request.workspaceId = data_.currentWorkspace->id;
  request.ownerId = data_.userId;
  // Sibling count for requests directly in this folder, or at the collection's top level when
  // there is no folder.
  request.sortOrder = std::count_if(data_.requests.begin(), data_.requests.end(), [&](const records::Request& r) {
    return r.collectionId == collection && r.folderId == folder;
  });
  if (Result<void> stored = repository()->upsertRequest(request); !stored) {
    failed(stored.error());
    return {};
  }
  data_.requests.push_back(request);
  treeChanged();
  // The request's collection becomes active, and when a tabs store is set the request opens in a
  // tab.
  setActiveCollection(collection);
  const QString id = QString::fromStdString(request.id);
  if (tabs_) tabs_->openRequest(id);
  return id;
}

QString TreeStore::duplicateRequest(const QString& requestId) {
  if (!canEdit()) return {};
  const records::Request* source = data_.findRequest(requestId.toStdString());
  if (!source) return {};
  // The copy keeps the source's collection, folder and remaining fields; only the id, name,
  // timestamps, sortOrder and deletedAt are changed.
  records::Request copy = *source;
  copy.id = records::newId();
  copy.name = source->name + " copy";
  copy.createdAt = copy.updatedAt = records::nowIso();
  // One above the source, so when sorted by number it follows the source.
  copy.sortOrder = source->sortOrder + 1;
  // A copy starts undeleted even if its source carried a deletion mark.
  copy.deletedAt.reset();
  if (Result<void> stored = repository()->upsertRequest(copy); !stored) {
    failed(stored.error());
    return {};
  }
  data_.requests.push_back(copy);
  treeChanged();
  const QString id = QString::fromStdString(copy.id);
  if (tabs_) tabs_->openRequest(id);
  return id;
}

bool TreeStore::renameRequest(const QString& requestId, const QString& name) {
  if (!canEdit()) return false;
  // Surrounding whitespace is cut, and a name that is blank after trimming is refused.
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return false;
  records::Request* found = data_.findRequest(requestId.toStdString());
  if (!found) return false;
  records::Request renamed = *found;
  renamed.name = trimmed.toStdString();
  renamed.updatedAt = records::nextUpdatedAt(found->updatedAt);
  renamed.updatedBy = data_.userId;
  if (Result<void> stored = repository()->upsertRequest(renamed); !stored) return failed(stored.error());
  *data_.findRequest(renamed.id) = renamed;
  treeChanged();
  // Open drafts take the new name, so saving a tab does not write the old one back.
  if (tabs_) tabs_->updateDraftsOf(renamed.id, [&renamed](records::Request& draft) { draft.name = renamed.name; });
  return true;
}

// `kind` is "request" or "folder"; any other text returns false without changes.
bool TreeStore::reparent(const QString& kind, const QString& itemId, const QString& targetCollectionId,
                         const QString& targetFolderId) {
  if (!canEdit()) return false;
  const std::string id = itemId.toStdString();
  const std::string collection = targetCollectionId.toStdString();
  const std::optional<std::string> target = optionalId(targetFolderId);
  if (!data_.findCollection(collection)) return false;
  if (target) {
    // The target folder must be shown in the target collection, or the item would be lost from view.
    const records::Folder* folder = data_.findFolder(*target);
    if (!folder || folder->collectionId != collection) return false;
  }
  db::Repository& repo = *repository();
  // One timestamp is shared by every record this move rewrites.
  const std::string now = records::nowIso();

  if (kind == QLatin1String("request")) {
    const records::Request* found = data_.findRequest(id);
    if (!found) return false;
    records::Request moved = *found;
    moved.collectionId = collection;
    moved.folderId = target;
    moved.updatedAt = now;
    if (Result<void> stored = repo.upsertRequest(moved); !stored) return failed(stored.error());
    replaceById(data_.requests, moved);
    treeChanged();
    // An open tab of the request saves it where it now is, not back where it was.
    if (tabs_)
      tabs_->updateDraftsOf(id, [&moved](records::Request& draft) {
        draft.collectionId = moved.collectionId;
        draft.folderId = moved.folderId;
      });
    return true;
  }
  if (kind != QLatin1String("folder")) return false;
  const records::Folder* found = data_.findFolder(id);
  if (!found) return false;
  // Only folders meet the subtree and depth rules; a request moves to any valid target.
  if (!canMoveFolderInto(data_.folders, id, target)) {
    toasts_.toast(
        app_state::Toast{.kind = QStringLiteral("danger"), .message = QString::fromLatin1(kMoveRefusedMessage)});
    return false;
  }
  // Within the same collection only the moved folder's own record is rewritten; its descendants
  // keep their collection id.
  const bool otherCollection = found->collectionId != collection;
  records::Folder moved = *found;
  moved.collectionId = collection;
  moved.parentFolderId = target;
  moved.updatedAt = now;
  std::vector<records::Folder> folders{moved};
  std::vector<records::Request> requests;
  if (otherCollection) {
    const std::vector<std::string> below = descendantFolderIds(data_.folders, id);
    std::unordered_set<std::string> subtree(below.begin(), below.end());
    subtree.insert(id);
    for (const records::Folder& folder : data_.folders) {
      // The moved folder is already first in `folders`, with its new parent.
      if (folder.id == id || !subtree.contains(folder.id)) continue;
      records::Folder changed = folder;
      changed.collectionId = collection;
      changed.updatedAt = now;
      folders.push_back(std::move(changed));
    }
    for (const records::Request& request : data_.requests) {
      // Requests with no folder sit at a collection's top level and never belong to a folder
      // subtree.
      if (!request.folderId || !subtree.contains(*request.folderId)) continue;
      records::Request changed = request;
      changed.collectionId = collection;
      changed.updatedAt = now;
      requests.push_back(std::move(changed));
    }
  }
  // Every changed record is stored before any list changes; a failure leaves the lists as they
  // were (the rows already written are corrected by the next move or reload).
  for (const records::Folder& folder : folders)
    if (Result<void> stored = repo.upsertFolder(folder); !stored) return failed(stored.error());
  for (const records::Request& request : requests)
    if (Result<void> stored = repo.upsertRequest(request); !stored) return failed(stored.error());
  // Lists change only after every write has succeeded.
  for (const records::Folder& folder : folders) replaceById(data_.folders, folder);
  for (const records::Request& request : requests) replaceById(data_.requests, request);
  treeChanged();
  if (tabs_)
    for (const records::Request& request : requests)
      tabs_->updateDraftsOf(request.id, [&collection](records::Request& draft) { draft.collectionId = collection; });
  return true;
}

// A set `deletedAt` marks every record as deleted, and nullopt clears the marks. Returns the first
// error text, or nullopt when all writes succeed.
std::optional<std::string> TreeStore::storeTombstones(const Deleted& deleted,
                                                      const std::optional<std::string>& deletedAt) {
  db::Repository& repo = *repository();
  // Deleting stores the contents before their collection; restoring stores the collection first,
  // so a reader never meets contents whose collection is gone.
  const bool restoring = !deletedAt.has_value();
  // Each write takes the deletedAt value as an argument, so the same list serves both for applying
  // and for rolling back.
  std::vector<std::function<Result<void>(const std::optional<std::string>&)>> writes;
  auto addCollection = [&] {
    if (!deleted.collection) return;
    // The lambdas hold references to `repo` and `deleted`, which is sound only because every write
    // runs before this call returns.
    writes.push_back([&repo, &deleted](const std::optional<std::string>& at) {
      records::Collection c = *deleted.collection;
      c.deletedAt = at;
      return repo.upsertCollection(c);
    });
  };
  if (restoring) addCollection();
  for (const records::Folder& folder : deleted.folders)
    writes.push_back([&repo, &folder](const std::optional<std::string>& at) {
      records::Folder f = folder;
      f.deletedAt = at;
      return repo.upsertFolder(f);
    });
  for (const records::Request& request : deleted.requests)
    writes.push_back([&repo, &request](const std::optional<std::string>& at) {
      records::Request r = request;
      r.deletedAt = at;
      return repo.upsertRequest(r);
    });
  if (!restoring) addCollection();

  // Example: a delete with three writes whose third fails reruns writes 0 and 1 with nullopt,
  // clearing their marks. A failed restore instead marks the rows deleted again with a fresh time.
  // Errors during the rollback are ignored.
  for (std::size_t i = 0; i < writes.size(); ++i) {
    Result<void> stored = writes[i](deletedAt);
    if (stored) continue;
    // Put the rows already written back as they were, so the database matches the lists.
    const std::optional<std::string> previous =
        restoring ? std::optional<std::string>(records::nowIso()) : std::nullopt;
    for (std::size_t j = 0; j < i; ++j) (void)writes[j](previous);
    return stored.error();
  }
  return std::nullopt;
}

// Removes by id, so records already gone from the lists are skipped without error.
void TreeStore::removeFromLists(const Deleted& deleted) {
  std::unordered_set<std::string> folderIds, requestIds;
  for (const records::Folder& folder : deleted.folders) folderIds.insert(folder.id);
  for (const records::Request& request : deleted.requests) requestIds.insert(request.id);
  std::erase_if(data_.folders, [&](const records::Folder& f) { return folderIds.contains(f.id); });
  std::erase_if(data_.requests, [&](const records::Request& r) { return requestIds.contains(r.id); });
  if (deleted.collection) {
    const std::string& id = deleted.collection->id;
    std::erase_if(data_.collections, [&id](const records::Collection& c) { return c.id == id; });
  }
}

// The QPointer makes an undo pressed after the store is destroyed do nothing. The shared_ptr keeps
// the Deleted record alive for both the toast and the timer.
void TreeStore::offerUndo(const std::string& name, std::shared_ptr<Deleted> deleted) {
  QPointer<TreeStore> self(this);
  toasts_.toast(app_state::Toast{.kind = QStringLiteral("undo"),
                                 .message = QStringLiteral("Deleted ") + QString::fromStdString(name),
                                 .onUndo = [self, deleted] {
                                   if (self) self->undoDelete(*deleted);
                                 }});
  // The closed tabs' spilled responses stay on disk while an undo can still show them again.
  if (deleted->tabs.empty()) return;
  // Fires once the toast's time and its leave animation have passed. The timer's context is
  // `this`, so it does not fire after the store is destroyed.
  QTimer::singleShot(records::UNDO_TOAST_MS + app_state::kToastLeaveMs, this, [this, deleted] {
    if (!deleted->undone && tabs_) tabs_->releaseResponses(deleted->tabs);
  });
}

void TreeStore::undoDelete(Deleted& deleted) {
  // A repeated undo does nothing. A failed undo leaves `undone` false and changes no list.
  if (deleted.undone) return;
  if (std::optional<std::string> error = storeTombstones(deleted, std::nullopt)) {
    failed(*error);
    return;
  }
  deleted.undone = true;
  // A record whose id is already listed is not added a second time. Restored records are appended
  // at the end of their lists.
  if (deleted.collection && !containsId(data_.collections, deleted.collection->id))
    data_.collections.push_back(*deleted.collection);
  for (const records::Folder& folder : deleted.folders)
    if (!containsId(data_.folders, folder.id)) data_.folders.push_back(folder);
  for (const records::Request& request : deleted.requests)
    if (!containsId(data_.requests, request.id)) data_.requests.push_back(request);
  treeChanged();
  // A restored collection always comes back expanded.
  if (deleted.collection && !isExpanded(deleted.collection->id)) {
    std::vector<std::string> expanded = expanded_;
    expanded.push_back(deleted.collection->id);
    setExpandedCollectionIds(std::move(expanded));
  }
  // The taken tabs reopen, and whatever reopenTabs returns is passed on to releaseResponses.
  if (tabs_ && !deleted.tabs.empty()) tabs_->releaseResponses(tabs_->reopenTabs(deleted.tabs));
}

bool TreeStore::deleteCollection(const QString& collectionId) {
  if (!canEdit()) return false;
  const std::string id = collectionId.toStdString();
  const records::Collection* found = data_.findCollection(id);
  if (!found) return false;
  auto deleted = std::make_shared<Deleted>();
  deleted->collection = *found;
  // Every folder and request carrying this collection's id is taken, at any nesting depth.
  for (const records::Folder& folder : data_.folders)
    if (folder.collectionId == id) deleted->folders.push_back(folder);
  std::unordered_set<std::string> requestIds;
  for (const records::Request& request : data_.requests)
    if (request.collectionId == id) {
      deleted->requests.push_back(request);
      requestIds.insert(request.id);
    }
  // Storing happens before any list changes; if it fails, the collection stays as it was.
  if (std::optional<std::string> error = storeTombstones(*deleted, records::nowIso())) return failed(*error);

  removeFromLists(*deleted);
  if (tabs_)
    deleted->tabs = tabs_->takeTabs(
        [&](const records::Tab& tab, const records::Request* draft) {
          return requestIds.contains(tab.requestId) ||
                 (draft && (requestIds.contains(draft->id) || draft->collectionId == id));
        },
        tabs::TabsStore::ActiveFallback::Last);
  treeChanged();
  // If the deleted collection was active, the first remaining collection becomes active, or none
  // when none are left.
  if (activeCollectionId_ == id)
    setActiveCollection(data_.collections.empty() ? std::nullopt
                                                  : std::optional<std::string>(data_.collections.front().id));
  if (isExpanded(id)) {
    std::vector<std::string> expanded = expanded_;
    std::erase(expanded, id);
    setExpandedCollectionIds(std::move(expanded));
  }
  if (renamingCollectionId_ == id) setRenamingCollectionId(QString());
  // The name comes from the saved copy, because `found` points into the list that removeFromLists
  // just changed.
  offerUndo(deleted->collection->name, deleted);
  return true;
}

bool TreeStore::deleteFolder(const QString& folderId) {
  if (!canEdit()) return false;
  const std::string id = folderId.toStdString();
  const records::Folder* found = data_.findFolder(id);
  if (!found) return false;
  auto deleted = std::make_shared<Deleted>();
  deleted->folders.push_back(*found);
  // The name is copied now, because removeFromLists invalidates `found`.
  const std::string name = found->name;
  const std::vector<std::string> below = descendantFolderIds(data_.folders, id);
  std::unordered_set<std::string> subtree(below.begin(), below.end());
  for (const records::Folder& folder : data_.folders)
    if (subtree.contains(folder.id)) deleted->folders.push_back(folder);
  // The folder's own id is added only after its descendants were collected, so it is not pushed a
  // second time.
  subtree.insert(id);
  std::unordered_set<std::string> requestIds;
  for (const records::Request& request : data_.requests)
    if (request.folderId && subtree.contains(*request.folderId)) {
      deleted->requests.push_back(request);
      requestIds.insert(request.id);
    }
  if (std::optional<std::string> error = storeTombstones(*deleted, records::nowIso())) return failed(*error);

  removeFromLists(*deleted);
  if (tabs_)
    deleted->tabs = tabs_->takeTabs(
        [&](const records::Tab& tab, const records::Request*) { return requestIds.contains(tab.requestId); },
        tabs::TabsStore::ActiveFallback::First);
  treeChanged();
  offerUndo(name, deleted);
  return true;
}

bool TreeStore::deleteRequest(const QString& requestId) {
  if (!canEdit()) return false;
  const std::string id = requestId.toStdString();
  const records::Request* found = data_.findRequest(id);
  if (!found) return false;
  auto deleted = std::make_shared<Deleted>();
  deleted->requests.push_back(*found);
  if (std::optional<std::string> error = storeTombstones(*deleted, records::nowIso())) return failed(*error);

  removeFromLists(*deleted);
  if (tabs_)
    deleted->tabs =
        tabs_->takeTabs([&](const records::Tab& tab, const records::Request*) { return tab.requestId == id; },
                        tabs::TabsStore::ActiveFallback::First);
  treeChanged();
  // Reads the name from the saved copy, since `found` may no longer be valid after
  // removeFromLists.
  offerUndo(deleted->requests.front().name, deleted);
  return true;
}

}  // namespace vexlo::core::tree
