// The repository: opening the database, loading records, reading the queue and meta facts.
#include "core/db/repository.h"

#include "core/app_paths.h"
#include "core/db/data_tables.h"
#include "core/db/row_mapping.h"
#include "core/db/schema.h"
#include "core/records/record_json.h"

namespace vexlo::core::db {

std::unique_ptr<Repository> Repository::forConnection(const QString& connection) {
  return forFile(paths::sqliteConnectionPath(connection).toStdString());
}

std::unique_ptr<Repository> Repository::forFile(std::string path) {
  return std::unique_ptr<Repository>(new Repository(std::move(path), false));
}

std::unique_ptr<Repository> Repository::inMemory() {
  return std::unique_ptr<Repository>(new Repository(":memory:", true));
}

Result<Database*> Repository::getDb() {
  if (db_) return db_.get();
  auto opened = Database::open(path_);
  if (!opened) return fail(opened.error());
  if (auto prepared = prepareDatabase(**opened); !prepared) return fail(prepared.error());
  db_ = std::move(*opened);
  return db_.get();
}

std::optional<std::string> Repository::syncUserId() const {
  if (!syncUser_) return std::nullopt;
  auto user = syncUser_();
  if (user && user->empty()) return std::nullopt;
  return user;
}

void Repository::notifyQueued() {
  if (queueListener_) queueListener_();
}

Result<void> Repository::writeAndQueue(const std::function<Result<bool>(Database&)>& body) {
  auto db = getDb();
  if (!db) return fail(db.error());
  Database& d = **db;
  return d.withTransaction([&]() -> Result<void> {
    auto r = body(d);
    if (!r) return fail(r.error());
    // Announced only once the outermost transaction (perhaps the caller's) has committed, so a
    // push never looks for an entry that is not visible yet or was rolled back.
    if (*r) d.afterCommit([this] { notifyQueued(); });
    return {};
  });
}

namespace {

template <class T, class F>
Result<std::vector<T>> selectAll(Database& db, std::string_view sql, const std::vector<SqlValue>& values, F map) {
  std::vector<T> out;
  auto done = db.forEachRow(sql, values, [&](const Row& row) { out.push_back(map(row)); });
  if (!done) return fail(done.error());
  return out;
}

template <class T, class F>
Result<std::optional<T>> selectOne(Database& db, std::string_view sql, const std::string& id, F map) {
  auto rows = db.select(sql, {id});
  if (!rows) return fail(rows.error());
  if (rows->empty()) return std::optional<T>();
  return std::optional<T>(map(rows->front()));
}

}  // namespace

Result<Snapshot> Repository::loadSnapshot() {
  auto db = getDb();
  if (!db) return fail(db.error());
  Database& d = **db;
  Snapshot s;
  // One read transaction: the seven queries see one consistent state of the file.
  auto loaded = d.withReadTransaction([&]() -> Result<void> {
    auto workspaces = selectAll<Workspace>(d, "SELECT * FROM workspaces", {}, workspaceFromRow);
    if (!workspaces) return fail(workspaces.error());
    s.workspaces = std::move(*workspaces);
    auto collections =
        selectAll<Collection>(d, "SELECT * FROM collections WHERE deleted_at IS NULL", {}, collectionFromRow);
    if (!collections) return fail(collections.error());
    s.collections = std::move(*collections);
    auto folders = selectAll<Folder>(d, "SELECT * FROM folders WHERE deleted_at IS NULL", {}, folderFromRow);
    if (!folders) return fail(folders.error());
    s.folders = std::move(*folders);
    auto requests = selectAll<Request>(d, "SELECT * FROM requests WHERE deleted_at IS NULL", {}, requestFromRow);
    if (!requests) return fail(requests.error());
    s.requests = std::move(*requests);
    auto environments = loadEnvironments();
    if (!environments) return fail(environments.error());
    s.environments = std::move(*environments);
    auto history = loadHistory(HISTORY_LIMIT);
    if (!history) return fail(history.error());
    s.history = std::move(*history);
    auto globals = loadGlobals();
    if (!globals) return fail(globals.error());
    s.globals = std::move(*globals);
    return {};
  });
  if (!loaded) return fail(loaded.error());
  return s;
}

Result<Snapshot> Repository::loadAtStartup() {
  auto first = loadSnapshot();
  if (!first) return first;
  auto purged = purgeExpiredTombstones();
  if (!purged) return fail(purged.error());
  // Loading again only shows something new when the purge removed rows.
  if (*purged == 0) return first;
  return loadSnapshot();
}

Result<std::vector<Environment>> Repository::loadEnvironments() {
  auto db = getDb();
  if (!db) return fail(db.error());
  return selectAll<Environment>(**db, "SELECT * FROM environments", {}, environmentFromRow);
}

Result<std::vector<Variable>> Repository::loadGlobals() {
  auto db = getDb();
  if (!db) return fail(db.error());
  auto rows = (*db)->select("SELECT * FROM globals WHERE id = ?", {"default"});
  if (!rows) return fail(rows.error());
  if (rows->empty()) return std::vector<Variable>{};
  return variablesFromColumn(rows->front());
}

Result<std::vector<HistoryEntry>> Repository::loadHistory(int limit) {
  auto db = getDb();
  if (!db) return fail(db.error());
  return selectAll<HistoryEntry>(**db, "SELECT * FROM history ORDER BY created_at DESC LIMIT ?",
                                 {std::int64_t{limit}}, historyFromRow);
}

Result<std::optional<HistoryEntry>> Repository::getHistoryById(const std::string& id) {
  auto db = getDb();
  if (!db) return fail(db.error());
  return selectOne<HistoryEntry>(**db, "SELECT * FROM history WHERE id = ?", id, historyFromRow);
}

Result<std::optional<Collection>> Repository::getCollectionById(const std::string& id) {
  auto db = getDb();
  if (!db) return fail(db.error());
  return selectOne<Collection>(**db, "SELECT * FROM collections WHERE id = ?", id, collectionFromRow);
}

Result<std::optional<Folder>> Repository::getFolderById(const std::string& id) {
  auto db = getDb();
  if (!db) return fail(db.error());
  return selectOne<Folder>(**db, "SELECT * FROM folders WHERE id = ?", id, folderFromRow);
}

Result<std::optional<Request>> Repository::getRequestById(const std::string& id) {
  auto db = getDb();
  if (!db) return fail(db.error());
  return selectOne<Request>(**db, "SELECT * FROM requests WHERE id = ?", id, requestFromRow);
}

Result<std::optional<std::string>> Repository::getLocalUpdatedAt(std::string_view table, const std::string& id) {
  const auto name = dataTableName(table);
  if (!name) return fail("Unknown table " + std::string(table));
  auto db = getDb();
  if (!db) return fail(db.error());
  auto rows = (*db)->select("SELECT updated_at FROM " + std::string(*name) + " WHERE id = ?", {id});
  if (!rows) return fail(rows.error());
  if (rows->empty()) return std::optional<std::string>();
  return rows->front().text("updated_at");
}

Result<std::optional<Json>> Repository::localSyncPayload(std::string_view table, const std::string& id) {
  const auto name = dataTableName(table);
  if (!name) return fail("Unknown table " + std::string(table));
  if (*name == "collections") {
    auto c = getCollectionById(id);
    if (!c) return fail(c.error());
    if (!*c || !(*c)->workspaceId) return std::optional<Json>();
    return std::optional<Json>(collectionPayload(**c));
  }
  if (*name == "folders") {
    auto f = getFolderById(id);
    if (!f) return fail(f.error());
    if (!*f || !(*f)->workspaceId) return std::optional<Json>();
    return std::optional<Json>(folderPayload(**f));
  }
  auto r = getRequestById(id);
  if (!r) return fail(r.error());
  if (!*r || !(*r)->workspaceId) return std::optional<Json>();
  return std::optional<Json>(requestPayload(**r));
}

Result<bool> Repository::hasQueuedSyncForRow(const std::string& rowId) {
  auto db = getDb();
  if (!db) return fail(db.error());
  auto rows = (*db)->select("SELECT id FROM sync_queue WHERE row_id = ?", {rowId});
  if (!rows) return fail(rows.error());
  return !rows->empty();
}

Result<std::vector<SyncQueueEntry>> Repository::listSyncQueue() {
  auto db = getDb();
  if (!db) return fail(db.error());
  return selectAll<SyncQueueEntry>(**db, "SELECT * FROM sync_queue ORDER BY created_at ASC", {}, [](const Row& row) {
    return SyncQueueEntry{row.textOr("id", ""),         row.textOr("table_name", ""), row.textOr("row_id", ""),
                          row.textOr("operation", ""),  row.text("payload"),          row.textOr("updated_at", ""),
                          row.textOr("created_at", ""), row.text("last_error")};
  });
}

Result<void> Repository::setSyncQueueError(const std::string& entryId, const std::optional<std::string>& error) {
  auto db = getDb();
  if (!db) return fail(db.error());
  auto r = (*db)->exec("UPDATE sync_queue SET last_error = ? WHERE id = ?", {sqlText(error), entryId});
  if (!r) return fail(r.error());
  return {};
}

Result<void> Repository::deleteSyncQueueEntry(const std::string& entryId) {
  auto db = getDb();
  if (!db) return fail(db.error());
  auto r = (*db)->exec("DELETE FROM sync_queue WHERE id = ?", {entryId});
  if (!r) return fail(r.error());
  return {};
}

Result<void> Repository::deleteSyncQueueForRow(const std::string& rowId) {
  auto db = getDb();
  if (!db) return fail(db.error());
  auto r = (*db)->exec("DELETE FROM sync_queue WHERE row_id = ?", {rowId});
  if (!r) return fail(r.error());
  return {};
}

Result<void> Repository::clearSyncQueue() {
  auto db = getDb();
  if (!db) return fail(db.error());
  auto r = (*db)->exec("DELETE FROM sync_queue");
  if (!r) return fail(r.error());
  return {};
}

Result<std::optional<std::string>> Repository::getMeta(const std::string& key) {
  auto db = getDb();
  if (!db) return fail(db.error());
  auto rows = (*db)->select("SELECT value FROM meta WHERE key = ?", {key});
  if (!rows) return fail(rows.error());
  if (rows->empty()) return std::optional<std::string>();
  return rows->front().text("value");
}

Result<void> Repository::setMeta(const std::string& key, const std::string& value) {
  auto db = getDb();
  if (!db) return fail(db.error());
  auto r = (*db)->exec("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)", {key, value});
  if (!r) return fail(r.error());
  return {};
}

}  // namespace vexlo::core::db
