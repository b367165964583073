// The environment adapter: environments of a collection, their rows, their queue entries and the active flag.
#include "core/db/internal/row_mapping.h"
#include "core/db/repository.h"
#include "core/records/ids.h"
#include "core/records/record_json.h"

namespace vexlo::core::db {

// No ORDER BY is given, so rows come back in whatever order SQLite yields.
Result<std::vector<records::Environment>> SqliteEnvironmentAdapter::list(const std::string& collectionId) {
  VEXLO_TRY_ASSIGN(Database* const db, repo_.getDb());
  VEXLO_TRY_ASSIGN(const std::vector<Row> rows,
                   db->select("SELECT * FROM environments WHERE collection_id = ?", {collectionId}));
  std::vector<records::Environment> out;
  out.reserve(rows.size());
  for (const Row& row : rows) out.push_back(environmentFromRow(row));
  return out;
}

Result<std::optional<records::Environment>> SqliteEnvironmentAdapter::get(const std::string& id) {
  VEXLO_TRY_ASSIGN(Database* const db, repo_.getDb());
  VEXLO_TRY_ASSIGN(const std::vector<Row> rows, db->select("SELECT * FROM environments WHERE id = ?", {id}));
  // An unknown id is not an error: it answers an empty optional.
  if (rows.empty()) return std::optional<records::Environment>();
  return std::optional<records::Environment>(environmentFromRow(rows.front()));
}

// INSERT OR REPLACE lets the same call create or overwrite an environment; the variables pass
// through blankSecretValues before being stored.
Result<void> SqliteEnvironmentAdapter::save(const records::Environment& e, WriteOptions options) {
  return repo_.writeAndQueue([&](Database& db) -> Result<bool> {
    VEXLO_TRY(db.exec(
        "INSERT OR REPLACE INTO environments (id, collection_id, name, variables, is_active, cloud_user_id, "
        "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {e.id, e.collectionId, e.name, records::dumpJson(records::toJson(records::blankSecretValues(e.variables))),
         sqlBool(e.isActive), sqlText(e.cloudUserId), e.createdAt, e.updatedAt}));
    const auto user = repo_.syncUserId();
    // The lambda answers whether a queue entry was written: with no sync user or enqueue turned
    // off, nothing is queued.
    if (!user || !options.enqueue) return false;
    // The queue payload needs the workspace of the environment's collection, looked up inside the
    // same write.
    VEXLO_TRY_ASSIGN(const std::optional<std::string> workspaceId, repo_.collectionWorkspaceId(e.collectionId));
    return repo_.enqueueInTransaction(db, "user_environments", e.id, "upsert",
                                      environmentPayload(e, user, workspaceId, std::nullopt), e.updatedAt);
  });
}

Result<void> SqliteEnvironmentAdapter::remove(const std::string& id, WriteOptions options) {
  // The environment is read before the DELETE, since the delete payload is built from its stored
  // fields.
  return repo_.writeAndQueue([&](Database& db) -> Result<bool> {
    bool queued = false;
    const auto user = repo_.syncUserId();
    if (user && options.enqueue) {
      VEXLO_TRY_ASSIGN(const std::optional<records::Environment> existing, get(id));
      if (existing) {
        VEXLO_TRY_ASSIGN(const std::optional<std::string> workspaceId,
                         repo_.collectionWorkspaceId(existing->collectionId));
        // One timestamp serves both the payload and the queue entry, so they agree.
        const std::string now = records::nowIso();
        VEXLO_TRY_ASSIGN(queued,
                         repo_.enqueueInTransaction(db, "user_environments", id, "delete",
                                                    environmentPayload(*existing, user, workspaceId, now), now));
      }
    }
    // The DELETE runs whether or not the row existed or anything was queued.
    VEXLO_TRY(db.exec("DELETE FROM environments WHERE id = ?", {id}));
    return queued;
  });
}

Result<void> SqliteEnvironmentAdapter::setActive(const std::string& /*collectionId*/,
                                                 const std::optional<std::string>& environmentId) {
  // With an id, the CASE sets is_active to 1 on the matching row and 0 on the others; with no id,
  // all rows get 0.
  return environmentId
             ? repo_.execute("UPDATE environments SET is_active = CASE WHEN id = ? THEN 1 ELSE 0 END", {*environmentId})
             : repo_.execute("UPDATE environments SET is_active = 0");
}

}  // namespace vexlo::core::db
