// `vexlo-cli export` as scripts use it: the file written, the JSON printed and every exit status.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/db/repository.h"
#include "core/json.h"
#include "core/records/record_json.h"
#include "interop/export/postman_export.h"
#include "support/test_env.h"

namespace vexlo::test {
namespace {

using core::Json;
namespace records = core::records;
namespace collection_export = interop::collection_export;

// A collection with its folders and requests, in the form passed to exportCollection and
// serialized into the --records file.
struct Records {
  records::Collection collection;
  std::vector<records::Folder> folders;
  std::vector<records::Request> requests;
};

// "My API: beta/2" with a secret variable, a folder with a request, a deleted folder and a
// top-level request.
Records shop() {
  Records r;
  r.collection.id = "col-1";
  r.collection.name = "My API: beta/2";
  r.collection.description = "Shop";
  r.collection.createdAt = r.collection.updatedAt = "2026-01-01T00:00:00.000Z";
  r.collection.variables = {{"v1", "baseUrl", "https://shop.test", false, true}};
  records::Folder orders;
  orders.id = "fol-1";
  orders.collectionId = "col-1";
  orders.name = "Orders";
  orders.createdAt = orders.updatedAt = r.collection.createdAt;
  // The deleted folder is copied from "Orders", so it shares the collection and timestamps. Only
  // its id, name and deletedAt differ, and deletedAt is what keeps it out of the export and out of
  // --folder lookups.
  records::Folder deleted = orders;
  deleted.id = "fol-2";
  deleted.name = "Old";
  deleted.deletedAt = "2026-01-02T00:00:00.000Z";
  r.folders = {orders, deleted};
  records::Request list;
  list.id = "req-1";
  list.collectionId = "col-1";
  list.folderId = "fol-1";
  list.name = "List orders";
  list.url = "{{baseUrl}}/orders";
  list.createdAt = list.updatedAt = r.collection.createdAt;
  // The top-level request is copied from the folder request and then detached from any folder.
  records::Request ping = list;
  ping.id = "req-2";
  ping.folderId = std::nullopt;
  ping.name = "Ping";
  ping.method = "HEAD";
  r.requests = {list, ping};
  return r;
}

Json recordsJson(const Records& r) {
  Json folders = Json::array(), requests = Json::array();
  for (const auto& f : r.folders) folders.push_back(records::toJson(f));
  for (const auto& q : r.requests) requests.push_back(records::toJson(q));
  // Every records file these tests write carries the extra "other" key, and the exports still
  // succeed with it.
  return {{"collection", records::toJson(r.collection)}, {"folders", folders}, {"requests", requests}, {"other", 1}};
}

class CliExport : public ::testing::Test {
 protected:
  // Every path used below lies inside this temporary directory.
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  QString write(const QString& name, const std::string& text) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The QFile closes when it goes out of scope at return, so the bytes are on disk before any
    // CLI run reads them.
    file.write(text.data(), static_cast<qint64>(text.size()));
    return path;
  }
  QString recordsFile(const Records& r) { return write(QStringLiteral("records.json"), recordsJson(r).dump()); }
  static std::string readAll(const QString& path) {
    QFile file(path);
    // A missing file reads as "<missing>", so comparisons against expected text fail visibly
    // instead of throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
  }

  QTemporaryDir dir_;
};

TEST_F(CliExport, WritesTheCollectionFileByteForByteAndReportsIt) {
  const Records r = shop();
  // The --out directory does not exist yet and is two levels deep.
  const QString out = dir_.filePath(QStringLiteral("out/nested"));  // made when missing
  const CliRun run = runVexloCli({"export", "col-1", "--records", recordsFile(r), "--out", out});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // The file name comes from the collection name: "My API: beta/2" becomes "My-API-beta2". Spaces
  // turn into hyphens, and the colon and slash are dropped.
  const QString path = QDir(out).filePath(QStringLiteral("My-API-beta2.postman_collection.json"));
  const Json report{
      {"path", path.toStdString()},
      {"fileName", "My-API-beta2.postman_collection.json"},
      {"notification", {{"kind", "success"}, {"message", "Downloaded My-API-beta2.postman_collection.json"}}}};
  // Standard output is exactly one compact JSON line followed by a newline.
  EXPECT_EQ(run.out, report.dump() + "\n");

  // Exporting the same records through the library gives the expected text, so the CLI must write
  // exactly the library's output.
  core::Result<collection_export::ExportFile> expected =
      collection_export::exportCollection(r.collection, {r.folders, r.requests});
  ASSERT_TRUE(expected.ok());
  EXPECT_EQ(readAll(path), expected->text);
  const Json document = Json::parse(readAll(path));
  ASSERT_EQ(document["item"].size(), 2u);  // "Orders" and "Ping"; the deleted folder is left out
  EXPECT_EQ(document["item"][0]["name"], "Orders");
}

TEST_F(CliExport, WritesAFolderIntoTheCurrentDirectoryByDefault) {
  const Records r = shop();
  const QString records = recordsFile(r);
  QProcess process;
  // QProcess is used directly here so the working directory can be set. With no --out, the file
  // lands in that directory.
  process.setWorkingDirectory(dir_.path());
  process.start(binaryDir() + QStringLiteral("/src/app/vexlo-cli"),
                {QStringLiteral("export"), QStringLiteral("col-1"), QStringLiteral("--folder"), QStringLiteral("fol-1"),
                 QStringLiteral("--records"), records});
  ASSERT_TRUE(process.waitForFinished(60000));
  ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  const Json printed = Json::parse(process.readAllStandardOutput().toStdString());
  // A folder export appends the folder name to the collection-based file name.
  const QString path = dir_.filePath(QStringLiteral("My-API-beta2-Orders.postman_collection.json"));
  EXPECT_EQ(printed["path"], path.toStdString());
  const Json document = Json::parse(readAll(path));
  EXPECT_EQ(document["info"]["name"], "Orders");
  // For a folder export, info.name is the folder name, and the description cites the collection's
  // name and description. No variable list is written.
  EXPECT_EQ(document["info"]["description"], "Exported from “My API: beta/2”: Shop");
  EXPECT_FALSE(document.contains("variable"));
  EXPECT_EQ(document["item"][0]["name"], "List orders");
}

TEST_F(CliExport, ReadsTheLocalDatabaseWithoutRecords) {
  Records r = shop();
  // An extra secret variable with an empty value checks the secret form in the exported document.
  r.collection.variables.push_back({"v2", "apiToken", "", true, true});
  {
    // The braces end the repository's lifetime before the CLI is started.
    auto repository = core::db::Repository::forConnection();
    ASSERT_TRUE(repository->upsertCollection(r.collection).ok());
    for (const auto& f : r.folders) ASSERT_TRUE(repository->upsertFolder(f).ok());
    for (const auto& q : r.requests) ASSERT_TRUE(repository->upsertRequest(q).ok());
  }
  // Without --records, the CLI reads the records from the local database.
  const CliRun run = runVexloCli({"export", "col-1", "--out", dir_.path()});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const Json document = Json::parse(readAll(dir_.filePath(QStringLiteral("My-API-beta2.postman_collection.json"))));
  EXPECT_EQ(document["info"]["name"], "My API: beta/2");
  EXPECT_EQ(document["variable"][1],
            Json::parse(R"({"key": "apiToken", "value": "", "type": "secret", "disabled": false})"));
  ASSERT_EQ(document["item"].size(), 2u);
  // A request inside a folder is nested under that folder's own item list; the top-level request
  // sits directly in the collection's items.
  EXPECT_EQ(document["item"][0]["item"][0]["request"]["url"], "{{baseUrl}}/orders");
  EXPECT_EQ(document["item"][1]["request"]["method"], "HEAD");

  // An unknown collection id is a handled failure: exit status 1 and a one-line error object on
  // standard output.
  const CliRun missing = runVexloCli({"export", "col-404", "--out", dir_.path()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "{\"error\":\"No collection with the id col-404\"}\n");
}

TEST_F(CliExport, ReportsHandledFailuresWithStatusOne) {
  const Records r = shop();
  const QString records = recordsFile(r);
  const QString notJson = write(QStringLiteral("bad.json"), "{nope");
  const QString noCollection = write(QStringLiteral("list.json"), "[1, 2]");
  // Because "blocker" is a plain file, creating blocker/sub as a directory has to fail.
  const QString blocker = write(QStringLiteral("blocker"), "a file where the directory should be");
  struct Case {
    QStringList arguments;
    std::string error;  // the start of the printed error
  };
  // Only the start of each message is checked, because some end with a path or system text.
  const std::vector<Case> cases{
      {{"export", "col-2", "--records", records}, "No collection with the id col-2"},
      {{"export", "col-1", "--folder", "fol-2", "--records", records}, "Folder fol-2 is not in collection col-1"},
      {{"export", "col-1", "--folder", "nope", "--records", records}, "Folder nope is not in collection col-1"},
      {{"export", "col-1", "--records", dir_.filePath("absent.json")}, "Could not read "},
      {{"export", "col-1", "--records", notJson}, notJson.toStdString() + " is not JSON"},
      {{"export", "col-1", "--records", noCollection}, noCollection.toStdString() + " does not hold a collection"},
      {{"export", "col-1", "--records", records, "--out", blocker + "/sub"}, "Could not create the directory "},
  };
  for (const Case& c : cases) {
    const CliRun run = runVexloCli(c.arguments);
    EXPECT_EQ(run.exitCode, 1) << c.arguments.join(' ').toStdString() << run.err;
    // Parsing with exceptions off turns non-JSON output into a discarded value, so the is_object
    // check fails instead of throwing.
    const Json printed = Json::parse(run.out, nullptr, false);
    ASSERT_TRUE(printed.is_object()) << run.out;
    EXPECT_TRUE(printed.value("error", "").starts_with(c.error)) << printed.dump();
  }
  // The refused export of the deleted folder left no file behind.
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("My-API-beta2-Old.postman_collection.json"))));
}

TEST_F(CliExport, RefusesUsageErrorsWithStatusTwo) {
  const QString records = recordsFile(shop());
  // The cases cover a missing collection id, options without values, an extra positional argument
  // and an unknown flag. Each must exit with 2, print nothing on standard output and show the
  // usage text on standard error.
  const std::vector<QStringList> cases{
      {"export"},
      {"export", "--records", records},
      {"export", "col-1", "--folder"},
      {"export", "col-1", "--records", records, "--out"},
      {"export", "col-1", "col-2", "--records", records},
      {"export", "col-1", "--records", records, "--bogus"},
  };
  for (const QStringList& arguments : cases) {
    const CliRun run = runVexloCli(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("usage: vexlo-cli export"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace vexlo::test
