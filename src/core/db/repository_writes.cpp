// The repository's writes: records, workspaces, globals, history, tombstone purge, moving rows between workspaces.
#include <QDateTime>

#include "core/db/internal/data_tables.h"
#include "core/db/internal/row_mapping.h"
#include "core/db/repository.h"
#include "core/records/ids.h"
#include "core/records/record_json.h"

namespace vexlo::core::db {

// Stores the collection with secret variable values blanked, replacing any row with the same id.
// It then queues the collection and returns enqueueInTransaction's flag. It returns false when
// queuing is off or the collection has no workspace.
Result<bool> Repository::writeCollection(Database& db, const records::Collection& c, WriteOptions options) {
  VEXLO_TRY(db.exec(
      "INSERT OR REPLACE INTO collections (id, workspace_id, owner_id, name, description, auth, variables, "
      "sort_order, favorite, created_by, updated_by, created_at, updated_at, deleted_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {c.id, sqlText(c.workspaceId), sqlText(c.ownerId), c.name, c.description,
       records::dumpJson(records::toJson(c.auth)),
       records::dumpJson(records::toJson(records::blankSecretValues(c.variables))), c.sortOrder, sqlBool(c.favorite),
       sqlText(c.createdBy), sqlText(c.updatedBy), c.createdAt, c.updatedAt, sqlText(c.deletedAt)}));
  // Rows without a workspace stay local: they are written but never queued.
  if (!options.enqueue || !c.workspaceId) return false;
  // A tombstoned collection (deletedAt set) is queued as "delete", any other as "upsert"; the
  // row's updatedAt becomes the queue time.
  return enqueueInTransaction(db, "collections", c.id, c.deletedAt ? "delete" : "upsert", collectionPayload(c),
                              c.updatedAt);
}

// Same write-then-queue rule as writeCollection, for folders.
Result<bool> Repository::writeFolder(Database& db, const records::Folder& f, WriteOptions options) {
  VEXLO_TRY(db.exec(
      "INSERT OR REPLACE INTO folders (id, workspace_id, owner_id, collection_id, parent_folder_id, name, "
      "sort_order, created_by, updated_by, created_at, updated_at, deleted_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {f.id, sqlText(f.workspaceId), sqlText(f.ownerId), f.collectionId, sqlText(f.parentFolderId), f.name, f.sortOrder,
       sqlText(f.createdBy), sqlText(f.updatedBy), f.createdAt, f.updatedAt, sqlText(f.deletedAt)}));
  if (!options.enqueue || !f.workspaceId) return false;
  return enqueueInTransaction(db, "folders", f.id, f.deletedAt ? "delete" : "upsert", folderPayload(f), f.updatedAt);
}

// Same write-then-queue rule, for requests; each structured field is stored as its JSON text.
Result<bool> Repository::writeRequest(Database& db, const records::Request& r, WriteOptions options) {
  VEXLO_TRY(db.exec(
      "INSERT OR REPLACE INTO requests (id, workspace_id, owner_id, collection_id, folder_id, name, method, url, "
      "headers, query_params, body, auth, settings, scripts, sort_order, created_by, updated_by, created_at, "
      "updated_at, deleted_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {r.id,
       sqlText(r.workspaceId),
       sqlText(r.ownerId),
       r.collectionId,
       sqlText(r.folderId),
       r.name,
       r.method,
       r.url,
       records::dumpJson(records::toJson(r.headers)),
       records::dumpJson(records::toJson(r.queryParams)),
       records::dumpJson(records::toJson(r.body)),
       records::dumpJson(records::toJson(r.auth)),
       records::dumpJson(records::toJson(r.settings)),
       records::dumpJson(records::toJson(r.scripts)),
       r.sortOrder,
       sqlText(r.createdBy),
       sqlText(r.updatedBy),
       r.createdAt,
       r.updatedAt,
       sqlText(r.deletedAt)}));
  if (!options.enqueue || !r.workspaceId) return false;
  return enqueueInTransaction(db, "requests", r.id, r.deletedAt ? "delete" : "upsert", requestPayload(r), r.updatedAt);
}

// Each upsert runs its write and its queuing inside one writeAndQueue call, which supplies the
// Database.
Result<void> Repository::upsertCollection(const records::Collection& collection, WriteOptions options) {
  return writeAndQueue([&](Database& db) { return writeCollection(db, collection, options); });
}

Result<void> Repository::upsertFolder(const records::Folder& folder, WriteOptions options) {
  return writeAndQueue([&](Database& db) { return writeFolder(db, folder, options); });
}

Result<void> Repository::upsertRequest(const records::Request& request, WriteOptions options) {
  return writeAndQueue([&](Database& db) { return writeRequest(db, request, options); });
}

// Workspaces are written directly and never queued for sync.
Result<void> Repository::upsertWorkspace(const records::Workspace& w) {
  return execute(
      "INSERT OR REPLACE INTO workspaces (id, name, is_personal, created_by, created_at) "
      "VALUES (?, ?, ?, ?, ?)",
      {w.id, w.name, sqlBool(w.isPersonal), sqlText(w.createdBy), w.createdAt});
}

// Only the workspace row goes; rows whose workspace_id names it keep that value.
Result<void> Repository::removeWorkspaceRecord(const std::string& id) {
  return execute("DELETE FROM workspaces WHERE id = ?", {id});
}

// Globals live in the single row "default" with secrets blanked. With a sync user and enqueue set,
// the moment is also recorded in meta under "user_globals_updated:<user>" and a user_globals entry
// is queued.
Result<void> Repository::saveGlobals(const std::vector<records::Variable>& variables, WriteOptions options) {
  return writeAndQueue([&](Database& db) -> Result<bool> {
    const Json blanked = records::toJson(records::blankSecretValues(variables));
    VEXLO_TRY(db.exec("INSERT OR REPLACE INTO globals (id, variables) VALUES (?, ?)",
                      {"default", records::dumpJson(blanked)}));
    const auto user = syncUserId();
    // Without a sync user the globals are saved locally only.
    if (!user || !options.enqueue) return false;
    // One timestamp serves the meta value, the payload's updated_at and the queue entry, so all
    // three agree.
    const std::string moment = records::nowIso();
    VEXLO_TRY(
        db.exec("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)", {"user_globals_updated:" + *user, moment}));
    return enqueueInTransaction(db, "user_globals", *user, "upsert",
                                Json{{"user_id", *user}, {"variables", blanked}, {"updated_at", moment}}, moment);
  });
}

Result<void> Repository::insertHistory(const records::HistoryEntry& entry, WriteOptions options) {
  return writeAndQueue([&](Database& db) -> Result<bool> {
    VEXLO_TRY(
        db.exec("INSERT OR REPLACE INTO history (id, method, url, request_json, response_json, created_at) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                {entry.id, entry.method, entry.url, records::dumpJson(records::toJson(entry.request)),
                 records::dumpJson(records::toJson(entry.response)), entry.createdAt}));
    // LIMIT -1 OFFSET n skips the newest n rows and deletes all older ones. rowid breaks ties
    // between equal created_at values, favouring later inserts. Example: with a limit of 100 and
    // 101 rows, only the oldest row is deleted.
    VEXLO_TRY(
        db.exec("DELETE FROM history WHERE id IN (SELECT id FROM history ORDER BY created_at DESC, rowid DESC LIMIT -1 "
                "OFFSET ?)",
                {std::int64_t{records::HISTORY_LIMIT}}));
    const auto user = syncUserId();
    // The trimming above happens even when nothing is queued.
    if (!user || !options.enqueue) return false;
    return enqueueInTransaction(db, "user_history", entry.id, "upsert", historyPayload(entry, *user), entry.createdAt);
  });
}

// Table names cannot be bound as parameters, so dataTableName must accept the name before it is
// spliced into SQL. An unknown table fails without touching the database.
Result<void> Repository::setRowUpdatedAt(std::string_view table, const std::string& id, const std::string& timestamp) {
  const auto name = dataTableName(table);
  if (!name) return fail("Unknown table " + std::string(table));
  return execute("UPDATE " + std::string(*name) + " SET updated_at = ? WHERE id = ?", {timestamp, id});
}

// Chooses the workspace to save a request into: its collection's, else its own, else
// currentWorkspaceId. When the collection has no workspace yet, the collection is moved into that
// target first.
Result<records::Request> Repository::prepareRequestForCloudSave(records::Request request,
                                                                const std::optional<std::string>& currentWorkspaceId,
                                                                const std::optional<std::string>& userId) {
  // A request with no collection is returned unchanged.
  if (request.collectionId.empty()) return request;
  VEXLO_TRY_ASSIGN(const std::optional<records::Collection> collection, getCollectionById(request.collectionId));
  std::optional<std::string> target;
  if (collection && collection->workspaceId)
    target = collection->workspaceId;
  else if (request.workspaceId)
    target = request.workspaceId;
  else
    target = currentWorkspaceId;
  // An empty workspace id counts as none, so nothing is moved or reassigned.
  if (target && target->empty()) target.reset();

  if (collection && !collection->workspaceId && target) {
    records::Collection moved = *collection;
    moved.workspaceId = target;
    if (!moved.ownerId) moved.ownerId = userId;
    moved.updatedBy = userId;
    moved.updatedAt = records::nowIso();
    // This upsert runs as its own write; the request itself is only returned here, not stored.
    VEXLO_TRY(upsertCollection(moved));
  }
  if (target) {
    request.workspaceId = target;
    // An existing owner is kept; only a missing owner is filled with userId.
    if (!request.ownerId) request.ownerId = userId;
  }
  return request;
}

// Deletes every tombstone older than TOMBSTONE_DAYS from each data table in one transaction. It
// returns the total number of rows removed, or the first failure.
Result<std::int64_t> Repository::purgeExpiredTombstones() {
  VEXLO_TRY_ASSIGN(Database* const db, getDb());
  // Example: 30 days is 30 × 86,400,000 = 2,592,000,000 ms before now.
  const std::int64_t cutoffMs =
      QDateTime::currentMSecsSinceEpoch() - std::int64_t{records::TOMBSTONE_DAYS} * 24 * 60 * 60 * 1000;
  // deleted_at is compared as text, so the cutoff must use the same ISO layout as the stored
  // timestamps.
  const std::string cutoff = records::isoFromEpochMs(cutoffMs);
  std::int64_t removed = 0;
  VEXLO_TRY(db->withTransaction([&]() -> Result<void> {
    for (const std::string_view table : kDataTables) {
      const std::string sql = "DELETE FROM " + std::string(table) + " WHERE deleted_at IS NOT NULL AND deleted_at < ?";
      VEXLO_TRY_ASSIGN(const ExecResult deleted, db->exec(sql, {cutoff}));
      removed += deleted.changes;
    }
    return {};
  }));
  return removed;
}

namespace {

struct RowsOfWorkspace {
  std::vector<records::Collection> collections;
  std::vector<records::Folder> folders;
  std::vector<records::Request> requests;
};

// Every collection, folder and request (tombstoned ones too) of one workspace, or without one.
Result<RowsOfWorkspace> readRowsOf(Database& db, const std::optional<std::string>& workspaceId) {
  RowsOfWorkspace out;
  // "= NULL" matches nothing in SQL, so rows without a workspace need IS NULL and take no bound
  // value.
  const std::string where = workspaceId ? " WHERE workspace_id = ?" : " WHERE workspace_id IS NULL";
  std::vector<SqlValue> values;
  if (workspaceId) values.emplace_back(*workspaceId);
  VEXLO_TRY(db.forEachRow("SELECT * FROM collections" + where, values,
                          [&](const Row& row) { out.collections.push_back(collectionFromRow(row)); }));
  VEXLO_TRY(db.forEachRow("SELECT * FROM folders" + where, values,
                          [&](const Row& row) { out.folders.push_back(folderFromRow(row)); }));
  VEXLO_TRY(db.forEachRow("SELECT * FROM requests" + where, values,
                          [&](const Row& row) { out.requests.push_back(requestFromRow(row)); }));
  return out;
}

}  // namespace

// Rewrites every given row into workspaceId, with userId as both owner and updater, through the
// write functions with default WriteOptions. Returns true if any write queued an entry; stops at
// the first failure.
Result<bool> Repository::storeMoved(Database& db, std::vector<records::Collection> collections,
                                    std::vector<records::Folder> folders, std::vector<records::Request> requests,
                                    const std::string& workspaceId, const std::optional<std::string>& userId) {
  bool queued = false;
  // Passes a failure on and ORs in the queued flag, so a single queued write makes the whole call
  // report true.
  auto note = [&](const Result<bool>& q) -> Result<void> {
    if (!q) return q.failure();
    queued = queued || q.value();
    return {};
  };
  for (records::Collection& c : collections) {
    c.workspaceId = workspaceId;
    // Any earlier owner is replaced, not only a missing one.
    c.ownerId = c.updatedBy = userId;
    VEXLO_TRY(note(writeCollection(db, c, {})));
  }
  for (records::Folder& f : folders) {
    f.workspaceId = workspaceId;
    f.ownerId = f.updatedBy = userId;
    VEXLO_TRY(note(writeFolder(db, f, {})));
  }
  for (records::Request& q : requests) {
    q.workspaceId = workspaceId;
    q.ownerId = q.updatedBy = userId;
    VEXLO_TRY(note(writeRequest(db, q, {})));
  }
  return queued;
}

Result<void> Repository::reassignWorkspaceRows(const std::string& fromWorkspaceId, const std::string& toWorkspaceId,
                                               const std::optional<std::string>& userId) {
  // With the same id there is nothing to move, and deleting the source row would remove the target
  // workspace.
  if (fromWorkspaceId == toWorkspaceId) return {};
  return writeAndQueue([&](Database& db) -> Result<bool> {
    // Rows, including tombstoned ones, are read before the source workspace row is deleted and are
    // then moved in the same writeAndQueue call.
    VEXLO_TRY_ASSIGN(RowsOfWorkspace rows, readRowsOf(db, fromWorkspaceId));
    VEXLO_TRY(db.exec("DELETE FROM workspaces WHERE id = ?", {fromWorkspaceId}));
    return storeMoved(db, std::move(rows.collections), std::move(rows.folders), std::move(rows.requests), toWorkspaceId,
                      userId);
  });
}

// Gives every row without a workspace the given workspace and owner.
Result<void> Repository::backfillOwnership(const std::string& workspaceId, const std::optional<std::string>& userId) {
  return writeAndQueue([&](Database& db) -> Result<bool> {
    VEXLO_TRY_ASSIGN(RowsOfWorkspace rows, readRowsOf(db, std::nullopt));
    return storeMoved(db, std::move(rows.collections), std::move(rows.folders), std::move(rows.requests), workspaceId,
                      userId);
  });
}

}  // namespace vexlo::core::db
