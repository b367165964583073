// The local database schema, its idempotent column migrations and the preparation run at every start.
#include "core/db/schema.h"

#include <string>

#include "core/text/white_space.h"

namespace vexlo::core::db {

std::string_view schemaText() {
  static constexpr std::string_view kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS meta (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS workspaces (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  is_personal INTEGER NOT NULL DEFAULT 0,
  created_by TEXT,
  created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS collections (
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
);
CREATE TABLE IF NOT EXISTS folders (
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
);
CREATE TABLE IF NOT EXISTS requests (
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
);
CREATE TABLE IF NOT EXISTS environments (
  id TEXT PRIMARY KEY,
  collection_id TEXT NOT NULL,
  name TEXT NOT NULL,
  variables TEXT NOT NULL,
  is_active INTEGER NOT NULL DEFAULT 0,
  cloud_user_id TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS history (
  id TEXT PRIMARY KEY,
  method TEXT NOT NULL,
  url TEXT NOT NULL,
  request_json TEXT NOT NULL,
  response_json TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS globals (
  id TEXT PRIMARY KEY,
  variables TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS sync_queue (
  id TEXT PRIMARY KEY,
  table_name TEXT NOT NULL,
  row_id TEXT NOT NULL,
  operation TEXT NOT NULL,
  payload TEXT,
  updated_at TEXT NOT NULL,
  created_at TEXT NOT NULL,
  last_error TEXT
);
)SQL";
  return kSchema;
}

const std::vector<std::string_view>& columnMigrations() {
  static const std::vector<std::string_view> kMigrations{
      "ALTER TABLE requests ADD COLUMN scripts TEXT NOT NULL DEFAULT '{}'",
      "ALTER TABLE collections ADD COLUMN favorite INTEGER NOT NULL DEFAULT 0",
      "ALTER TABLE sync_queue ADD COLUMN last_error TEXT",
      "ALTER TABLE environments ADD COLUMN cloud_user_id TEXT",
  };
  return kMigrations;
}

Result<void> prepareDatabase(Database& db) {
  const std::string_view schema = schemaText();
  std::size_t start = 0;
  while (start <= schema.size()) {
    const auto end = schema.find(';', start);
    const std::string_view piece = text::trimJsWhiteSpace(schema.substr(start, end == std::string_view::npos ? std::string_view::npos
                                                                                                : end - start));
    if (!piece.empty()) VEXLO_TRY(db.exec(piece));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // Each migration fails harmlessly when its column exists already.
  for (const std::string_view migration : columnMigrations()) (void)db.exec(migration);
  VEXLO_TRY(db.exec("INSERT OR IGNORE INTO globals (id, variables) VALUES (?, ?)", {"default", "[]"}));
  return {};
}

}  // namespace vexlo::core::db
