// Reading the flat JSON shapes of columns straight into record parts, without a JSON tree.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/db/sqlite_database.h"
#include "core/records/records.h"

namespace vexlo::core::db {

// Each reads with the field tables the JSON codecs use (core/records/record_fields.h), so only the
// parsing differs, and answers nothing when the column is absent, not text or not flat: the caller
// then falls back to the full parser.
std::optional<std::vector<records::KeyValueRow>> fastKeyValueRows(const Row& row, std::string_view column);
std::optional<std::vector<records::Variable>> fastVariables(const Row& row, std::string_view column);
std::optional<records::RequestAuth> fastAuth(const Row& row, std::string_view defaultType);
std::optional<records::RequestSettings> fastSettings(const Row& row);
std::optional<records::RequestScripts> fastScripts(const Row& row);
std::optional<records::RequestBody> fastBody(const Row& row);

}  // namespace vexlo::core::db
