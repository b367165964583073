// Queuing changes for the cloud: one entry per row, data-table payloads validated and normalised.
#include "core/db/internal/cloud_row.h"
#include "core/db/internal/row_mapping.h"
#include "core/db/repository.h"
#include "core/records/ids.h"
#include "core/records/record_json.h"

namespace vexlo::core::db {
namespace {

bool isUserTable(std::string_view table) {
  return table == "user_globals" || table == "user_environments" || table == "user_history";
}

}  // namespace

Result<bool> Repository::enqueueInTransaction(Database& db, std::string_view table, const std::string& rowId,
                                              std::string_view operation, const Json& payload,
                                              const std::optional<std::string>& time) {
  if (!pushEnabled()) return false;
  // An empty time string counts as missing, so the entry is stamped with the current moment
  // instead.
  const std::string when = time && !time->empty() ? *time : records::nowIso();
  // A payload that is not a JSON object is replaced by an empty object before it is normalised or
  // stored.
  Json stored = payload.is_object() ? payload : Json::object();
  std::optional<std::string> error;
  // The three user tables skip normalizeCloudRow. They are keyed by user and need a sync user
  // instead; without one, nothing is queued.
  if (isUserTable(table)) {
    if (!syncUserId()) return false;
  } else {
    // An invalid payload is still queued, with the reason, so the sync engine can report it.
    auto normalized = normalizeCloudRow(table, stored);
    if (normalized)
      stored = std::move(normalized).value();
    else
      error = normalized.error();
  }
  // user_globals entries are keyed by user id, so the prefix keeps their queue id apart from
  // data-table row ids. Example: user "u1" is queued as "user_globals:u1".
  const std::string queueId = table == "user_globals" ? "user_globals:" + rowId : rowId;
  // Removes every earlier entry with this row_id, whatever its table or queue id, so the insert
  // leaves one entry for the row.
  VEXLO_TRY(db.exec("DELETE FROM sync_queue WHERE row_id = ?", {rowId}));
  VEXLO_TRY(
      db.exec("INSERT OR REPLACE INTO sync_queue (id, table_name, row_id, operation, payload, updated_at, created_at, "
              "last_error) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
              {queueId, std::string(table), rowId, std::string(operation), records::dumpJson(stored), when, when,
               sqlText(error)}));
  // True tells writeAndQueue that an entry was queued; the early returns above answer false
  // without touching sync_queue.
  return true;
}

Result<void> Repository::enqueueSync(std::string_view table, const std::string& rowId, std::string_view operation,
                                     const Json& payload, const std::optional<std::string>& time) {
  return writeAndQueue([&](Database& db) { return enqueueInTransaction(db, table, rowId, operation, payload, time); });
}

// Returns no payload when there is no sync user or no such environment.
Result<std::optional<Json>> Repository::userEnvironmentRemotePayload(const std::string& environmentId) {
  const auto user = syncUserId();
  if (!user) return std::optional<Json>();
  VEXLO_TRY_ASSIGN(const std::optional<records::Environment> environment, environments_.get(environmentId));
  if (!environment) return std::optional<Json>();
  const records::Environment& env = *environment;
  VEXLO_TRY_ASSIGN(const std::optional<std::string> workspaceId, collectionWorkspaceId(env.collectionId));
  // An environment tagged with a different cloud user is still sent when its collection belongs to
  // a workspace.
  if (env.cloudUserId && *env.cloudUserId != *user && !workspaceId) return std::optional<Json>();
  // deleted_at is passed as null because this payload describes a live environment.
  return std::optional<Json>(environmentPayload(env, user, workspaceId, std::nullopt));
}

}  // namespace vexlo::core::db
