// The request history: recording with its cap, the panel's search, and the Open, Re-run and Save actions.
#include "core/send/history_store.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

#include "core/app_state/toast_list.h"
#include "core/app_state/workspace_data.h"
#include "core/db/background_writes.h"
#include "core/db/repository.h"
#include "core/records/ids.h"
#include "core/records/record_json.h"
#include "core/records/request_factory.h"
#include "core/send/send_pipeline.h"
#include "core/tabs/tabs_store.h"
#include "core/tree/tree_store.h"

namespace vexlo::core::send {

namespace {

QString qstr(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QString historyPathText(const std::string& url) {
  QString text = qstr(url);
  static const QRegularExpression schemeAndHost(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://[^/?#]*"));
  text.remove(schemeAndHost);
  if (text.startsWith(QLatin1String("{{"))) {
    // Only a placeholder at the very start is removed, up to the first "}}": "{{base}}/users?x=1"
    // becomes "/users?x=1".
    const qsizetype close = text.indexOf(QLatin1String("}}"));
    if (close >= 0) text = text.mid(close + 2);
  }
  return text.isEmpty() ? qstr(url) : text;
}

QString statusClass(int status) {
  if (status >= 200 && status < 300) return QStringLiteral("2xx");
  if (status >= 400 && status < 500) return QStringLiteral("4xx");
  if (status >= 500 && status < 600) return QStringLiteral("5xx");
  // Every code outside 200–599 that is not 2xx, 4xx or 5xx, including 0 and 1xx, lands in "3xx".
  return QStringLiteral("3xx");
}

// ---- the panel's rows ----

HistoryListModel::HistoryListModel(const HistoryStore& store, QObject* parent)
    : QAbstractListModel(parent), store_(store) {}

int HistoryListModel::rowCount(const QModelIndex& parent) const {
  // A flat list: a valid parent means a child level, which never has rows.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  // rows_ holds positions into the history vector, rebuilt by refilter inside a model reset
  // whenever the history changes.
  const records::HistoryEntry& entry = store_.entries()[rows_[static_cast<std::size_t>(index.row())]];
  switch (role) {
    case IdRole: return qstr(entry.id);
    case MethodRole: return qstr(entry.method);
    case UrlRole: return qstr(entry.url);
    case PathRole: return historyPathText(entry.url);
    case StatusRole: return entry.response.status;
    case StatusClassRole: return statusClass(entry.response.status);
    // The cast truncates: a latency of 123.7 shows as "123 ms".
    case LatencyRole: return QString::number(static_cast<qint64>(entry.response.latencyMs)) + QStringLiteral(" ms");
    default: return {};
  }
}

QHash<int, QByteArray> HistoryListModel::roleNames() const {
  return {{IdRole, "entryId"},    {MethodRole, "method"},           {UrlRole, "url"},        {PathRole, "pathText"},
          {StatusRole, "status"}, {StatusClassRole, "statusClass"}, {LatencyRole, "latency"}};
}

// ---- the store ----

HistoryStore::HistoryStore(app_state::WorkspaceData& data, tabs::TabsStore& tabs, tree::TreeStore& tree,
                           app_state::ToastList& toasts, RepositoryRef repository, QObject* parent)
    : QObject(parent),
      data_(data),
      tabs_(tabs),
      tree_(tree),
      toasts_(toasts),
      repository_(std::move(repository)),
      writes_(std::make_unique<db::BackgroundWrites>(repository_, this)),
      model_(*this) {
  // Start-up and reloads replace the whole list.
  connect(&data_, &app_state::WorkspaceData::historyChanged, this, [this] {
    // Rows are rebuilt before historyChanged so count, matchCount and emptyText agree when
    // listeners react.
    refilter();
    Q_EMIT historyChanged();
  });
}

// Defined here, where BackgroundWrites is a complete type, as std::unique_ptr requires for its
// deleter.
HistoryStore::~HistoryStore() = default;

const std::vector<records::HistoryEntry>& HistoryStore::entries() const { return data_.history; }

int HistoryStore::count() const { return static_cast<int>(data_.history.size()); }

// Counts every entry, not only those the search lets through.
QString HistoryStore::countLabel() const { return QString::number(count()) + QStringLiteral(" requests"); }

QString HistoryStore::emptyText() const {
  // The empty-history text is checked first, so a search over an empty history still invites
  // sending rather than reporting no match.
  if (data_.history.empty()) return QStringLiteral("Requests you send show up here");
  if (model_.rows_.empty()) return QStringLiteral("No matching requests");
  return {};
}

void HistoryStore::setSearch(const QString& search) {
  // Setting the same text again neither rebuilds the rows nor signals.
  if (search == search_) return;
  search_ = search;
  refilter();
  Q_EMIT searchChanged();
}

void HistoryStore::refilter() {
  // The search is trimmed, so " post " still matches method "POST" case-insensitively.
  const QString needle = search_.trimmed();
  model_.beginResetModel();
  model_.rows_.clear();
  model_.rows_.reserve(data_.history.size());
  for (std::size_t i = 0; i < data_.history.size(); ++i) {
    // Without a search every entry shows: no text to convert and compare (this runs after every send).
    if (needle.isEmpty()) {
      model_.rows_.push_back(i);
      continue;
    }
    const records::HistoryEntry& entry = data_.history[i];
    if (qstr(entry.url).contains(needle, Qt::CaseInsensitive) ||
        qstr(entry.method).contains(needle, Qt::CaseInsensitive))
      model_.rows_.push_back(i);
  }
  model_.endResetModel();
  // rowsChanged follows the reset so matchCount and emptyText are re-read against the new rows.
  Q_EMIT rowsChanged();
}

void HistoryStore::record(records::HistoryEntry entry) {
  // The file gets the whole entry, the list the entry without the response's headers and body
  // (records::dropListedResponseContent); they move to the file's copy, so a large body is never
  // copied.
  std::vector<records::HeaderPair> headers = std::move(entry.response.headers);
  std::string body = std::move(entry.response.body);
  records::dropListedResponseContent(entry);
  auto whole = std::make_shared<records::HistoryEntry>(entry);
  whole->response.headers = std::move(headers);
  whole->response.body = std::move(body);
  std::shared_ptr<const records::HistoryEntry> stored = std::move(whole);
  // Inserted at the front: the list stays newest first.
  data_.history.insert(data_.history.begin(), std::move(entry));
  if (data_.history.size() > static_cast<std::size_t>(records::HISTORY_LIMIT)) {
    // Only the in-memory list is cut, dropping the oldest entries at the tail; the database write
    // below is unaffected.
    data_.history.resize(static_cast<std::size_t>(records::HISTORY_LIMIT));
  }
  // The shared pointer keeps the full entry alive for the background write after this call
  // returns; a failed write only toasts, the listed entry stays.
  writes_->write([stored](db::Repository& repository) { return repository.insertHistory(*stored); },
                 [this](const Result<void>& written) {
                   if (!written)
                     toasts_.toast(QStringLiteral("danger"), QStringLiteral("Could not save request history"));
                 });
  // The constructor's connection turns this into a refilter and historyChanged.
  Q_EMIT data_.historyChanged();
}

void HistoryStore::waitForWrites() {
  writes_->waitForDone();
  // Delivers events already posted to this store by the finished writes before returning.
  QCoreApplication::sendPostedEvents(this);
}

const records::HistoryEntry* HistoryStore::find(const std::string& id) const {
  auto it = std::find_if(data_.history.begin(), data_.history.end(),
                         [&id](const records::HistoryEntry& entry) { return entry.id == id; });
  // The pointer aims into the history vector and goes stale on the next insert or resize.
  return it == data_.history.end() ? nullptr : &*it;
}

bool HistoryStore::storeRequest(const records::Request& request) {
  // A viewer's tree does not change, as with every other tree operation.
  db::Repository* repository = repository_();
  // No repository or no right to edit the tree answers false without a toast.
  if (!repository || !data_.canEditTree()) return false;
  if (Result<void> stored = repository->upsertRequest(request); !stored) {
    toasts_.toast(QStringLiteral("danger"), qstr(stored.error()));
    return false;
  }
  // The request joins the in-memory tree only once the write has succeeded.
  data_.requests.push_back(request);
  Q_EMIT data_.treeChanged();
  return true;
}

std::optional<records::Request> HistoryStore::requestOf(const records::HistoryEntry& entry) {
  // A non-empty request id means the entry holds its request, as entries recorded since start-up
  // do.
  if (!entry.request.id.empty()) return entry.request;
  db::Repository* repository = repository_();
  if (!repository) return std::nullopt;
  Result<std::optional<records::HistoryEntry>> whole = repository->getHistoryById(entry.id);
  if (whole && !*whole) {
    // Listed by a reload while its own write was still on the way.
    waitForWrites();
    whole = repository->getHistoryById(entry.id);
  }
  if (!whole) {
    toasts_.toast(QStringLiteral("danger"), qstr(whole.error()));
    return std::nullopt;
  }
  // Still absent, or stored without a request: there is nothing to open.
  if (!*whole || (*whole)->request.id.empty()) return std::nullopt;
  return std::move((*whole)->request);
}

bool HistoryStore::openHistory(const QString& entryId) {
  const records::HistoryEntry* entry = find(entryId.toStdString());
  if (!entry) return false;
  const std::optional<records::Request> sent = requestOf(*entry);
  if (!sent) return false;
  const records::Request& request = *sent;
  if (!data_.findRequest(request.id)) {
    // The request was deleted since: the entry's copy becomes a saved request again.
    if (!storeRequest(request)) return false;
  }
  tabs_.openRequest(qstr(request.id));
  return true;
}

void HistoryStore::rerunHistory(const QString& entryId) {
  // Only the entry's own request: when it cannot be opened, the active tab is not sent instead.
  if (openHistory(entryId) && pipeline_) pipeline_->sendActive();
}

void HistoryStore::promoteHistory(const QString& entryId) {
  const records::HistoryEntry* found = find(entryId.toStdString());
  if (!found) return;
  // Copied, because requestOf may dispatch events and later steps emit signals, which can change
  // the list the found pointer points into.
  const records::HistoryEntry entry = *found;
  const std::optional<records::Request> sent = requestOf(entry);
  if (!sent) return;
  std::string collectionId;
  // The active collection is used only while it still exists, then the first loaded one, then a
  // newly created one.
  if (tree_.activeCollectionId() && data_.findCollection(*tree_.activeCollectionId())) {
    collectionId = *tree_.activeCollectionId();
  } else if (!data_.collections.empty()) {
    collectionId = data_.collections.front().id;
  } else {
    collectionId = tree_.createCollection().toStdString();
  }
  // An empty id from createCollection stops the save.
  if (collectionId.empty()) return;

  // The entry's request is the template; identity, place and times are the new request's own.
  Json overrides = records::toJson(*sent);
  // These keys are dropped from the template so the new record does not take the sent request's
  // identity, place or times.
  for (const char* key : {"id", "workspaceId", "ownerId", "folderId", "sortOrder", "createdBy", "updatedBy",
                          "createdAt", "updatedAt", "deletedAt"}) {
    overrides.erase(key);
  }
  // An unnamed sent request is named after its URL.
  overrides["name"] = sent->name.empty() ? entry.url : sent->name;
  overrides["collectionId"] = collectionId;
  records::Request request = records::newRequestRecord(overrides);
  if (data_.currentWorkspace) request.workspaceId = data_.currentWorkspace->id;
  request.ownerId = data_.userId;
  // Counts the collection's top-level requests: with three already there, the new one gets
  // sortOrder 3.
  request.sortOrder = std::count_if(data_.requests.begin(), data_.requests.end(), [&](const records::Request& r) {
    return r.collectionId == collectionId && !r.folderId;
  });

  if (!storeRequest(request)) return;
  tabs_.openRequest(qstr(request.id));
}

}  // namespace vexlo::core::send
