// The repository: the only code that reads and writes the local database, and that queues changes for sync.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/snapshot.h"
#include "core/db/sqlite_database.h"
#include "core/json.h"
#include "core/records/records.h"
#include "core/result.h"

namespace vexlo::core::db {

struct WriteOptions {
  bool enqueue = true;  // false when the sync engine writes a row it received from the cloud
};

struct SyncQueueEntry {
  std::string id;
  std::string tableName;
  std::string rowId;
  std::string operation;               // "upsert" or "delete"
  std::optional<std::string> payload;  // JSON text
  std::string updatedAt;
  std::string createdAt;
  std::optional<std::string> lastError;
};

class Repository;

// Environments: list, get, save, remove and the single active flag. Obtained from the repository.
class SqliteEnvironmentAdapter {
 public:
  explicit SqliteEnvironmentAdapter(Repository& repository) : repo_(repository) {}
  Result<std::vector<records::Environment>> list(const std::string& collectionId);
  Result<std::optional<records::Environment>> get(const std::string& id);
  // Secret values are written blank; queued as "user_environments" while a sync user exists.
  Result<void> save(const records::Environment& environment, WriteOptions options = {});
  // Queues the cloud delete (before the row goes) while a sync user exists.
  Result<void> remove(const std::string& id, WriteOptions options = {});
  // Makes exactly this environment active in the whole database (none for nothing); the collection
  // id is not used, since one active environment applies to every collection.
  Result<void> setActive(const std::string& collectionId, const std::optional<std::string>& environmentId);

 private:
  Repository& repo_;
};

// Synchronous: one repository per connection, used from one thread at a time. Every write of a row
// and the queuing of its change are one transaction, so a change is never written without being
// queued (or queued without being written).
class Repository {
 public:
  // "sqlite:zantro.db" names zantro.db in the per-user configuration directory.
  static std::unique_ptr<Repository> forConnection(const QString& connection = QStringLiteral("sqlite:zantro.db"));
  static std::unique_ptr<Repository> forFile(std::string path);
  // Ephemeral mode: the same repository over a private in-memory database, lost at exit.
  static std::unique_ptr<Repository> inMemory();

  Repository(const Repository&) = delete;
  Repository& operator=(const Repository&) = delete;

  // The first call opens and prepares the database (schema, migrations, globals row); later calls
  // return the same handle. A failed open is retried by the next call.
  Result<Database*> getDb();
  bool isMemoryDb() const { return memory_; }
  const std::string& path() const { return path_; }

  // Wiring, set once at start-up.
  void setSyncPushEnabled(std::function<bool()> predicate) { pushEnabled_ = std::move(predicate); }
  void setUserSyncUserId(std::function<std::optional<std::string>()> provider) { syncUser_ = std::move(provider); }
  void setSyncQueueListener(std::function<void()> listener) { queueListener_ = std::move(listener); }
  // What the wiring answers now, for writes made on another connection in this window's name
  // (core/db/background_writes.h), and the call that tells the listener about their entries.
  bool pushEnabled() const { return pushEnabled_ && pushEnabled_(); }
  std::optional<std::string> syncUserId() const;
  void notifyQueued();

  // Loading.
  Result<Snapshot> loadSnapshot();
  // The start-up sequence: load (which opens and prepares the file), purge old tombstones, load again.
  Result<Snapshot> loadAtStartup();
  Result<std::optional<records::Collection>> getCollectionById(const std::string& id);
  Result<std::optional<records::Folder>> getFolderById(const std::string& id);
  Result<std::optional<records::Request>> getRequestById(const std::string& id);
  // `table` is "collections", "folders" or "requests"; any other name is refused before SQL.
  Result<std::optional<std::string>> getLocalUpdatedAt(std::string_view table, const std::string& id);
  // The cloud payload of the stored record; nothing when it is missing or in no workspace.
  Result<std::optional<Json>> localSyncPayload(std::string_view table, const std::string& id);
  Result<bool> hasQueuedSyncForRow(const std::string& rowId);
  Result<std::vector<records::Environment>> loadEnvironments();
  Result<std::vector<records::Variable>> loadGlobals();
  // Newest first, as the window lists them: without the request sent (a default record with an
  // empty id), and responses without headers and body.
  Result<std::vector<records::HistoryEntry>> loadHistory(int limit = records::HISTORY_LIMIT);
  // The whole entry, request and response body included.
  Result<std::optional<records::HistoryEntry>> getHistoryById(const std::string& id);

  // Writing collections, folders and requests; queued when the record has a workspace.
  Result<void> upsertCollection(const records::Collection& collection, WriteOptions options = {});
  Result<void> upsertFolder(const records::Folder& folder, WriteOptions options = {});
  Result<void> upsertRequest(const records::Request& request, WriteOptions options = {});

  Result<void> upsertWorkspace(const records::Workspace& workspace);
  Result<void> removeWorkspaceRecord(const std::string& id);
  Result<void> saveGlobals(const std::vector<records::Variable>& variables, WriteOptions options = {});
  // Inserts, keeps the newest HISTORY_LIMIT entries, and queues "user_history" with a capped response.
  Result<void> insertHistory(const records::HistoryEntry& entry, WriteOptions options = {});
  Result<void> setRowUpdatedAt(std::string_view table, const std::string& id, const std::string& timestamp);

  Result<records::Request> prepareRequestForCloudSave(records::Request request,
                                                      const std::optional<std::string>& currentWorkspaceId,
                                                      const std::optional<std::string>& userId);
  // Deletes collections, folders and requests tombstoned more than TOMBSTONE_DAYS ago (not queued).
  // Answers how many rows went.
  Result<std::int64_t> purgeExpiredTombstones();
  Result<void> reassignWorkspaceRows(const std::string& fromWorkspaceId, const std::string& toWorkspaceId,
                                     const std::optional<std::string>& userId);
  Result<void> backfillOwnership(const std::string& workspaceId, const std::optional<std::string>& userId);

  // Queues one change (see the rules in the implementation); the listener runs once it is committed.
  Result<void> enqueueSync(std::string_view table, const std::string& rowId, std::string_view operation,
                           const Json& payload, const std::optional<std::string>& time = std::nullopt);

  // The queue as the sync engine reads and trims it.
  Result<std::vector<SyncQueueEntry>> listSyncQueue();
  Result<void> setSyncQueueError(const std::string& entryId, const std::optional<std::string>& error);
  Result<void> deleteSyncQueueEntry(const std::string& entryId);
  Result<void> deleteSyncQueueForRow(const std::string& rowId);
  Result<void> clearSyncQueue();

  Result<std::optional<std::string>> getMeta(const std::string& key);
  Result<void> setMeta(const std::string& key, const std::string& value);

  SqliteEnvironmentAdapter& environments() { return environments_; }
  // The "user_environments" payload (deleted_at null) for a push; nothing without a sync user, for
  // a missing environment, or for another account's environment whose collection is in no workspace.
  Result<std::optional<Json>> userEnvironmentRemotePayload(const std::string& environmentId);

 private:
  friend class SqliteEnvironmentAdapter;
  Repository(std::string path, bool memory) : path_(std::move(path)), memory_(memory), environments_(*this) {}

  // Stores one queue entry inside the caller's transaction; true when something was queued.
  Result<bool> enqueueInTransaction(Database& db, std::string_view table, const std::string& rowId,
                                    std::string_view operation, const Json& payload,
                                    const std::optional<std::string>& time);
  // Runs `body` in one transaction and, when it queued something, calls the listener after the
  // outermost commit (the caller's, when this runs inside a transaction of its own).
  Result<void> writeAndQueue(const std::function<Result<bool>(Database&)>& body);
  Result<bool> writeCollection(Database& db, const records::Collection& c, WriteOptions options);
  Result<bool> writeFolder(Database& db, const records::Folder& f, WriteOptions options);
  Result<bool> writeRequest(Database& db, const records::Request& r, WriteOptions options);
  // The workspace of a collection; nothing when the collection is missing or in no workspace.
  Result<std::optional<std::string>> collectionWorkspaceId(const std::string& collectionId);
  // Runs one statement that queues nothing, opening the database first.
  Result<void> execute(std::string_view sql, const std::vector<SqlValue>& values = {});
  // Stores rows again inside `workspaceId`, owned and last updated by `userId`, queuing each. Every
  // row is written whole, so callers change nothing in the rows before.
  Result<bool> storeMoved(Database& db, std::vector<records::Collection> collections,
                          std::vector<records::Folder> folders, std::vector<records::Request> requests,
                          const std::string& workspaceId, const std::optional<std::string>& userId);

  std::string path_;
  bool memory_ = false;
  std::unique_ptr<Database> db_;
  std::function<bool()> pushEnabled_;
  std::function<std::optional<std::string>()> syncUser_;
  std::function<void()> queueListener_;
  SqliteEnvironmentAdapter environments_;
};

}  // namespace vexlo::core::db
