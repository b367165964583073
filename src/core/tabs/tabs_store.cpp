// TabsStore: tab operations, drafts and saving, the close prompt and queue, and the stored session.
#include "core/tabs/tabs_store.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <unordered_set>

#include "core/app_state/toast_list.h"
#include "core/app_state/workspace_data.h"
#include "core/db/repository.h"
#include "core/local_storage.h"
#include "core/records/ids.h"
#include "core/records/query_string.h"
#include "core/records/record_json.h"
#include "core/records/request_factory.h"
#include "core/tree/tree_store.h"

namespace vexlo::core::tabs {

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

const QString kViewOnlyTitle = QStringLiteral("Can't save in this workspace");
const QString kViewOnlyMessage = QStringLiteral(
    "Your role is view-only. You can send requests and try edits in this tab, but changes won't be saved to the "
    "shared workspace.");
const QString kMissingCollectionMessage =
    QStringLiteral("This request's collection is missing. Create a new request in a collection and try again.");

}  // namespace

// Each field is set only when it is present with the JSON type it needs. A missing or wrongly
// typed field stays unset, which patchDraft reads as "leave as is". A value that is not an object
// gives an empty patch.
DraftPatch draftPatchFromJson(const Json& json) {
  DraftPatch patch;
  if (!json.is_object()) return patch;
  auto textField = [&json](const char* key) -> std::optional<std::string> {
    auto it = json.find(key);
    if (it == json.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  patch.name = textField("name");
  patch.method = textField("method");
  patch.url = textField("url");
  if (auto it = json.find("headers"); it != json.end() && it->is_array())
    patch.headers = records::keyValueRowsFromJson(*it);
  if (auto it = json.find("queryParams"); it != json.end() && it->is_array())
    patch.queryParams = records::keyValueRowsFromJson(*it);
  if (auto it = json.find("body"); it != json.end() && it->is_object()) patch.body = records::requestBodyFromJson(*it);
  if (auto it = json.find("auth"); it != json.end() && it->is_object()) patch.auth = records::requestAuthFromJson(*it);
  if (auto it = json.find("settings"); it != json.end() && it->is_object())
    patch.settings = records::requestSettingsFromJson(*it);
  if (auto it = json.find("scripts"); it != json.end() && it->is_object())
    patch.scripts = records::requestScriptsFromJson(*it);
  return patch;
}

// ---- the tab bar's model ----

TabListModel::TabListModel(const TabsStore& store, QObject* parent) : QAbstractListModel(parent), store_(store) {}

// The list is flat: only the root has rows, one per tab.
int TabListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : store_.count(); }

QVariant TabListModel::data(const QModelIndex& index, int role) const {
  // Rejects indexes that belong to another model, have a parent or are out of range.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  // Rows follow the order of tabSet().tabs.
  const records::Tab& tab = store_.tabSet().tabs[static_cast<std::size_t>(index.row())];
  const records::Request* draft = store_.draft(tab.id);
  switch (role) {
    case IdRole: return text(tab.id);
    case RequestIdRole: return text(tab.requestId);
    case Qt::DisplayRole:
    // A tab without a draft shows "Request" and "GET".
    case NameRole: return draft ? text(draft->name) : QStringLiteral("Request");
    case MethodRole: return draft ? text(draft->method) : QStringLiteral("GET");
    case DirtyRole: return tab.dirty;
    case ScratchRole: return tab.scratch.value_or(false);
    case ActiveRole: return store_.activeTabId() == tab.id;
    default: return {};
  }
}

// These are the names QML delegates use for the roles above.
QHash<int, QByteArray> TabListModel::roleNames() const {
  return {{IdRole, "tabId"},    {RequestIdRole, "requestId"}, {NameRole, "name"},    {MethodRole, "method"},
          {DirtyRole, "dirty"}, {ScratchRole, "scratch"},     {ActiveRole, "active"}};
}

// ---- the store ----

TabsStore::TabsStore(app_state::WorkspaceData& data, RepositoryRef repository, app_state::ToastList& toasts,
                     LocalStorage& storage, QObject* parent)
    : QObject(parent),
      data_(data),
      repository_(std::move(repository)),
      toasts_(toasts),
      storage_(storage),
      model_(*this) {
  // Only a stored "1" turns the setting on; a missing value reads as "0".
  alwaysDiscard_ = storage_.getItem(QString::fromLatin1(kDiscardUnsavedKey), QStringLiteral("0")) == QLatin1String("1");
  // The timer is single-shot and every scheduleSessionWrite restarts it, so a burst of changes is
  // written once, kSessionDelayMs after the last one.
  sessionTimer_.setSingleShot(true);
  sessionTimer_.setInterval(kSessionDelayMs);
  connect(&sessionTimer_, &QTimer::timeout, this, &TabsStore::flushSession);
}

// The window is closing or being rebuilt: what it showed last is what the next start restores.
TabsStore::~TabsStore() { flushSession(); }

void TabsStore::setTree(tree::TreeStore* tree) {
  // Changes to the tree's selection schedule a session write just as tab changes do; flushSession
  // and targetCollectionId read the tree only when it is set.
  tree_ = tree;
  // The selected and expanded collections are part of the stored session.
  connect(tree_, &tree::TreeStore::activeCollectionIdChanged, this, &TabsStore::scheduleSessionWrite);
  connect(tree_, &tree::TreeStore::expandedCollectionIdsChanged, this, &TabsStore::scheduleSessionWrite);
}

QString TabsStore::activeRequestId() const {
  // Empty when no tab is active or when the active id names no tab.
  if (!set_.activeTabId) return {};
  const records::Tab* tab = set_.find(*set_.activeTabId);
  return tab ? text(tab->requestId) : QString();
}

const records::Request* TabsStore::draft(const std::string& tabId) const {
  // The pointer goes into the drafts map and lasts until that entry is erased.
  auto it = set_.drafts.find(tabId);
  return it == set_.drafts.end() ? nullptr : &it->second;
}

const records::Request* TabsStore::activeDraft() const { return set_.activeTabId ? draft(*set_.activeTabId) : nullptr; }

QString TabsStore::closePromptName() const {
  // Empty when no prompt is open. Gives "New request" when the draft is missing or its name is
  // blank after trimming.
  if (!closePromptTabId_) return {};
  const records::Request* prompted = draft(*closePromptTabId_);
  if (!prompted || QString::fromStdString(prompted->name).trimmed().isEmpty()) return QStringLiteral("New request");
  return text(prompted->name);
}

void TabsStore::changed() {
  // Every change funnels through here: the tab list is announced and a session write is scheduled.
  Q_EMIT tabsChanged();
  scheduleSessionWrite();
}

void TabsStore::scheduleSessionWrite() {
  // Does nothing until startSessionSaving has run, so changes made before then schedule no write.
  if (sessionSaving_) sessionTimer_.start();
}

void TabsStore::leaveActiveTab(const std::optional<std::string>& keep) {
  // Asks the active tab's send to stop, unless that tab is `keep`, the one about to become active
  // again.
  if (set_.activeTabId && set_.activeTabId != keep) Q_EMIT tabSendCancelRequested(text(*set_.activeTabId));
}

void TabsStore::activate(const std::optional<std::string>& tabId) {
  // The previous id is taken before the change so that both rows can be refreshed.
  const std::optional<std::string> previous = set_.activeTabId;
  set_.activeTabId = tabId;
  if (tabId) {
    // Each activation derives the body mode from the content again.
    if (auto it = set_.drafts.find(*tabId); it != set_.drafts.end()) {
      // Normalizing runs even when the tab was already active, and draftChanged fires only when
      // normalizing changed something.
      records::Request normalized = records::normalizeDraft(it->second);
      if (!(normalized == it->second)) {
        it->second = std::move(normalized);
        Q_EMIT draftChanged(text(*tabId));
      }
    }
  }
  // Activating the tab that is already active emits no row, active or session signals.
  if (previous == tabId) return;
  if (previous) tabRowChanged(*previous);
  if (tabId) tabRowChanged(*tabId);
  Q_EMIT activeTabChanged();
  scheduleSessionWrite();
}

void TabsStore::tabRowChanged(const std::string& tabId) {
  // Unknown ids are ignored, and only the one row is refreshed.
  const int row = set_.indexOf(tabId);
  if (row < 0) return;
  const QModelIndex index = model_.index(row);
  Q_EMIT model_.dataChanged(index, index);
}

void TabsStore::insertTab(int position, records::Tab tab, records::Request draft,
                          std::optional<records::ResponseRecord> response) {
  // The position is clamped into 0..count(). For example, position 10 with 3 tabs inserts at 3,
  // the end; a negative position inserts at 0.
  position = std::clamp(position, 0, count());
  // The draft and response are stored inside the insert bracket, before the tab joins the vector.
  // An existing draft or response under the same id is replaced.
  model_.beginInsertRows(QModelIndex(), position, position);
  set_.drafts[tab.id] = std::move(draft);
  if (response) set_.responses[tab.id] = std::move(*response);
  set_.tabs.insert(set_.tabs.begin() + position, std::move(tab));
  model_.endInsertRows();
  changed();
}

void TabsStore::appendTab(records::Tab tab, records::Request draft) {
  insertTab(count(), std::move(tab), std::move(draft), std::nullopt);
}

std::optional<ClosedTab> TabsStore::removeTab(const std::string& tabId) {
  // For an unknown id, nothing is removed and nothing is answered.
  const int row = set_.indexOf(tabId);
  if (row < 0) return std::nullopt;
  ClosedTab closed;
  closed.position = row;
  // The active id is left as it is even when this tab was active, so callers choose the next one.
  // The spilled body is not released here either: closeTab releases it, and takeTabs keeps it for
  // reopening.
  closed.wasActive = set_.activeTabId == tabId;
  model_.beginRemoveRows(QModelIndex(), row, row);
  closed.tab = set_.tabs[static_cast<std::size_t>(row)];
  set_.tabs.erase(set_.tabs.begin() + row);
  if (auto it = set_.drafts.find(tabId); it != set_.drafts.end()) {
    closed.draft = std::move(it->second);
    set_.drafts.erase(it);
  }
  if (auto it = set_.responses.find(tabId); it != set_.responses.end()) {
    closed.response = std::move(it->second);
    set_.responses.erase(it);
  }
  model_.endRemoveRows();
  // A prompt open for this tab has nothing left to ask about.
  if (closePromptTabId_ == tabId) setClosePrompt(std::nullopt);
  changed();
  return closed;
}

void TabsStore::resetModel(const std::function<void()>& change) {
  // The previous active id is kept so that it can be compared once the change is done.
  const std::optional<std::string> previousActive = set_.activeTabId;
  model_.beginResetModel();
  change();
  model_.endResetModel();
  // After the change, the prompt and the close queue drop tabs that no longer exist, so draining
  // never prompts for a tab that is gone.
  if (closePromptTabId_ && set_.indexOf(*closePromptTabId_) < 0) setClosePrompt(std::nullopt);
  std::erase_if(closeQueue_, [this](const std::string& id) { return set_.indexOf(id) < 0; });
  changed();
  // activeTabChanged fires only when the change moved the active id. activate is not called here,
  // so no draft is normalized.
  if (previousActive != set_.activeTabId) Q_EMIT activeTabChanged();
}

void TabsStore::setClosePrompt(std::optional<std::string> tabId) {
  // Setting the same id again emits nothing.
  if (closePromptTabId_ == tabId) return;
  closePromptTabId_ = std::move(tabId);
  Q_EMIT closePromptChanged();
}

void TabsStore::releaseSpill(const std::optional<records::ResponseRecord>& response) {
  // Only a non-empty spill path is announced through responseSpillReleased.
  if (response && response->bodySpillPath && !response->bodySpillPath->empty())
    Q_EMIT responseSpillReleased(text(*response->bodySpillPath));
}

std::string TabsStore::targetCollectionId() {
  // Tries, in order, the tree's active collection, the first loaded collection, then a collection
  // the tree creates. The answer is empty only when there is no tree and no collection.
  if (tree_ && tree_->activeCollectionId()) return *tree_->activeCollectionId();
  if (!data_.collections.empty()) return data_.collections.front().id;
  if (tree_) return tree_->createCollection().toStdString();
  return {};
}

// ---- opening and activating ----

void TabsStore::openRequest(const QString& requestId) {
  const records::Request* request = data_.findRequest(requestId.toStdString());
  // An id that is not among the loaded requests opens nothing.
  if (!request) return;
  // Copied first, because the tab operations below emit signals while `request` still points into
  // the loaded list.
  const std::string collectionId = request->collectionId;
  // A request that is already open is activated in its tab rather than opened twice; the first
  // such tab is used.
  auto existing = std::find_if(set_.tabs.begin(), set_.tabs.end(),
                               [&request](const records::Tab& tab) { return tab.requestId == request->id; });
  if (existing != set_.tabs.end()) {
    const std::string tabId = existing->id;
    // Passing the tab's own id keeps its send running when it is already active.
    leaveActiveTab(tabId);
    activate(tabId);
  } else {
    leaveActiveTab();
    // Opens a clean tab with scratch unset, showing the request as loaded.
    records::Tab tab{records::newId(), request->id, false, std::nullopt};
    const std::string tabId = tab.id;
    appendTab(std::move(tab), records::normalizeDraft(*request));
    activate(tabId);
  }
  if (tree_) tree_->setActiveCollection(collectionId);
}

void TabsStore::openDraft(const records::Request& draft) {
  leaveActiveTab();
  // The given draft opens as a dirty scratch tab.
  records::Tab tab{records::newId(), draft.id, true, true};
  const std::string tabId = tab.id;
  appendTab(std::move(tab), records::normalizeDraft(draft));
  activate(tabId);
}

void TabsStore::createNewRequest() {
  // May create a collection when there is none.
  const std::string collectionId = targetCollectionId();
  records::Request request = records::newRequestRecord();
  request.collectionId = collectionId;
  if (data_.currentWorkspace) request.workspaceId = data_.currentWorkspace->id;
  request.ownerId = data_.userId;
  // Places the request after the top-level requests of its collection: with 3 already there,
  // sortOrder is 3.
  request.sortOrder = std::count_if(data_.requests.begin(), data_.requests.end(), [&](const records::Request& r) {
    return r.collectionId == collectionId && !r.folderId;
  });
  leaveActiveTab();
  // Opens a clean scratch tab, which restoreSession keeps even though its request isn't stored.
  records::Tab tab{records::newId(), request.id, false, true};
  const std::string tabId = tab.id;
  appendTab(std::move(tab), records::normalizeDraft(std::move(request)));
  activate(tabId);
}

void TabsStore::duplicateTab(const QString& tabId) {
  // Copies the tab's draft, unsaved edits included; a missing draft copies nothing.
  const records::Request* source = draft(tabId.toStdString());
  if (!source) return;
  records::Request copy = *source;
  copy.id = records::newId();
  // An unnamed source gives "Request copy", and "Login" gives "Login copy".
  copy.name = (source->name.empty() ? std::string("Request") : source->name) + " copy";
  copy.updatedAt = records::nowIso();
  copy.updatedBy = data_.userId;
  leaveActiveTab();
  // The copy opens dirty and scratch, since it has not been saved.
  records::Tab tab{records::newId(), copy.id, true, true};
  const std::string newTabId = tab.id;
  const std::string collectionId = copy.collectionId;
  appendTab(std::move(tab), records::normalizeDraft(std::move(copy)));
  activate(newTabId);
  if (tree_ && !collectionId.empty()) tree_->setActiveCollection(collectionId);
}

void TabsStore::setActiveTab(const QString& tabId) {
  const std::string id = tabId.toStdString();
  // Unknown ids are ignored.
  if (set_.indexOf(id) < 0) return;
  leaveActiveTab(id);
  activate(id);
  // The tree selects the collection of the tab's draft, when the draft has one.
  if (const records::Request* active = draft(id); tree_ && active && !active->collectionId.empty())
    tree_->setActiveCollection(active->collectionId);
}

// ---- drafts and saving ----

void TabsStore::patchDraft(const DraftPatch& patch) {
  // Only the active tab's draft is patched.
  if (!set_.activeTabId) return;
  auto it = set_.drafts.find(*set_.activeTabId);
  if (it == set_.drafts.end()) return;
  records::Request& draft = it->second;
  // Each field the patch carries replaces the draft's value whole, and unset fields stay as they
  // are.
  if (patch.name) draft.name = *patch.name;
  if (patch.method) draft.method = *patch.method;
  if (patch.headers) draft.headers = *patch.headers;
  if (patch.body) draft.body = *patch.body;
  if (patch.auth) draft.auth = *patch.auth;
  if (patch.settings) draft.settings = *patch.settings;
  if (patch.scripts) draft.scripts = *patch.scripts;
  if (patch.queryParams) draft.queryParams = *patch.queryParams;
  if (patch.url) {
    draft.url = *patch.url;
    // A new URL without its own query rows rebuilds them from the URL, given the old rows. When
    // the patch carries both, the rows are taken as given.
    if (!patch.queryParams) draft.queryParams = records::rowsFromUrl(draft.url, draft.queryParams);
  }
  // Every patch marks the tab, even one that changes nothing.
  set_.tabs[static_cast<std::size_t>(set_.indexOf(*set_.activeTabId))].dirty = true;
  // The dirty flag set just above assumes the active tab is in the list.
  tabRowChanged(*set_.activeTabId);
  Q_EMIT draftChanged(text(*set_.activeTabId));
  changed();
}

void TabsStore::patchDraft(const QVariantMap& fields) {
  // The map goes through JSON so that both entry points share draftPatchFromJson's type rules; for
  // example, a number given as "name" is ignored.
  const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(fields)).toJson(QJsonDocument::Compact);
  patchDraft(draftPatchFromJson(
      records::parseJsonText(std::string_view(json.constData(), static_cast<std::size_t>(json.size())))));
}

bool TabsStore::saveActive() {
  // A view-only role stops the save before anything is read.
  if (!data_.canEditTree()) {
    toasts_.toast(app_state::Toast{
        .kind = QStringLiteral("viewOnly"), .title = kViewOnlyTitle, .message = kViewOnlyMessage, .durationMs = 9000});
    return false;
  }
  if (!set_.activeTabId || !activeDraft()) return false;
  const std::string tabId = *set_.activeTabId;
  std::string collectionId = activeDraft()->collectionId;
  // A draft without a collection goes to the target collection, which may create one.
  if (collectionId.empty()) collectionId = targetCollectionId();
  db::Repository& repo = *repository();
  // A tombstoned collection counts as missing: a request saved into it would never be shown.
  Result<std::optional<records::Collection>> stored = repo.getCollectionById(collectionId);
  // Only a lookup that succeeded can prove the collection missing or deleted; a failed lookup is
  // reported with its own error below.
  if (stored.ok() && (!stored.value() || stored.value()->deletedAt)) {
    toasts_.toast(
        app_state::Toast{.kind = QStringLiteral("danger"), .message = kMissingCollectionMessage, .durationMs = 10000});
    return false;
  }
  auto failedWith = [this](const std::string& error) {
    toasts_.toast(app_state::Toast{.kind = QStringLiteral("danger"), .message = text(error)});
    return false;
  };
  // Each error from here on stops the save with a toast, and the tab stays dirty.
  if (!stored) return failedWith(stored.error());

  records::Request record = *activeDraft();
  record.collectionId = collectionId;
  record.updatedAt = records::nowIso();
  record.updatedBy = data_.userId;
  Result<records::Request> prepared = repo.prepareRequestForCloudSave(
      std::move(record), data_.currentWorkspace ? std::optional<std::string>(data_.currentWorkspace->id) : std::nullopt,
      data_.userId);
  if (!prepared) return failedWith(prepared.error());
  if (Result<void> written = repo.upsertRequest(*prepared); !written) return failedWith(written.error());
  // A cloud save is remembered only when signed in and when the record has a workspace.
  if (data_.signedIn && prepared->workspaceId) lastCloudSave_ = LastSave{prepared->id, prepared->updatedAt};

  Result<std::optional<records::Request>> readBack = repo.getRequestById(prepared->id);
  // The record read back is preferred; a failed or empty read-back falls back to the prepared one.
  const records::Request saved = readBack.ok() && readBack.value() ? *readBack.value() : *prepared;
  // The loaded list is updated in place, or extended with the saved record.
  if (records::Request* listed = data_.findRequest(saved.id))
    *listed = saved;
  else
    data_.requests.push_back(saved);
  // Saving may have moved a local-only collection into the workspace: show it as stored.
  if (Result<std::optional<records::Collection>> collection = repo.getCollectionById(collectionId);
      collection.ok() && collection.value() && !collection.value()->deletedAt)
    if (records::Collection* listed = data_.findCollection(collectionId)) *listed = *collection.value();
  Q_EMIT data_.treeChanged();

  // The tab may have closed meanwhile only if a listener closed it; look it up again.
  const int row = set_.indexOf(tabId);
  // The tab becomes clean and non-scratch, showing the saved record.
  if (row >= 0) {
    records::Tab& tab = set_.tabs[static_cast<std::size_t>(row)];
    tab.requestId = saved.id;
    tab.dirty = false;
    tab.scratch.reset();
    set_.drafts[tabId] = saved;
    tabRowChanged(tabId);
    Q_EMIT draftChanged(text(tabId));
    changed();
  }
  // Returns true even when the tab closed meanwhile, because the record is stored.
  return true;
}

void TabsStore::setResponse(const std::string& tabId, records::ResponseRecord response) {
  // Responses attach only to open tabs.
  if (set_.indexOf(tabId) < 0) return;
  auto it = set_.responses.find(tabId);
  // The old spill file is released only when the new response uses another path, so a response
  // that reuses the same file keeps it.
  if (it != set_.responses.end() && it->second.bodySpillPath != response.bodySpillPath) releaseSpill(it->second);
  set_.responses[tabId] = std::move(response);
  Q_EMIT responseChanged(text(tabId));
  changed();
}

const records::ResponseRecord* TabsStore::response(const std::string& tabId) const {
  auto it = set_.responses.find(tabId);
  return it == set_.responses.end() ? nullptr : &it->second;
}

void TabsStore::removeResponse(const std::string& tabId) {
  auto it = set_.responses.find(tabId);
  if (it == set_.responses.end()) return;
  // Moved out before erasing so that its spill can still be released.
  const records::ResponseRecord removed = std::move(it->second);
  set_.responses.erase(it);
  releaseSpill(removed);
  Q_EMIT responseChanged(text(tabId));
  changed();
}

void TabsStore::replaceDraft(const std::string& tabId, records::Request draft, bool markDirty) {
  const int index = set_.indexOf(tabId);
  // Unknown tab ids are ignored.
  if (index < 0) return;
  set_.drafts[tabId] = std::move(draft);
  // markDirty only ever sets the flag; passing false never clears it.
  if (markDirty) set_.tabs[static_cast<std::size_t>(index)].dirty = true;
  tabRowChanged(tabId);
  Q_EMIT draftChanged(text(tabId));
  changed();
}

// ---- closing ----

void TabsStore::closeTab(const QString& tabId) {
  const std::string id = tabId.toStdString();
  // Unknown ids are ignored.
  if (set_.indexOf(id) < 0) return;
  // The send is cancelled before the tab goes.
  Q_EMIT tabSendCancelRequested(tabId);
  const bool wasActive = set_.activeTabId == id;
  std::optional<ClosedTab> closed = removeTab(id);
  if (closed) releaseSpill(closed->response);
  // A closed active tab hands over to the last remaining tab, or to none.
  if (wasActive) activate(set_.tabs.empty() ? std::nullopt : std::optional<std::string>(set_.tabs.back().id));
}

void TabsStore::requestCloseTab(const QString& tabId) {
  const records::Tab* tab = set_.find(tabId.toStdString());
  if (!tab) return;
  // Closes at once when nothing could be saved anyway, when nothing is unsaved, or when the user
  // chose to always discard, then moves on through the queue. Otherwise the prompt opens, and the
  // queue waits for discard or save.
  if (!data_.canEditTree() || !tab->dirty || alwaysDiscard_) {
    closeTab(tabId);
    drainCloseTabQueue();
    return;
  }
  setClosePrompt(tab->id);
}

void TabsStore::forceCloseTab(const QString& tabId) {
  // Closing cancels the tab's send first.
  closeTab(tabId);
}

void TabsStore::enqueueCloseTabs(const QStringList& tabIds) {
  // Unknown ids and repeats are dropped, and the order is kept.
  std::vector<std::string> ids;
  for (const QString& tabId : tabIds) {
    const std::string id = tabId.toStdString();
    if (set_.indexOf(id) >= 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  if (ids.empty()) return;
  // Replaces any earlier queue: the first tab is asked about now, and the rest wait.
  closeQueue_.assign(ids.begin() + 1, ids.end());
  requestCloseTab(text(ids.front()));
}

void TabsStore::drainCloseTabQueue() {
  // A queued tab that closed some other way meanwhile is skipped rather than stopping the queue.
  while (!closeQueue_.empty()) {
    // The id is popped before requestCloseTab runs, because that call may drain the queue again
    // itself.
    const std::string next = closeQueue_.front();
    closeQueue_.erase(closeQueue_.begin());
    if (set_.indexOf(next) < 0) continue;
    // Handles one tab at a time: requestCloseTab either closes it and drains on, or opens a
    // prompt, and this loop stops.
    requestCloseTab(text(next));
    return;
  }
}

void TabsStore::closeOtherTabs(const QString& tabId) {
  QStringList others;
  for (const records::Tab& tab : set_.tabs)
    if (text(tab.id) != tabId) others.push_back(text(tab.id));
  enqueueCloseTabs(others);
}

void TabsStore::closeAllTabs() {
  QStringList all;
  for (const records::Tab& tab : set_.tabs) all.push_back(text(tab.id));
  enqueueCloseTabs(all);
}

void TabsStore::forceCloseAllTabs() {
  // The queue and prompt are cleared first; every tab then closes without a prompt.
  closeQueue_.clear();
  setClosePrompt(std::nullopt);
  // Iterates over a copy, because each close shrinks set_.tabs.
  const std::vector<records::Tab> all = set_.tabs;
  for (const records::Tab& tab : all) forceCloseTab(text(tab.id));
}

void TabsStore::cancelClosePrompt() {
  setClosePrompt(std::nullopt);
  // Cancelling also drops the tabs still queued.
  closeQueue_.clear();
}

void TabsStore::discardAndClosePrompt() {
  if (!closePromptTabId_) return;
  const QString id = text(*closePromptTabId_);
  // The prompted tab closes unsaved, then the queue resumes.
  closeTab(id);
  setClosePrompt(std::nullopt);
  drainCloseTabQueue();
}

void TabsStore::saveAndClosePrompt() {
  if (!closePromptTabId_) return;
  const QString id = text(*closePromptTabId_);
  // saveActive saves only the active tab, so the prompted tab is activated first.
  if (set_.activeTabId != closePromptTabId_) setActiveTab(id);
  // A refused save keeps the tab and the prompt: closing it would lose the draft the user asked to keep.
  if (!saveActive()) return;
  closeTab(id);
  setClosePrompt(std::nullopt);
  drainCloseTabQueue();
}

void TabsStore::setAlwaysDiscardUnsaved(bool discard) {
  // The choice is stored even when unchanged, but the signal fires only on a change.
  storage_.setItem(QString::fromLatin1(kDiscardUnsavedKey), discard ? QStringLiteral("1") : QStringLiteral("0"));
  if (discard == alwaysDiscard_) return;
  alwaysDiscard_ = discard;
  Q_EMIT alwaysDiscardUnsavedChanged();
}

// ---- used by the tree ----

std::vector<ClosedTab> TabsStore::takeTabs(
    const std::function<bool(const records::Tab&, const records::Request*)>& match, ActiveFallback fallback) {
  // match sees each tab together with its draft, or with null when it has none.
  std::vector<std::string> ids;
  for (const records::Tab& tab : set_.tabs)
    if (match(tab, draft(tab.id))) ids.push_back(tab.id);
  std::vector<ClosedTab> closed;
  if (ids.empty()) return closed;
  // Each remembers where it stood before any of them went, so reopening them in that order
  // rebuilds the list.
  std::vector<int> positions;
  // Example: with tabs A B C D, taking B and D records positions 1 and 3. Reinserting B at 1 and
  // then D at 3 gives A B C D again.
  for (const std::string& id : ids) positions.push_back(set_.indexOf(id));
  const std::optional<std::string> active = set_.activeTabId;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    Q_EMIT tabSendCancelRequested(text(ids[i]));
    // Spilled bodies stay with the closed tabs; the caller either reopens them or passes them to
    // releaseResponses.
    if (std::optional<ClosedTab> removed = removeTab(ids[i])) {
      removed->position = positions[i];
      closed.push_back(std::move(*removed));
    }
  }
  // A new active tab is chosen only when the active one was taken: the first or the last of the
  // rest, as `fallback` says.
  if (active && set_.indexOf(*active) < 0) {
    std::optional<std::string> next;
    if (!set_.tabs.empty()) next = fallback == ActiveFallback::First ? set_.tabs.front().id : set_.tabs.back().id;
    activate(next);
  }
  return closed;
}

std::vector<ClosedTab> TabsStore::reopenTabs(std::vector<ClosedTab> closed) {
  std::vector<ClosedTab> left;
  if (closed.empty()) return left;
  // Sorted by ascending position, so each insert lands where it stood once the earlier tabs are
  // back.
  std::sort(closed.begin(), closed.end(),
            [](const ClosedTab& a, const ClosedTab& b) { return a.position < b.position; });
  std::optional<std::string> rememberedActive, firstReopened;
  for (ClosedTab& tab : closed) {
    // A tab whose id is open again is not inserted twice; it is returned in the answer instead.
    if (set_.indexOf(tab.tab.id) >= 0) {
      left.push_back(std::move(tab));
      continue;
    }
    if (tab.wasActive) rememberedActive = tab.tab.id;
    if (!firstReopened) firstReopened = tab.tab.id;
    // A closed tab without a draft reopens with a default-constructed request.
    records::Request draft = tab.draft ? std::move(*tab.draft) : records::Request{};
    insertTab(tab.position, tab.tab, std::move(draft), std::move(tab.response));
  }
  // The active tab afterwards is the reopened tab that was active, otherwise the current active
  // tab, otherwise the first reopened tab.
  std::optional<std::string> next = rememberedActive   ? rememberedActive
                                    : set_.activeTabId ? set_.activeTabId
                                                       : firstReopened;
  if (next) {
    leaveActiveTab(next);
    activate(next);
  }
  return left;
}

void TabsStore::releaseResponses(const std::vector<ClosedTab>& closed) {
  for (const ClosedTab& tab : closed) releaseSpill(tab.response);
}

void TabsStore::updateDraftsOf(const std::string& requestId, const std::function<void(records::Request&)>& change) {
  // Every tab whose draft belongs to this request is changed, each with its own signals and
  // session scheduling.
  for (const records::Tab& tab : set_.tabs) {
    auto it = set_.drafts.find(tab.id);
    if (it == set_.drafts.end() || it->second.id != requestId) continue;
    change(it->second);
    tabRowChanged(tab.id);
    Q_EMIT draftChanged(text(tab.id));
    changed();
  }
}

void TabsStore::reconcile(const std::vector<records::Request>& requests) {
  std::vector<RemovedTab> removed;
  // The whole list may change, so the model is reset around the reconciliation.
  resetModel([&] { removed = reconcileTabs(set_, requests); });
  // Cancels and releases happen after the reset, once the removed tabs are out of the list.
  for (const RemovedTab& tab : removed) {
    Q_EMIT tabSendCancelRequested(text(tab.tab.id));
    releaseSpill(tab.response);
  }
  // Every remaining tab announces its draft, since clean tabs may have taken loaded versions.
  for (const records::Tab& tab : set_.tabs) Q_EMIT draftChanged(text(tab.id));
}

void TabsStore::retainTabsOfCollections(const std::vector<records::Collection>& collections) {
  std::unordered_set<std::string> ids;
  for (const records::Collection& collection : collections) ids.insert(collection.id);
  std::vector<ClosedTab> dropped;
  resetModel([&] {
    std::vector<records::Tab> kept;
    for (records::Tab& tab : set_.tabs) {
      const records::Request* tabDraft = draft(tab.id);
      // A tab is kept only if its draft belongs to a listed collection, so a tab without a draft
      // goes too.
      if (tabDraft && ids.contains(tabDraft->collectionId)) {
        kept.push_back(std::move(tab));
        continue;
      }
      ClosedTab gone;
      gone.tab = tab;
      if (auto it = set_.responses.find(tab.id); it != set_.responses.end()) {
        gone.response = std::move(it->second);
        set_.responses.erase(it);
      }
      set_.drafts.erase(tab.id);
      dropped.push_back(std::move(gone));
    }
    set_.tabs = std::move(kept);
    // When the active tab was dropped, the active id falls to the first remaining tab.
    if (set_.activeTabId && set_.indexOf(*set_.activeTabId) < 0)
      set_.activeTabId = set_.tabs.empty() ? std::nullopt : std::optional<std::string>(set_.tabs.front().id);
  });
  // Sends are cancelled and spills released after the reset.
  for (const ClosedTab& tab : dropped) Q_EMIT tabSendCancelRequested(text(tab.tab.id));
  releaseResponses(dropped);
}

// ---- the stored session ----

void TabsStore::adoptSession(TabSet set) {
  // Replaces the whole tab set, then activates its active tab so that the tab's draft is
  // normalized.
  resetModel([&] { set_ = std::move(set); });
  if (set_.activeTabId) activate(set_.activeTabId);
}

// Until this runs, neither scheduleSessionWrite nor flushSession writes anything.
void TabsStore::startSessionSaving() { sessionSaving_ = true; }

void TabsStore::flushSession() {
  if (!sessionSaving_) return;
  // A pending delayed write is dropped, because this write covers it.
  sessionTimer_.stop();
  std::optional<std::string> activeCollection;
  std::vector<std::string> expanded;
  if (tree_) {
    activeCollection = tree_->activeCollectionId();
    expanded = tree_->expandedCollectionIds();
  }
  // Stored under kSessionKey as JSON text, with the tree's selection included when a tree is set.
  const std::string json = records::dumpJson(records::toJson(sessionForStorage(set_, activeCollection, expanded)));
  storage_.setItem(QString::fromLatin1(kSessionKey), QString::fromStdString(json));
  Q_EMIT sessionWritten();
}

}  // namespace vexlo::core::tabs
