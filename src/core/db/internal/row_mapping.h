// Mapping between database rows and records, and the cloud payloads built from records.
#pragma once

#include <optional>
#include <string>

#include "core/db/sqlite_database.h"
#include "core/json.h"
#include "core/records/records.h"

namespace vexlo::core::db {

// Reading. JSON columns that do not parse read as their defaults; absent nullable columns as null.
records::Workspace workspaceFromRow(const Row& row);
records::Collection collectionFromRow(const Row& row);
records::Folder folderFromRow(const Row& row);
records::Request requestFromRow(const Row& row);
records::Environment environmentFromRow(const Row& row);
records::HistoryEntry historyFromRow(const Row& row);
// The `variables` column of a row (globals, collections, environments); empty when unparsable.
std::vector<records::Variable> variablesFromColumn(const Row& row, std::string_view column = "variables");

// Cloud payloads of the data tables, in the column order of the cloud tables; nested parts are
// objects and secret variable values are blanked.
Json collectionPayload(const records::Collection& c);
Json folderPayload(const records::Folder& f);
Json requestPayload(const records::Request& r);
// The "user_environments" payload.
Json environmentPayload(const records::Environment& e, const std::optional<std::string>& userId,
                        const std::optional<std::string>& workspaceId, const std::optional<std::string>& deletedAt);

inline constexpr std::size_t HISTORY_CLOUD_BODY_CHARS = 64000;
// The response as sent with a history entry to the cloud: no spill path, and a body longer than
// 64,000 characters (or one already truncated) cut to its first 64,000 with `bodyTruncated` true and
// `bodyBytes` the kept length. Characters are counted as UTF-16 code units.
Json cappedHistoryResponse(const records::ResponseRecord& response);
Json historyPayload(const records::HistoryEntry& entry, const std::string& userId);

}  // namespace vexlo::core::db
