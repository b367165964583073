// The repository: opening the database, loading records, reading the queue and meta facts.
#include "core/db/repository.h"

#include <algorithm>
#include <cstdint>

#include "core/app_paths.h"
#include "core/db/internal/data_tables.h"
#include "core/db/internal/row_mapping.h"
#include "core/db/internal/schema.h"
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
  VEXLO_TRY_ASSIGN(std::unique_ptr<Database> opened, Database::open(path_));
  VEXLO_TRY(prepareDatabase(*opened));
  db_ = std::move(opened);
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
  VEXLO_TRY_ASSIGN(Database* const db, getDb());
  return db->withTransaction([&]() -> Result<void> {
    VEXLO_TRY_ASSIGN(const bool queued, body(*db));
    // Announced only once the outermost transaction (perhaps the caller's) has committed, so a
    // push never looks for an entry that is not visible yet or was rolled back.
    if (queued) db->afterCommit([this] { notifyQueued(); });
    return {};
  });
}

Result<void> Repository::execute(std::string_view sql, const std::vector<SqlValue>& values) {
  VEXLO_TRY_ASSIGN(Database* const db, getDb());
  VEXLO_TRY(db->exec(sql, values));
  return {};
}

namespace {

// Builds a record in its list's own storage: `emplace_back(MappedRow{...})` converts through
// `operator T`, whose returned value initialises the element directly. `push_back(map(row))`
// moved every record out of a temporary and destroyed that (a 1 KB request: 10,000 times at start-up).
template <class T, class F>
struct MappedRow {
  const Row& row;
  F& map;
  operator T() const { return map(row); }  // NOLINT(google-explicit-constructor): the point of the type
};

// `expected` sizes the list first when the caller knows about how many rows come (a limit).
template <class T, class F>
Result<std::vector<T>> selectAll(Database& db, std::string_view sql, const std::vector<SqlValue>& values, F map,
                                 std::size_t expected = 0) {
  std::vector<T> out;
  out.reserve(expected);
  VEXLO_TRY(db.forEachRow(sql, values, [&](const Row& row) { out.emplace_back(MappedRow<T, F>{row, map}); }));
  return out;
}

// A table's rows that are not tombstones. The table's row count (tombstones included, so at most
// a few too many) sizes the list first: growing it instead moved every record up to twice and
// touched twice the memory, about a quarter of a start-up load of 10,000 requests.
template <class T, class F>
Result<std::vector<T>> selectLiveRows(Database& db, std::string_view table, F map) {
  const std::string from = "FROM " + std::string(table);
  VEXLO_TRY_ASSIGN(const std::vector<Row> count, db.select("SELECT count(*) AS n " + from));
  std::vector<T> out;
  if (!count.empty())
    out.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, count.front().integer("n").value_or(0))));
  VEXLO_TRY(db.forEachRow("SELECT * " + from + " WHERE deleted_at IS NULL", {},
                          [&](const Row& row) { out.emplace_back(MappedRow<T, F>{row, map}); }));
  return out;
}

template <class T, class F>
Result<std::optional<T>> selectOne(Database& db, std::string_view sql, const std::string& id, F map) {
  VEXLO_TRY_ASSIGN(const std::vector<Row> rows, db.select(sql, {id}));
  if (rows.empty()) return std::optional<T>();
  return std::optional<T>(map(rows.front()));
}

}  // namespace

Result<Snapshot> Repository::loadSnapshot() {
  VEXLO_TRY_ASSIGN(Database* const db, getDb());
  Snapshot s;
  // One read transaction: the seven queries see one consistent state of the file.
  VEXLO_TRY(db->withReadTransaction([&]() -> Result<void> {
    VEXLO_TRY_ASSIGN(s.workspaces,
                     selectAll<records::Workspace>(*db, "SELECT * FROM workspaces", {}, workspaceFromRow));
    VEXLO_TRY_ASSIGN(s.collections, selectLiveRows<records::Collection>(*db, "collections", collectionFromRow));
    VEXLO_TRY_ASSIGN(s.folders, selectLiveRows<records::Folder>(*db, "folders", folderFromRow));
    VEXLO_TRY_ASSIGN(s.requests, selectLiveRows<records::Request>(*db, "requests", requestFromRow));
    VEXLO_TRY_ASSIGN(s.environments, loadEnvironments());
    VEXLO_TRY_ASSIGN(s.history, loadHistory(records::HISTORY_LIMIT));
    VEXLO_TRY_ASSIGN(s.globals, loadGlobals());
    return {};
  }));
  return s;
}

Result<Snapshot> Repository::loadAtStartup() {
  Result<Snapshot> loaded = loadSnapshot();
  if (loaded) {
    VEXLO_TRY_ASSIGN(const std::int64_t purged, purgeExpiredTombstones());
    // Loading again only shows something new when the purge removed rows.
    if (purged > 0) loaded = loadSnapshot();
  }
  // The memory map pays off for this one full read; kept, it would hold the whole file resident
  // for as long as the window is open (13 MB for 10,000 requests). Later reads are small.
  if (Result<Database*> db = getDb()) (void)(*db)->exec("PRAGMA mmap_size=0");
  return loaded;
}

Result<std::vector<records::Environment>> Repository::loadEnvironments() {
  VEXLO_TRY_ASSIGN(Database* const db, getDb());
  return selectAll<records::Environment>(*db, "SELECT * FROM environments", {}, environmentFromRow);
}

Result<std::vector<records::Variable>> Repository::loadGlobals() {
  VEXLO_TRY_ASSIGN(Database* const db, getDb());
  VEXLO_TRY_ASSIGN(const std::vector<Row> rows, db->select("SELECT * FROM globals WHERE id = ?", {"default"}));
  if (rows.empty()) return std::vector<records::Variable>{};
  return variablesFromColumn(rows.front());
}

Result<std::vector<records::HistoryEntry>> Repository::loadHistory(int limit) {
  VEXLO_TRY_ASSIGN(Database* const db, getDb());
  // The listed entries: the request sent stays in the file (the entry's request is a default
  // record with an empty id), and SQLite leaves out each response's headers and body before the
  // row is read (records::dropListedResponseContent), so none of them is copied or parsed at
  // start-up. A stored response that is not JSON reads as an empty one, as it would whole.
  return selectAll<records::HistoryEntry>(
      *db,
      "SELECT id, method, url, created_at, CASE WHEN json_valid(response_json) "
      "THEN json_remove(response_json, '$.headers', '$.body') END AS response_json "
      "FROM history ORDER BY created_at DESC, rowid DESC LIMIT ?",
      {std::int64_t{limit}}, historyFromRow, static_cast<std::size_t>(std::max(limit, 0)));
}

Result<std::optional<records::HistoryEntry>> Repository::getHistoryById(const std::string& id) {
  VEXLO_TRY_ASSIGN(Database* const db, getDb());
  return selectOne<records::HistoryEntry>(*db, "SELECT * FROM history WHERE id = ?", id, historyFromRow);
}

Result<std::optional<records::Collection>> Repository::getCollectionById(const std::string& id) {
  VEXLO_TRY_ASSIGN(Database* const db, getDb());
  return selectOne<records::Collection>(*db, "SELECT * FROM collections WHERE id = ?", id, collectionFromRow);
}

Result<std::optional<std::string>> Repository::collectionWorkspaceId(const std::string& collectionId) {
  VEXLO_TRY_ASSIGN(const std::optional<records::Collection> collection, getCollectionById(collectionId));
  if (!collection) return std::optional<std::string>();
  return std::optional<std::string>(collection->workspaceId);
}

Result<std::optional<records::Folder>> Repository::getFolderById(const std::string& id) {
  VEXLO_TRY_ASSIGN(Database* const db, getDb());
  return selectOne<records::Folder>(*db, "SELECT * FROM folders WHERE id = ?", id, folderFromRow);
}

Result<std::optional<records::Request>> Repository::getRequestById(const std::string& id) {
  VEXLO_TRY_ASSIGN(Database* const db, getDb());
  return selectOne<records::Request>(*db, "SELECT * FROM requests WHERE id = ?", id, requestFromRow);
}

Result<std::optional<std::string>> Repository::getLocalUpdatedAt(std::string_view table, const std::string& id) {
  const auto name = dataTableName(table);
  if (!name) return fail("Unknown table " + std::string(table));
  VEXLO_TRY_ASSIGN(Database* const db, getDb());
  VEXLO_TRY_ASSIGN(const std::vector<Row> rows,
                   db->select("SELECT updated_at FROM " + std::string(*name) + " WHERE id = ?", {id}));
  if (rows.empty()) return std::optional<std::string>();
  return rows.front().text("updated_at");
}

Result<std::optional<Json>> Repository::localSyncPayload(std::string_view table, const std::string& id) {
  const auto name = dataTableName(table);
  if (!name) return fail("Unknown table " + std::string(table));
  if (*name == "collections") {
    VEXLO_TRY_ASSIGN(const std::optional<records::Collection> c, getCollectionById(id));
    if (!c || !c->workspaceId) return std::optional<Json>();
    return std::optional<Json>(collectionPayload(*c));
  }
  if (*name == "folders") {
    VEXLO_TRY_ASSIGN(const std::optional<records::Folder> f, getFolderById(id));
    if (!f || !f->workspaceId) return std::optional<Json>();
    return std::optional<Json>(folderPayload(*f));
  }
  VEXLO_TRY_ASSIGN(const std::optional<records::Request> r, getRequestById(id));
  if (!r || !r->workspaceId) return std::optional<Json>();
  return std::optional<Json>(requestPayload(*r));
}

Result<bool> Repository::hasQueuedSyncForRow(const std::string& rowId) {
  VEXLO_TRY_ASSIGN(Database* const db, getDb());
  VEXLO_TRY_ASSIGN(const std::vector<Row> rows, db->select("SELECT id FROM sync_queue WHERE row_id = ?", {rowId}));
  return !rows.empty();
}

Result<std::vector<SyncQueueEntry>> Repository::listSyncQueue() {
  VEXLO_TRY_ASSIGN(Database* const db, getDb());
  return selectAll<SyncQueueEntry>(*db, "SELECT * FROM sync_queue ORDER BY created_at ASC", {}, [](const Row& row) {
    return SyncQueueEntry{row.textOr("id", ""),         row.textOr("table_name", ""), row.textOr("row_id", ""),
                          row.textOr("operation", ""),  row.text("payload"),          row.textOr("updated_at", ""),
                          row.textOr("created_at", ""), row.text("last_error")};
  });
}

Result<void> Repository::setSyncQueueError(const std::string& entryId, const std::optional<std::string>& error) {
  return execute("UPDATE sync_queue SET last_error = ? WHERE id = ?", {sqlText(error), entryId});
}

Result<void> Repository::deleteSyncQueueEntry(const std::string& entryId) {
  return execute("DELETE FROM sync_queue WHERE id = ?", {entryId});
}

Result<void> Repository::deleteSyncQueueForRow(const std::string& rowId) {
  return execute("DELETE FROM sync_queue WHERE row_id = ?", {rowId});
}

Result<void> Repository::clearSyncQueue() { return execute("DELETE FROM sync_queue"); }

Result<std::optional<std::string>> Repository::getMeta(const std::string& key) {
  VEXLO_TRY_ASSIGN(Database* const db, getDb());
  VEXLO_TRY_ASSIGN(const std::vector<Row> rows, db->select("SELECT value FROM meta WHERE key = ?", {key}));
  if (rows.empty()) return std::optional<std::string>();
  return rows.front().text("value");
}

Result<void> Repository::setMeta(const std::string& key, const std::string& value) {
  return execute("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)", {key, value});
}

}  // namespace vexlo::core::db
