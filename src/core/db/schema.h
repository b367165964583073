// The local database schema, its idempotent column migrations and the preparation run at every start.
#pragma once

#include <string_view>
#include <vector>

#include "core/db/sqlite_database.h"
#include "core/result.h"

namespace vexlo::core::db {

// The CREATE TABLE IF NOT EXISTS statements, ";"-separated, in the order meta, workspaces,
// collections, folders, requests, environments, history, globals, sync_queue.
std::string_view schemaText();
// The ALTER TABLE statements that bring a database made by an earlier schema up to date.
const std::vector<std::string_view>& columnMigrations();

// Creates missing tables, applies the column migrations (an error from one of them means the
// column exists and is ignored) and makes sure the globals row "default" exists.
Result<void> prepareDatabase(Database& db);

}  // namespace vexlo::core::db
