// A small RAII wrapper over one SQLite connection: "?" parameters only, rows as column-keyed values.
#include "core/db/sqlite_database.h"

#include <sqlite3.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vexlo::core::db {

const SqlValue* Row::find(std::string_view column) const {
  const auto& names = *columns_;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == column) return &values_[i];
  return nullptr;
}

bool Row::isNull(std::string_view column) const {
  const SqlValue* v = find(column);
  return !v || std::holds_alternative<std::monostate>(*v);
}

std::optional<std::string> Row::text(std::string_view column) const {
  const SqlValue* v = find(column);
  if (!v) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(v)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(v)) return std::to_string(*d);
  return std::nullopt;
}

std::string Row::textOr(std::string_view column, std::string_view fallback) const {
  auto t = text(column);
  return t ? std::move(*t) : std::string(fallback);
}

std::optional<std::int64_t> Row::integer(std::string_view column) const {
  const SqlValue* v = find(column);
  if (!v) return std::nullopt;
  if (const auto* i = std::get_if<std::int64_t>(v)) return *i;
  if (const auto* d = std::get_if<double>(v)) {
    if (!std::isfinite(*d)) return std::nullopt;
    return static_cast<std::int64_t>(std::llround(*d));
  }
  if (const auto* s = std::get_if<std::string>(v)) {
    std::int64_t out = 0;
    const auto [ptr, ec] = std::from_chars(s->data(), s->data() + s->size(), out);
    if (ec == std::errc() && ptr == s->data() + s->size()) return out;
  }
  return std::nullopt;
}

namespace {

#ifndef _WIN32
// The database holds tokens, passwords and whole responses, so only its owner may read it. A new
// file is created 0600 before SQLite sees it (the umask can only take bits away, so it is never
// readable by others, not even for a moment) and then set to exactly 0600 through the open
// descriptor, whatever the umask. An existing file loses every bit of group and others, which
// closes one left 0644 by an earlier version. SQLite gives the -wal and -shm files it creates the
// main file's mode; ones left by an earlier version lose those bits here too.
Result<void> makeOwnerOnly(const std::string& path) {
  constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
  int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnly);
  const bool fresh = fd >= 0;
  if (!fresh && errno == EEXIST) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail("unable to open database file " + path + ": " + std::strerror(errno));
  struct stat info {};
  int changed = ::fstat(fd, &info);
  const mode_t wanted = fresh ? kOwnerOnly : (info.st_mode & S_IRWXU);
  if (changed == 0 && (info.st_mode & 07777) != wanted) changed = ::fchmod(fd, wanted);
  const int error = errno;
  (void)::close(fd);  // only read from: closing cannot lose data
  if (changed != 0) return fail("unable to protect database file " + path + ": " + std::strerror(error));
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string side = path + suffix;
    // Never created here, and never through a link: only an existing file of our own is tightened.
    const int sideFd = ::open(side.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (sideFd < 0) continue;  // absent: SQLite creates it with the main file's mode
    struct stat sideInfo {};
    const bool loose = ::fstat(sideFd, &sideInfo) == 0 && S_ISREG(sideInfo.st_mode) &&
                       (sideInfo.st_mode & (S_IRWXG | S_IRWXO | S_ISUID | S_ISGID | S_ISVTX)) != 0;
    const int sideChanged = loose ? ::fchmod(sideFd, sideInfo.st_mode & S_IRWXU) : 0;
    const int sideError = errno;
    (void)::close(sideFd);
    if (sideChanged != 0) return fail("unable to protect database file " + side + ": " + std::strerror(sideError));
  }
  return {};
}
#endif

}  // namespace

Result<std::unique_ptr<Database>> Database::open(const std::string& path) {
  sqlite3* raw = nullptr;
  const bool memory = path == ":memory:";
#ifndef _WIN32
  if (!memory && !path.empty()) {
    VEXLO_TRY(makeOwnerOnly(path));
  }
#endif
  const int rc =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    sqlite3_close_v2(raw);
    return fail("unable to open database file " + path + ": " + message);
  }
  std::unique_ptr<Database> db(new Database(raw, path, memory));
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, 5000);
  if (!memory) {
    // Several windows share this file: readers must not block the writer.
    VEXLO_TRY(db->select("PRAGMA journal_mode=WAL"));
    VEXLO_TRY(db->exec("PRAGMA synchronous=NORMAL"));
    // Reading through a memory map spares a copy per page on the start-up load; a failure here
    // only costs speed.
    (void)db->select("PRAGMA mmap_size=268435456");
  }
  return db;
}

Database::~Database() {
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
}

std::string Database::lastError() const { return sqlite3_errmsg(db_); }

Result<sqlite3_stmt*> Database::prepare(std::string_view sql) {
  std::string key(sql);
  if (auto it = statements_.find(key); it != statements_.end()) {
    sqlite3_reset(it->second);
    sqlite3_clear_bindings(it->second);
    return it->second;
  }
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  const int rc =
      sqlite3_prepare_v3(db_, key.c_str(), static_cast<int>(key.size() + 1), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
  if (rc != SQLITE_OK) return fail(lastError());
  if (!stmt) return fail("empty statement");
  for (const char* p = tail; p && *p; ++p) {
    if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r' && *p != ';') {
      sqlite3_finalize(stmt);
      return fail("only one statement may be run at a time");
    }
  }
  statements_.emplace(std::move(key), stmt);
  return stmt;
}

Result<void> Database::bindAll(sqlite3_stmt* stmt, const std::vector<SqlValue>& values) {
  const int expected = sqlite3_bind_parameter_count(stmt);
  if (expected != static_cast<int>(values.size()))
    return fail("statement expects " + std::to_string(expected) + " values, got " + std::to_string(values.size()));
  for (int i = 0; i < expected; ++i) {
    const SqlValue& v = values[static_cast<std::size_t>(i)];
    int rc = SQLITE_OK;
    if (const auto* s = std::get_if<std::string>(&v)) {
      rc = sqlite3_bind_text64(stmt, i + 1, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
    } else if (const auto* n = std::get_if<std::int64_t>(&v)) {
      rc = sqlite3_bind_int64(stmt, i + 1, *n);
    } else if (const auto* d = std::get_if<double>(&v)) {
      rc = sqlite3_bind_double(stmt, i + 1, *d);
    } else {
      rc = sqlite3_bind_null(stmt, i + 1);
    }
    if (rc != SQLITE_OK) return fail(lastError());
  }
  return {};
}

Result<ExecResult> Database::exec(std::string_view sql, const std::vector<SqlValue>& values) {
  VEXLO_TRY_ASSIGN(sqlite3_stmt* const stmt, prepare(sql));
  VEXLO_TRY(bindAll(stmt, values));
  int rc = SQLITE_ROW;
  while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (rc != SQLITE_DONE) return fail(lastError());
  return ExecResult{sqlite3_changes64(db_), sqlite3_last_insert_rowid(db_)};
}

Result<void> Database::forEachRow(std::string_view sql, const std::vector<SqlValue>& values,
                                  const std::function<void(const Row&)>& visit) {
  VEXLO_TRY_ASSIGN(sqlite3_stmt* const stmt, prepare(sql));
  VEXLO_TRY(bindAll(stmt, values));
  const int count = sqlite3_column_count(stmt);
  auto names = std::make_shared<std::vector<std::string>>();
  names->reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const char* name = sqlite3_column_name(stmt, i);
    names->emplace_back(name ? name : "");
  }
  Row row(names, std::vector<SqlValue>(static_cast<std::size_t>(count)));
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    for (int i = 0; i < count; ++i) {
      SqlValue& cell = row.values_[static_cast<std::size_t>(i)];
      switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER: cell = static_cast<std::int64_t>(sqlite3_column_int64(stmt, i)); break;
        case SQLITE_FLOAT: cell = sqlite3_column_double(stmt, i); break;
        case SQLITE_NULL: cell = std::monostate{}; break;
        default: {
          const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
          const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, i));
          if (auto* text = std::get_if<std::string>(&cell))
            text->assign(data ? data : "", size);
          else
            cell = std::string(data ? data : "", size);
        }
      }
    }
    visit(row);
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (rc != SQLITE_DONE) return fail(lastError());
  return {};
}

Result<std::vector<Row>> Database::select(std::string_view sql, const std::vector<SqlValue>& values) {
  std::vector<Row> rows;
  VEXLO_TRY(forEachRow(sql, values, [&](const Row& row) { rows.push_back(row); }));
  return rows;
}

Result<void> Database::run(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : lastError();
    sqlite3_free(error);
    return fail(message);
  }
  return {};
}

Result<void> Database::withTransaction(const std::function<Result<void>()>& body) {
  const int level = depth_;
  const std::string savepoint = "vexlo_sp" + std::to_string(level);
  if (auto begun = run(level == 0 ? "BEGIN IMMEDIATE" : ("SAVEPOINT " + savepoint).c_str()); !begun) return begun;
  ++depth_;
  // Callbacks registered inside a savepoint that is rolled back belong to the undone work.
  const std::size_t callbacksBefore = commitCallbacks_.size();
  Result<void> outcome = fail("transaction body did not finish");
  try {
    outcome = body();
  } catch (const std::exception& e) {
    outcome = fail(e.what());
  }
  --depth_;
  if (outcome) {
    auto committed = run(level == 0 ? "COMMIT" : ("RELEASE " + savepoint).c_str());
    if (committed) {
      if (level == 0) finishOutermost(true);
      return committed;
    }
    outcome = committed;
  }
  if (level == 0) {
    (void)run("ROLLBACK");
    finishOutermost(false);
  } else {
    (void)run(("ROLLBACK TO " + savepoint).c_str());
    (void)run(("RELEASE " + savepoint).c_str());
    commitCallbacks_.resize(callbacksBefore);
  }
  return outcome;
}

Result<void> Database::withReadTransaction(const std::function<Result<void>()>& body) {
  if (depth_ > 0) return body();
  if (auto begun = run("BEGIN"); !begun) return begun;
  ++depth_;
  Result<void> outcome = fail("read transaction body did not finish");
  try {
    outcome = body();
  } catch (const std::exception& e) {
    outcome = fail(e.what());
  }
  --depth_;
  // A failed COMMIT leaves the transaction open; rolling it back frees the connection.
  const bool committed = outcome && run("COMMIT").ok();
  if (!committed) (void)run("ROLLBACK");
  finishOutermost(committed);
  return outcome;
}

void Database::afterCommit(std::function<void()> callback) {
  if (!callback) return;
  if (depth_ == 0) {
    callback();
    return;
  }
  commitCallbacks_.push_back(std::move(callback));
}

void Database::finishOutermost(bool committed) {
  // Taken out first: a callback may write again and register callbacks of its own.
  std::vector<std::function<void()>> callbacks;
  callbacks.swap(commitCallbacks_);
  if (!committed) return;
  for (const auto& callback : callbacks) callback();
}

}  // namespace vexlo::core::db
