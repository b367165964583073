// The local database schema: its tables, its numbered migrations and the preparation run at every start.
#include "core/db/internal/schema.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/internal/data_tables.h"

namespace vexlo::core::db {
namespace {

// Every table as this version writes it. Each is its own statement: no text is split on ";".
constexpr std::array<std::string_view, 9> kTables{
    R"SQL(CREATE TABLE IF NOT EXISTS meta (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
))SQL",
    R"SQL(CREATE TABLE IF NOT EXISTS workspaces (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  is_personal INTEGER NOT NULL DEFAULT 0,
  created_by TEXT,
  created_at TEXT NOT NULL
))SQL",
    R"SQL(CREATE TABLE IF NOT EXISTS collections (
  id TEXT PRIMARY KEY,
  workspace_id TEXT,
  owner_id TEXT,
  name TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  auth TEXT NOT NULL,
  variables TEXT NOT NULL,
  sort_order INTEGER NOT NULL DEFAULT 0,
  favorite INTEGER NOT NULL DEFAULT 0,
  created_by TEXT,
  updated_by TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  deleted_at TEXT
))SQL",
    R"SQL(CREATE TABLE IF NOT EXISTS folders (
  id TEXT PRIMARY KEY,
  workspace_id TEXT,
  owner_id TEXT,
  collection_id TEXT NOT NULL,
  parent_folder_id TEXT,
  name TEXT NOT NULL,
  sort_order INTEGER NOT NULL DEFAULT 0,
  created_by TEXT,
  updated_by TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  deleted_at TEXT
))SQL",
    R"SQL(CREATE TABLE IF NOT EXISTS requests (
  id TEXT PRIMARY KEY,
  workspace_id TEXT,
  owner_id TEXT,
  collection_id TEXT NOT NULL,
  folder_id TEXT,
  name TEXT NOT NULL,
  method TEXT NOT NULL,
  url TEXT NOT NULL DEFAULT '',
  headers TEXT NOT NULL,
  query_params TEXT NOT NULL,
  body TEXT NOT NULL,
  auth TEXT NOT NULL,
  settings TEXT NOT NULL,
  scripts TEXT NOT NULL DEFAULT '{}',
  sort_order INTEGER NOT NULL DEFAULT 0,
  created_by TEXT,
  updated_by TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  deleted_at TEXT
))SQL",
    R"SQL(CREATE TABLE IF NOT EXISTS environments (
  id TEXT PRIMARY KEY,
  collection_id TEXT NOT NULL,
  name TEXT NOT NULL,
  variables TEXT NOT NULL,
  is_active INTEGER NOT NULL DEFAULT 0,
  cloud_user_id TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
))SQL",
    R"SQL(CREATE TABLE IF NOT EXISTS history (
  id TEXT PRIMARY KEY,
  method TEXT NOT NULL,
  url TEXT NOT NULL,
  request_json TEXT NOT NULL,
  response_json TEXT NOT NULL,
  created_at TEXT NOT NULL
))SQL",
    R"SQL(CREATE TABLE IF NOT EXISTS globals (
  id TEXT PRIMARY KEY,
  variables TEXT NOT NULL
))SQL",
    R"SQL(CREATE TABLE IF NOT EXISTS sync_queue (
  id TEXT PRIMARY KEY,
  table_name TEXT NOT NULL,
  row_id TEXT NOT NULL,
  operation TEXT NOT NULL,
  payload TEXT,
  updated_at TEXT NOT NULL,
  created_at TEXT NOT NULL,
  last_error TEXT
))SQL",
};

// Columns added to tables after files were first written, with the statement that adds each. A file
// without a schema version may predate any of them; its columns tell which it lacks.
struct AddedColumn {
  std::string_view table;
  std::string_view column;
  std::string_view statement;
};

constexpr std::array kAddedColumns{
    AddedColumn{"requests", "scripts", "ALTER TABLE requests ADD COLUMN scripts TEXT NOT NULL DEFAULT '{}'"},
    AddedColumn{"collections", "favorite", "ALTER TABLE collections ADD COLUMN favorite INTEGER NOT NULL DEFAULT 0"},
    AddedColumn{"sync_queue", "last_error", "ALTER TABLE sync_queue ADD COLUMN last_error TEXT"},
    AddedColumn{"environments", "cloud_user_id", "ALTER TABLE environments ADD COLUMN cloud_user_id TEXT"},
};

Result<bool> hasColumn(Database& db, std::string_view table, std::string_view column) {
  VEXLO_TRY_ASSIGN(const std::vector<Row> rows, db.select("SELECT 1 FROM pragma_table_info(?) WHERE name = ?",
                                                          {std::string(table), std::string(column)}));
  return !rows.empty();
}

// Version 1: every table as it is today. A new file gets them whole; a file from before versions
// keeps its tables and gains the ones and the columns it lacks.
Result<void> adoptUnversionedFile(Database& db) {
  for (const std::string_view table : kTables) VEXLO_TRY(db.exec(table));
  for (const AddedColumn& added : kAddedColumns) {
    VEXLO_TRY_ASSIGN(const bool present, hasColumn(db, added.table, added.column));
    if (!present) VEXLO_TRY(db.exec(added.statement));
  }
  return {};
}

// Version 2: an index of each data table's tombstones, and of nothing else (a partial index). Every
// start purges the tombstones older than 30 days; without it each purge read every row of the
// three tables (15-20 ms for 10,000 requests), with it the few tombstones only.
Result<void> indexTombstones(Database& db) {
  for (const std::string_view table : kDataTables) {
    const std::string name(table);
    VEXLO_TRY(db.exec("CREATE INDEX IF NOT EXISTS " + name + "_tombstones ON " + name +
                      " (deleted_at) WHERE deleted_at IS NOT NULL"));
  }
  return {};
}

// Migration i brings a file from version i to version i + 1; a new schema change is appended here.
using Migration = Result<void> (*)(Database&);
constexpr std::array<Migration, 2> kMigrations{adoptUnversionedFile, indexTombstones};

Result<int> fileVersion(Database& db) {
  VEXLO_TRY_ASSIGN(const std::vector<Row> rows, db.select("PRAGMA user_version"));
  return static_cast<int>(rows.empty() ? 0 : rows.front().integer("user_version").value_or(0));
}

}  // namespace

int schemaVersion() { return static_cast<int>(kMigrations.size()); }

Result<void> prepareDatabase(Database& db) {
  // A current file, as on most starts, takes no write lock.
  VEXLO_TRY_ASSIGN(const int found, fileVersion(db));
  for (int version = found + 1; version <= schemaVersion(); ++version) {
    VEXLO_TRY(db.withTransaction([&]() -> Result<void> {
      // Read inside the write transaction: another window may have migrated the file meanwhile.
      VEXLO_TRY_ASSIGN(const int current, fileVersion(db));
      if (current >= version) return {};
      VEXLO_TRY(kMigrations[static_cast<std::size_t>(version - 1)](db));
      // The version is a plain integer of ours; PRAGMA takes no bound parameters.
      VEXLO_TRY(db.exec("PRAGMA user_version = " + std::to_string(version)));
      return {};
    }));
  }
  VEXLO_TRY(db.exec("INSERT OR IGNORE INTO globals (id, variables) VALUES (?, ?)", {"default", "[]"}));
  return {};
}

}  // namespace vexlo::core::db
