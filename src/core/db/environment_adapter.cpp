// The environment adapter: environments of a collection, their rows, their queue entries and the active flag.
#include "core/db/repository.h"
#include "core/db/row_mapping.h"
#include "core/records/ids.h"
#include "core/records/record_json.h"

namespace vexlo::core::db {

Result<std::vector<Environment>> SqliteEnvironmentAdapter::list(const std::string& collectionId) {
  auto db = repo_.getDb();
  if (!db) return fail(db.error());
  auto rows = (*db)->select("SELECT * FROM environments WHERE collection_id = ?", {collectionId});
  if (!rows) return fail(rows.error());
  std::vector<Environment> out;
  out.reserve(rows->size());
  for (const Row& row : *rows) out.push_back(environmentFromRow(row));
  return out;
}

Result<std::optional<Environment>> SqliteEnvironmentAdapter::get(const std::string& id) {
  auto db = repo_.getDb();
  if (!db) return fail(db.error());
  auto rows = (*db)->select("SELECT * FROM environments WHERE id = ?", {id});
  if (!rows) return fail(rows.error());
  if (rows->empty()) return std::optional<Environment>();
  return std::optional<Environment>(environmentFromRow(rows->front()));
}

Result<void> SqliteEnvironmentAdapter::save(const Environment& e, WriteOptions options) {
  return repo_.writeAndQueue([&](Database& db) -> Result<bool> {
    auto written = db.exec(
        "INSERT OR REPLACE INTO environments (id, collection_id, name, variables, is_active, cloud_user_id, "
        "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {e.id, e.collectionId, e.name, dumpJson(toJson(blankSecretValues(e.variables))), sqlBool(e.isActive),
         sqlText(e.cloudUserId), e.createdAt, e.updatedAt});
    if (!written) return fail(written.error());
    const auto user = repo_.syncUserId();
    if (!user || !options.enqueue) return false;
    auto collection = repo_.getCollectionById(e.collectionId);
    if (!collection) return fail(collection.error());
    const std::optional<std::string> workspaceId = *collection ? (*collection)->workspaceId : std::nullopt;
    return repo_.enqueueInTransaction(db, "user_environments", e.id, "upsert",
                                      environmentPayload(e, user, workspaceId, std::nullopt), e.updatedAt);
  });
}

Result<void> SqliteEnvironmentAdapter::remove(const std::string& id, WriteOptions options) {
  return repo_.writeAndQueue([&](Database& db) -> Result<bool> {
    bool queued = false;
    const auto user = repo_.syncUserId();
    if (user && options.enqueue) {
      auto existing = get(id);
      if (!existing) return fail(existing.error());
      if (*existing) {
        auto collection = repo_.getCollectionById((*existing)->collectionId);
        if (!collection) return fail(collection.error());
        const std::optional<std::string> workspaceId = *collection ? (*collection)->workspaceId : std::nullopt;
        const std::string now = nowIso();
        auto q = repo_.enqueueInTransaction(db, "user_environments", id, "delete",
                                            environmentPayload(**existing, user, workspaceId, now), now);
        if (!q) return fail(q.error());
        queued = *q;
      }
    }
    auto removed = db.exec("DELETE FROM environments WHERE id = ?", {id});
    if (!removed) return fail(removed.error());
    return queued;
  });
}

Result<void> SqliteEnvironmentAdapter::setActive(const std::string& /*collectionId*/,
                                                 const std::optional<std::string>& environmentId) {
  auto db = repo_.getDb();
  if (!db) return fail(db.error());
  auto r = environmentId
               ? (*db)->exec("UPDATE environments SET is_active = CASE WHEN id = ? THEN 1 ELSE 0 END", {*environmentId})
               : (*db)->exec("UPDATE environments SET is_active = 0");
  if (!r) return fail(r.error());
  return {};
}

}  // namespace vexlo::core::db
