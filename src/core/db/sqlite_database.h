// A small RAII wrapper over one SQLite connection: "?" parameters only, rows as column-keyed values.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "core/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vexlo::core::db {

// NULL, INTEGER, REAL or TEXT (BLOBs are read as text).
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// Text, or NULL when absent; convenient for nullable references.
inline SqlValue sqlText(const std::optional<std::string>& v) { return v ? SqlValue(*v) : SqlValue(); }
inline SqlValue sqlBool(bool v) { return SqlValue(std::int64_t{v ? 1 : 0}); }

// One result row, keyed by column name. Columns the query did not return read as absent.
class Row {
 public:
  Row(std::shared_ptr<const std::vector<std::string>> columns, std::vector<SqlValue> values)
      : columns_(std::move(columns)), values_(std::move(values)) {}

  // The value of a column, or nullptr when the query returned no such column.
  const SqlValue* find(std::string_view column) const;
  bool has(std::string_view column) const { return find(column) != nullptr; }
  bool isNull(std::string_view column) const;
  // TEXT as is, numbers as their decimal text; NULL or absent → nothing.
  std::optional<std::string> text(std::string_view column) const;
  std::string textOr(std::string_view column, std::string_view fallback) const;
  // INTEGER, REAL rounded, or numeric TEXT; otherwise nothing.
  std::optional<std::int64_t> integer(std::string_view column) const;
  const std::vector<std::string>& columns() const { return *columns_; }
  const std::vector<SqlValue>& values() const { return values_; }

 private:
  friend class Database;
  std::shared_ptr<const std::vector<std::string>> columns_;
  std::vector<SqlValue> values_;
};

struct ExecResult {
  std::int64_t changes = 0;
  std::int64_t lastInsertRowId = 0;
};

class Database {
 public:
  // Opens (creating when missing) the file at `path` with WAL journaling and a busy timeout, since
  // several windows use the same file. The path ":memory:" opens a private in-memory database.
  static Result<std::unique_ptr<Database>> open(const std::string& path);
  static Result<std::unique_ptr<Database>> openInMemory() { return open(":memory:"); }

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs one statement. Text after the first statement is refused, so values can never smuggle
  // a second statement in (they are bound through "?" anyway).
  Result<ExecResult> exec(std::string_view sql, const std::vector<SqlValue>& values = {});
  Result<std::vector<Row>> select(std::string_view sql, const std::vector<SqlValue>& values = {});
  // Streams the rows to `visit` one at a time (the Row is reused between calls), for large loads
  // that map rows straight into records without keeping them all.
  Result<void> forEachRow(std::string_view sql, const std::vector<SqlValue>& values,
                          const std::function<void(const Row&)>& visit);

  bool isMemory() const { return memory_; }
  const std::string& path() const { return path_; }
  sqlite3* handle() const { return db_; }

  // Runs `body` as one write transaction: committed when it succeeds, rolled back when it fails
  // (its error is returned). The outermost level is BEGIN IMMEDIATE, so the write lock is taken up
  // front (waiting through the busy timeout) instead of failing halfway when another window
  // writes; nested calls become savepoints.
  Result<void> withTransaction(const std::function<Result<void>()>& body);
  int transactionDepth() const { return depth_; }
  // Runs `callback` once the change made so far is committed: at once outside a transaction, else
  // after the outermost COMMIT. A rollback (of the whole transaction, or of the savepoint that was
  // open when the callback was registered) drops it, so nobody hears of a change that never
  // happened, and nobody hears of one before another connection can see it.
  void afterCommit(std::function<void()> callback);
  // Runs `body` inside one read transaction so that several queries see the same state of the
  // file, even while another window writes. Inside an open transaction it just runs `body`.
  Result<void> withReadTransaction(const std::function<Result<void>()>& body);

 private:
  Database(sqlite3* db, std::string path, bool memory) : db_(db), path_(std::move(path)), memory_(memory) {}
  Result<sqlite3_stmt*> prepare(std::string_view sql);
  Result<void> bindAll(sqlite3_stmt* stmt, const std::vector<SqlValue>& values);
  std::string lastError() const;
  Result<void> run(const char* sql);
  // Ends the outermost transaction's callbacks: runs them after a commit, drops them otherwise.
  void finishOutermost(bool committed);

  sqlite3* db_ = nullptr;
  std::string path_;
  bool memory_ = false;
  int depth_ = 0;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
  std::vector<std::function<void()>> commitCallbacks_;
};

}  // namespace vexlo::core::db
