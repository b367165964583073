// The SQLite wrapper and the schema: parameters, transactions, WAL sharing, migrations of older files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <map>

#include <sqlite3.h>
#include <sys/stat.h>

#include "core/app_paths.h"
#include "core/db/internal/schema.h"
#include "core/db/repository.h"
#include "core/db/sqlite_database.h"
#include "unit/core/db/data_test_support.h"

using namespace vexlo::core;
using namespace vexlo::core::records;
using namespace vexlo::core::db;

namespace {

// On failure this records a non-fatal expectation carrying the error and returns nullptr. Callers
// check the pointer with ASSERT_TRUE before using it.
std::unique_ptr<Database> openFile(const QTemporaryDir& dir) {
  auto db = Database::open(dir.filePath(QStringLiteral("zantro.db")).toStdString());
  EXPECT_TRUE(db.ok()) << (db.ok() ? "" : db.error());
  return db.ok() ? std::move(*db) : nullptr;
}

// Permission bits of a path, or -1 when it does not exist.
int modeOf(const QString& path) {
  // The struct is zero-initialised so that no field is read uninitialised.
  struct stat info {};
  // A failing stat, such as for a path that does not exist, returns -1.
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
  // Masking with 07777 keeps the permission and special bits and drops the file-type bits, so an
  // owner-only file compares equal to 0600.
  return static_cast<int>(info.st_mode & 07777);
}

// Sets the process umask for one scope (the tests of this binary run on one thread).
class ScopedUmask {
 public:
  // umask returns the mask that was in effect before, which is kept for the destructor.
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  // Restoring on destruction also runs when an ASSERT leaves the scope early, so later tests run
  // with the original mask.
  ~ScopedUmask() { ::umask(previous_); }
  // Copies are forbidden because each copy would restore the mask again on destruction.
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t previous_;
};

// Returns column names in declaration order, so back() is the most recently added column. A table
// that does not exist yields no rows and therefore an empty list.
std::vector<std::string> columnsOf(Database& db, const std::string& table) {
  std::vector<std::string> out;
  const auto rows = db.select("SELECT name FROM pragma_table_info(?)", {table});
  // The row set and each name are dereferenced without checks.
  for (const Row& row : *rows) out.push_back(*row.text("name"));
  return out;
}

std::int64_t userVersion(Database& db) {
  return db.select("PRAGMA user_version").value().front().integer("user_version").value_or(-1);
}

// Every table, index and view as SQLite keeps it, by name.
std::map<std::string, std::string> schemaOf(Database& db) {
  std::map<std::string, std::string> out;
  // Entries whose sql is NULL, such as automatic indexes, map to "".
  for (const Row& row : db.select("SELECT name, sql FROM sqlite_master").value())
    out[row.textOr("name", "")] = row.textOr("sql", "");
  return out;
}

}  // namespace

TEST(Database, ValuesOnlyThroughParametersAndOneStatementAtATime) {
  auto db = Database::openInMemory();
  ASSERT_TRUE(db.ok());
  ASSERT_TRUE((*db)->exec("CREATE TABLE t (id TEXT PRIMARY KEY, n INTEGER, r REAL)").ok());
  // This text would close a quoted literal if spliced into SQL. Bound as a parameter, it is stored
  // verbatim and found again by equality.
  const std::string hostile = "x'); DROP TABLE t; --";
  ASSERT_TRUE((*db)->exec("INSERT INTO t (id, n, r) VALUES (?, ?, ?)", {hostile, std::int64_t{7}, 1.5}).ok());
  auto rows = (*db)->select("SELECT * FROM t WHERE id = ?", {hostile});
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0].integer("n"), 7);
  // The REAL value 1.5 read through integer() comes back as 2, so integer() rounds rather than
  // truncates.
  EXPECT_EQ((*rows)[0].integer("r"), 2);  // REAL rounds
  // A column the row lacks is not present according to has(), yet it reads as null according to
  // isNull().
  EXPECT_FALSE((*rows)[0].has("missing"));
  EXPECT_TRUE((*rows)[0].isNull("missing"));

  // Two statements in one exec are refused rather than run in part. The count check further down
  // confirms that neither the DELETE nor the DROP ran.
  EXPECT_FALSE((*db)->exec("DELETE FROM t; DROP TABLE t").ok());
  // One placeholder with no values is an error.
  EXPECT_FALSE((*db)->exec("INSERT INTO t (id) VALUES (?)", {}).ok());  // value count must match
  EXPECT_EQ((*db)->select("SELECT count(*) AS c FROM t")->front().integer("c"), 1);
}

// Three cases follow: a body that returns a failure, a body that throws, and a failing inner
// transaction inside an outer one that succeeds.
TEST(Database, FailedTransactionLeavesNothingBehindAndNests) {
  auto db = Database::openInMemory();
  ASSERT_TRUE(db.ok());
  Database& d = **db;
  ASSERT_TRUE(d.exec("CREATE TABLE t (id TEXT PRIMARY KEY)").ok());
  auto failed = d.withTransaction([&]() -> vexlo::core::Result<void> {
    EXPECT_TRUE(d.exec("INSERT INTO t (id) VALUES (?)", {"a"}).ok());
    // The failing result rolls back the insert of "a", and withTransaction passes the same message
    // on.
    return vexlo::core::fail("boom");
  });
  EXPECT_EQ(failed.error(), "boom");
  auto thrown = d.withTransaction([&]() -> vexlo::core::Result<void> {
    (void)d.exec("INSERT INTO t (id) VALUES (?)", {"b"});
    // The exception does not escape. It becomes an error result carrying what(), and "b" is rolled
    // back.
    throw std::runtime_error("thrown");
  });
  EXPECT_EQ(thrown.error(), "thrown");
  auto nested = d.withTransaction([&]() -> vexlo::core::Result<void> {
    EXPECT_TRUE(d.exec("INSERT INTO t (id) VALUES (?)", {"outer"}).ok());
    // The nested call works as a savepoint. Its failure undoes only "inner", and the outer
    // transaction still commits "outer".
    EXPECT_FALSE(d.withTransaction([&]() -> vexlo::core::Result<void> {
                    (void)d.exec("INSERT INTO t (id) VALUES (?)", {"inner"});
                    return vexlo::core::fail("inner failed");
                  }).ok());
    return {};
  });
  EXPECT_TRUE(nested.ok());
  std::vector<std::string> ids;
  const auto rows = d.select("SELECT id FROM t ORDER BY id");
  for (const Row& r : *rows) ids.push_back(*r.text("id"));
  EXPECT_EQ(ids, std::vector<std::string>{"outer"});
  // The depth is back to 0 after all three cases, including the one that threw.
  EXPECT_EQ(d.transactionDepth(), 0);
}

TEST(Database, CommitCallbacksRunAfterTheOutermostCommitOnly) {
  auto db = Database::openInMemory();
  ASSERT_TRUE(db.ok());
  Database& d = **db;
  std::vector<std::string> heard;
  // Outside any transaction the callback runs at once.
  d.afterCommit([&] { heard.push_back("outside"); });
  EXPECT_EQ(heard, std::vector<std::string>{"outside"});

  heard.clear();
  ASSERT_TRUE(d.withTransaction([&]() -> vexlo::core::Result<void> {
                 d.afterCommit([&] { heard.push_back("outer"); });
                 EXPECT_TRUE(d.withTransaction([&]() -> vexlo::core::Result<void> {
                                // A callback registered in a savepoint that is released is kept
                                // until the outer commit. It runs after the outer callback because
                                // the outer one was registered first.
                                d.afterCommit([&] { heard.push_back("kept savepoint"); });
                                return {};
                              }).ok());
                 EXPECT_FALSE(d.withTransaction([&]() -> vexlo::core::Result<void> {
                                 // A callback registered in a savepoint that is rolled back is
                                 // discarded with it.
                                 d.afterCommit([&] { heard.push_back("undone savepoint"); });
                                 return vexlo::core::fail("undone");
                               }).ok());
                 EXPECT_TRUE(heard.empty()) << "a released savepoint is not a commit";
                 return {};
               }).ok());
  EXPECT_EQ(heard, (std::vector<std::string>{"outer", "kept savepoint"}));

  heard.clear();
  // When the outer transaction is rolled back, all of its callbacks are dropped.
  EXPECT_FALSE(d.withTransaction([&]() -> vexlo::core::Result<void> {
                  d.afterCommit([&] { heard.push_back("rolled back"); });
                  throw std::runtime_error("thrown");
                }).ok());
  // A read transaction that ends successfully counts as a commit for callbacks.
  ASSERT_TRUE(d.withReadTransaction([&]() -> vexlo::core::Result<void> {
                 d.afterCommit([&] { heard.push_back("read transaction"); });
                 return {};
               }).ok());
  EXPECT_EQ(heard, std::vector<std::string>{"read transaction"});
}

TEST(Database, FileUsesWalAndTwoConnectionsSeeEachOthersWrites) {
  QTemporaryDir dir;
  auto a = openFile(dir);
  // Two independent connections to the same file, as two windows would each hold.
  auto b = openFile(dir);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a->select("PRAGMA journal_mode")->front().text("journal_mode"), "wal");
  EXPECT_EQ(a->select("PRAGMA busy_timeout")->front().integer("timeout"), 5000);
  ASSERT_TRUE(prepareDatabase(*a).ok());
  // Running prepareDatabase on a file that is already prepared must also succeed.
  ASSERT_TRUE(prepareDatabase(*b).ok());
  ASSERT_TRUE(a->exec("INSERT INTO meta (key, value) VALUES (?, ?)", {"k", "v"}).ok());
  EXPECT_EQ(b->select("SELECT value FROM meta WHERE key = ?", {"k"})->size(), 1u);
  // A reader in the middle of a transaction does not stop the other window's writer.
  ASSERT_TRUE(b->exec("BEGIN").ok());
  ASSERT_TRUE(b->select("SELECT * FROM meta").ok());
  // In WAL mode a writer proceeds while another connection holds an open read transaction.
  EXPECT_TRUE(a->exec("INSERT INTO meta (key, value) VALUES (?, ?)", {"k2", "v"}).ok());
  ASSERT_TRUE(b->exec("COMMIT").ok());
}

// The column counts are pinned, so adding a column to requests or collections means updating these
// numbers.
TEST(Schema, FreshDatabaseHasEveryTableAndColumnAndOneGlobalsRow) {
  auto db = Database::openInMemory();
  ASSERT_TRUE(db.ok());
  ASSERT_TRUE(prepareDatabase(**db).ok());
  EXPECT_EQ(columnsOf(**db, "requests").size(), 20u);
  EXPECT_EQ(columnsOf(**db, "collections").size(), 14u);
  EXPECT_EQ(columnsOf(**db, "sync_queue").back(), "last_error");
  auto globals = (*db)->select("SELECT * FROM globals");
  ASSERT_EQ(globals->size(), 1u);
  // Preparing the schema seeds exactly one globals row, with id "default" and an empty variables
  // array.
  EXPECT_EQ(globals->front().text("id"), "default");
  EXPECT_EQ(globals->front().text("variables"), "[]");
}

TEST(Schema, PreparingACompleteDatabaseTwiceChangesNothing) {
  QTemporaryDir dir;
  auto db = openFile(dir);
  ASSERT_TRUE(db);
  ASSERT_TRUE(prepareDatabase(*db).ok());
  ASSERT_TRUE(db->exec("UPDATE globals SET variables = ? WHERE id = ?",
                       {R"([{"id":"v","key":"k","value":"1","secret":false,"enabled":true}])", "default"})
                  .ok());
  // The schema text is read in name order, so any ALTER or recreated table would change at least
  // one sql entry.
  const auto schemaBefore = db->select("SELECT sql FROM sqlite_master ORDER BY name");
  ASSERT_TRUE(prepareDatabase(*db).ok());
  ASSERT_TRUE(prepareDatabase(*db).ok());
  const auto schemaAfter = db->select("SELECT sql FROM sqlite_master ORDER BY name");
  ASSERT_EQ(schemaBefore->size(), schemaAfter->size());
  for (std::size_t i = 0; i < schemaBefore->size(); ++i)
    EXPECT_EQ((*schemaBefore)[i].text("sql"), (*schemaAfter)[i].text("sql"));
  auto globals = db->select("SELECT variables FROM globals");
  ASSERT_EQ(globals->size(), 1u);
  // The row seeded by the first prepare is not reset by later prepares.
  EXPECT_NE(globals->front().text("variables"), "[]");  // an existing globals row keeps its variables
}

// A file made before scripts, favourites, queue errors and cloud owners existed.
TEST(Schema, OlderDatabaseGainsMissingColumnsAndItsRowsLoad) {
  QTemporaryDir dir;
  {
    auto old = openFile(dir);
    ASSERT_TRUE(old);
    // These hand-made tables lack scripts, favorite, last_error and cloud_user_id, and the file
    // has no folders, globals or meta table.
    for (const char* sql :
         {"CREATE TABLE requests (id TEXT PRIMARY KEY, workspace_id TEXT, owner_id TEXT, collection_id TEXT NOT NULL, "
          "folder_id TEXT, name TEXT NOT NULL, method TEXT NOT NULL, url TEXT NOT NULL DEFAULT '', headers TEXT NOT "
          "NULL, query_params TEXT NOT NULL, body TEXT NOT NULL, auth TEXT NOT NULL, settings TEXT NOT NULL, "
          "sort_order INTEGER NOT NULL DEFAULT 0, created_by TEXT, updated_by TEXT, created_at TEXT NOT NULL, "
          "updated_at TEXT NOT NULL, deleted_at TEXT)",
          "CREATE TABLE collections (id TEXT PRIMARY KEY, workspace_id TEXT, owner_id TEXT, name TEXT NOT NULL, "
          "description TEXT NOT NULL DEFAULT '', auth TEXT NOT NULL, variables TEXT NOT NULL, sort_order INTEGER NOT "
          "NULL DEFAULT 0, created_by TEXT, updated_by TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, "
          "deleted_at TEXT)",
          "CREATE TABLE environments (id TEXT PRIMARY KEY, collection_id TEXT NOT NULL, name TEXT NOT NULL, variables "
          "TEXT NOT NULL, is_active INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL, updated_at TEXT NOT NULL)",
          "CREATE TABLE sync_queue (id TEXT PRIMARY KEY, table_name TEXT NOT NULL, row_id TEXT NOT NULL, operation "
          "TEXT NOT NULL, payload TEXT, updated_at TEXT NOT NULL, created_at TEXT NOT NULL)",
          "INSERT INTO requests (id, collection_id, name, method, headers, query_params, body, auth, settings, "
          "created_at, updated_at) VALUES ('r1', 'c1', 'Old', 'GET', '[]', '[]', '{}', '{}', '{}', 't', 't')",
          "INSERT INTO collections (id, name, auth, variables, created_at, updated_at) VALUES ('c1', 'C', '{}', '[]', "
          "'t', 't')",
          "INSERT INTO environments (id, collection_id, name, variables, created_at, updated_at) VALUES ('e1', 'c1', "
          "'E', '[]', 't', 't')"})
      ASSERT_TRUE(old->exec(sql).ok()) << sql;
  }
  const std::string path = dir.filePath(QStringLiteral("zantro.db")).toStdString();
  std::map<std::string, std::vector<std::string>> columnsAfterFirstStart;
  {
    auto repo = Repository::forFile(path);
    // Loading through the repository brings the file up to schemaVersion before reading, since the
    // checks below find the current version and the added columns.
    auto snapshot = repo->loadSnapshot();
    ASSERT_TRUE(snapshot.ok()) << snapshot.error();
    Database& db = *repo->getDb().value();
    EXPECT_EQ(userVersion(db), schemaVersion());
    // The added columns are filled in for existing rows: scripts with "{}" and favorite with 0.
    EXPECT_EQ(db.select("SELECT scripts FROM requests WHERE id = ?", {"r1"})->front().text("scripts"), "{}");
    EXPECT_EQ(db.select("SELECT favorite FROM collections")->front().integer("favorite"), 0);
    EXPECT_EQ(columnsOf(db, "sync_queue").back(), "last_error");
    EXPECT_EQ(columnsOf(db, "environments").back(), "cloud_user_id");
    // The purge at every start finds the tombstones through an index, without reading every row.
    for (const char* table : {"collections", "folders", "requests"}) {
      // The plan detail must name the table's own index, for example "requests_tombstones". A plan
      // that scans the table fails this check.
      const auto plan = db.select(std::string("EXPLAIN QUERY PLAN DELETE FROM ") + table +
                                  " WHERE deleted_at IS NOT NULL AND deleted_at < ?",
                                  {"2024-01-01T00:00:00.000Z"});
      ASSERT_TRUE(plan.ok()) << plan.error();
      ASSERT_FALSE(plan->empty());
      EXPECT_NE(plan->front().textOr("detail", "").find("USING INDEX " + std::string(table) + "_tombstones"),
                std::string::npos)
          << table << ": " << plan->front().textOr("detail", "");
    }
    ASSERT_EQ(snapshot->requests.size(), 1u);
    EXPECT_EQ(snapshot->requests[0].scripts, RequestScripts{});
    ASSERT_EQ(snapshot->environments.size(), 1u);
    EXPECT_FALSE(snapshot->environments[0].cloudUserId);
    // The seeded globals row holds "[]", so the snapshot's globals list is empty.
    EXPECT_EQ(snapshot->globals.size(), 0u);
    // The column lists are recorded now and compared after the second start.
    for (const char* table : {"requests", "collections", "environments", "sync_queue", "globals"})
      columnsAfterFirstStart[table] = columnsOf(db, table);
    // What the user changes after the first start must survive the next one.
    ASSERT_TRUE(db.exec("UPDATE collections SET favorite = 1").ok());
    ASSERT_TRUE(db.exec("UPDATE requests SET scripts = ?", {R"({"preRequest":"a","postResponse":""})"}).ok());
    ASSERT_TRUE(db.exec("UPDATE environments SET cloud_user_id = 'u1'").ok());
    ASSERT_TRUE(db.exec("UPDATE globals SET variables = ?",
                        {R"([{"id":"g","key":"k","value":"v","secret":false,"enabled":true}])"})
                    .ok());
  }
  // The second start finds the file current.
  auto repo = Repository::forFile(path);
  auto snapshot = repo->loadSnapshot();
  ASSERT_TRUE(snapshot.ok()) << snapshot.error();
  Database& db = *repo->getDb().value();
  // The second start adds no column and keeps every table's column order.
  for (const auto& [table, columns] : columnsAfterFirstStart) EXPECT_EQ(columnsOf(db, table), columns) << table;
  ASSERT_EQ(snapshot->collections.size(), 1u);
  EXPECT_TRUE(snapshot->collections[0].favorite);
  ASSERT_EQ(snapshot->requests.size(), 1u);
  EXPECT_EQ(snapshot->requests[0].scripts.preRequest, "a");
  ASSERT_EQ(snapshot->environments.size(), 1u);
  EXPECT_EQ(snapshot->environments[0].cloudUserId, "u1");
  EXPECT_EQ(snapshot->globals.size(), 1u);
  // There is still exactly one globals row, so the second start seeds no extra one.
  EXPECT_EQ(db.select("SELECT count(*) AS n FROM globals")->front().integer("n"), 1);
}

// A file of the current version is not migrated again: a table its version says it has is not
// recreated, even when it is gone.
TEST(Schema, ACurrentFileIsNotMigratedAgain) {
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("zantro.db")).toStdString();
  {
    auto repo = Repository::forFile(path);
    ASSERT_TRUE(repo->getDb().ok());
    Database& db = *repo->getDb().value();
    EXPECT_EQ(userVersion(db), schemaVersion());
    // With user_version current, the next open must not recreate the dropped history table.
    ASSERT_TRUE(db.exec("DROP TABLE history").ok());
  }
  auto repo = Repository::forFile(path);
  auto opened = repo->getDb();
  ASSERT_TRUE(opened.ok()) << opened.error();
  EXPECT_EQ(userVersion(*opened.value()), schemaVersion());
  // An empty column list means the table is still absent.
  EXPECT_TRUE(columnsOf(*opened.value(), "history").empty());
}

// A file written by the first versioned build (version 1) gains the tombstone indexes, and keeps
// its rows.
TEST(Schema, AVersionOneFileGainsTheTombstoneIndexes) {
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("zantro.db")).toStdString();
  {
    auto repo = Repository::forFile(path);
    Database& db = *repo->getDb().value();
    // A version-one file is simulated by dropping the three tombstone indexes and setting
    // user_version to 1.
    for (const char* sql : {"DROP INDEX collections_tombstones", "DROP INDEX folders_tombstones",
                            "DROP INDEX requests_tombstones", "PRAGMA user_version = 1"})
      ASSERT_TRUE(db.exec(sql).ok()) << sql;
    // This row is written before reopening and must survive the upgrade.
    ASSERT_TRUE(repo->upsertCollection(testdata::makeCollection("c1")).ok());
  }
  auto repo = Repository::forFile(path);
  auto snapshot = repo->loadSnapshot();
  ASSERT_TRUE(snapshot.ok()) << snapshot.error();
  EXPECT_EQ(snapshot->collections.size(), 1u);
  Database& db = *repo->getDb().value();
  EXPECT_EQ(userVersion(db), schemaVersion());
  const auto indexes = db.select("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE '%_tombstones' "
                                 "ORDER BY name");
  ASSERT_TRUE(indexes.ok()) << indexes.error();
  std::vector<std::string> names;
  for (const Row& row : *indexes) names.push_back(row.textOr("name", ""));
  // Sorted by name, the list must be exactly the three tombstone indexes.
  EXPECT_EQ(names, (std::vector<std::string>{"collections_tombstones", "folders_tombstones", "requests_tombstones"}));
}

// A migration that cannot run fails the open with SQLite's reason, and the file stays exactly as it
// was: no table created, no column added, no version written. Here an older file's requests is a
// view, to which the missing scripts column cannot be added.
TEST(Schema, AFailingMigrationFailsTheOpenAndLeavesTheFileAsItWas) {
  QTemporaryDir dir;
  std::map<std::string, std::string> before;
  {
    auto old = openFile(dir);
    ASSERT_TRUE(old);
    // Adding the scripts column to requests hits the view, which makes the migration fail partway.
    // The meta row is a marker that must survive.
    for (const char* sql :
         {"CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
          "INSERT INTO meta (key, value) VALUES ('kept', 'yes')", "CREATE VIEW requests AS SELECT 'r1' AS id"})
      ASSERT_TRUE(old->exec(sql).ok()) << sql;
    // The schema is captured before any migration attempt.
    before = schemaOf(*old);
  }
  const std::string path = dir.filePath(QStringLiteral("zantro.db")).toStdString();
  // The second attempt must fail with the same reason, which shows the first attempt left nothing
  // that changes the outcome.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    auto repo = Repository::forFile(path);
    auto snapshot = repo->loadSnapshot();
    ASSERT_FALSE(snapshot.ok());
    // The error passes on SQLite's own message text.
    EXPECT_NE(snapshot.error().find("Cannot add a column to a view"), std::string::npos) << snapshot.error();
  }
  auto db = openFile(dir);
  ASSERT_TRUE(db);
  // An identical schema shows that no table or column from the failed attempt remains.
  EXPECT_EQ(schemaOf(*db), before);
  // user_version stays at 0, so the file is still seen as unversioned.
  EXPECT_EQ(userVersion(*db), 0);
  EXPECT_EQ(db->select("SELECT value FROM meta WHERE key = 'kept'")->size(), 1u);
}

TEST(Schema, UnopenableFileIsAnErrorThatAStartupLoadCanShow) {
  QTemporaryDir dir;
  // The file lies under directories that do not exist, so forFile cannot open it. The failure
  // arrives as a non-empty error from loadSnapshot.
  auto repo = Repository::forFile(dir.filePath(QStringLiteral("missing/dir/zantro.db")).toStdString());
  auto snapshot = repo->loadSnapshot();
  ASSERT_FALSE(snapshot.ok());
  EXPECT_FALSE(snapshot.error().empty());
}

// zantro.db holds tokens, passwords and whole responses: no other local user may read it, its WAL
// files or the directory, whatever the umask, on a fresh start and after an earlier version left
// them open to everyone.
TEST(DatabaseFiles, AreOwnerOnlyWhateverTheUmaskAndAreTightenedOnStart) {
  // 0277 would make a directory its owner cannot write and a file its owner cannot write.
  for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
    // std::to_string prints the mask in decimal, so 022 shows as 18 and 0277 as 191.
    SCOPED_TRACE("umask " + std::to_string(mask));
    // The mask applies for this iteration only and is restored at its end.
    ScopedUmask umask(mask);
    // In the private configuration home of this test binary.
    const QString dir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                            .filePath(QStringLiteral("com.zantro.vexlo"));
    // Removal also succeeds when the directory is already missing, so each mask starts without the
    // directory and the repository must create it.
    ASSERT_TRUE(QDir(dir).removeRecursively());
    const QString file = QDir(dir).filePath(QStringLiteral("zantro.db"));
    const QStringList files{file, file + "-wal", file + "-shm"};
    {
      // forConnection places its file in that directory, which the next assertion checks.
      auto repo = Repository::forConnection();
      ASSERT_EQ(QString::fromStdString(repo->path()), file);
      Collection c;
      c.id = "c1";
      ASSERT_TRUE(repo->upsertCollection(c).ok());  // a write, so the WAL files exist
      // Under umask 0277 a directory made with mode 0777 would end up 0500, so getting 0700 and
      // 0600 under every mask shows the modes are set explicitly.
      EXPECT_EQ(modeOf(dir), 0700);
      for (const QString& f : files) EXPECT_EQ(modeOf(f), 0600) << f.toStdString();
    }

    // An earlier version left everything readable by all; another connection keeps the WAL files.
    sqlite3* holder = nullptr;
    // A raw SQLite connection kept open keeps the -wal and -shm files in place after the
    // repository has closed.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &holder, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // This write goes through the raw connection, so its WAL files are in use while it stays open.
    ASSERT_EQ(sqlite3_exec(holder, "INSERT INTO meta (key, value) VALUES ('k', 'v')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Loosening the directory to 0755 and each file to 0644 recreates what an earlier version left
    // behind.
    ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0755), 0);
    for (const QString& f : files) ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 0644), 0) << f.toStdString();
    {
      auto repo = Repository::forConnection();
      // Opening and loading again must tighten every mode back while the other connection still
      // holds the files.
      ASSERT_TRUE(repo->loadSnapshot().ok());
      EXPECT_EQ(modeOf(dir), 0700);
      for (const QString& f : files) EXPECT_EQ(modeOf(f), 0600) << f.toStdString();
    }
    // The raw connection closes only after the checks, and the next iteration removes the
    // directory.
    sqlite3_close_v2(holder);
  }
}

TEST(Schema, ConnectionStringNamesTheFileInTheConfigurationDirectory) {
  auto repo = Repository::forConnection();
  // forConnection opens a file on disk, while inMemory is the only factory here that reports an
  // in-memory database.
  EXPECT_FALSE(repo->isMemoryDb());
  EXPECT_TRUE(QString::fromStdString(repo->path()).endsWith(QStringLiteral("com.zantro.vexlo/zantro.db")));
  EXPECT_TRUE(Repository::inMemory()->isMemoryDb());
}
