// Collection export read back: by the Postman import (nothing may be lost) and by Postman's own collection SDK.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/records/record_json.h"
#include "interop/export/postman_export.h"
#include "interop/postman/postman_import.h"
#include "support/test_env.h"

namespace vexlo::interop::collection_export {
namespace {

using core::Json;

// A collection that uses every field the export writes: nested folders, each body mode, each auth
// type, disabled rows, placeholders, secret and disabled variables, non-ASCII text.
struct Fixture {
  // The collection plus flat folder and request lists, linked by id and collectionId.
  records::Collection collection;
  std::vector<records::Folder> folders;
  std::vector<records::Request> requests;
};

Fixture richCollection() {
  Fixture f;
  f.collection.id = "c1";
  f.collection.name = "Shop API ÄÖ";
  f.collection.description = "Orders, users\nand refunds";
  // Collection-level apikey auth placed in the query, with a placeholder value, so placement and
  // placeholders must both survive.
  f.collection.auth = records::authOfType("apikey");
  f.collection.auth.apiKeyName = "X-Api-Key";
  f.collection.auth.apiKeyValue = "{{apiKey}}";
  f.collection.auth.apiKeyIn = "query";
  // The secret "password" must come back with an empty value, and "legacy" is disabled.
  f.collection.variables = {{"v1", "baseUrl", "https://shop.example", false, true},
                            {"v2", "password", "do-not-leak", true, true},
                            {"v3", "legacy", "1", false, false}};
  // Appends each folder to the fixture through the by-reference capture of f.
  const auto folder = [&](std::string id, std::string name, records::OptString parent, std::int64_t order) {
    records::Folder folder;
    folder.id = std::move(id);
    folder.collectionId = "c1";
    folder.parentFolderId = std::move(parent);
    folder.name = std::move(name);
    folder.sortOrder = order;
    f.folders.push_back(folder);
  };
  // "Refunds" nests under "Orders", and "Users" has order 1, so it follows "Orders" at the top
  // level.
  folder("f1", "Orders", std::nullopt, 0);
  folder("f2", "Refunds", "f1", 0);
  folder("f3", "Users", std::nullopt, 1);

  // Each request's sortOrder is the count of requests added before it, so export order matches the
  // order of the add calls. The filler runs before the request is stored.
  const auto add = [&](std::string id, std::string name, records::OptString folderId, auto fill) {
    records::Request r;
    r.id = std::move(id);
    r.collectionId = "c1";
    r.folderId = std::move(folderId);
    r.name = std::move(name);
    r.sortOrder = static_cast<std::int64_t>(f.requests.size());
    fill(r);
    f.requests.push_back(r);
  };
  add("r1", "List orders", "f1", [](records::Request& r) {
    // The query sits both in the raw URL and as rows, including a value with a space and a
    // disabled row.
    r.url = "{{baseUrl}}/orders?page=2&q=a b";
    r.queryParams = {{"q1", "page", "2", true}, {"q2", "q", "a b", true}, {"q3", "debug", "1", false}};
    r.headers = {{"h1", "Accept", "application/json", true}, {"h2", "X-Trace", "on", false}};
    r.auth = records::authOfType("bearer");
    r.auth.bearerToken = "{{token}}";
  });
  add("r2", "Refund", "f2", [](records::Request& r) {
    r.method = "POST";
    r.url = "{{baseUrl}}/refunds";
    r.body.mode = "raw";
    r.body.rawLanguage = "xml";
    // The raw text has quotes and a non-ASCII character. The password has a colon, and the SDK
    // test expects it back unchanged.
    r.body.raw = "<refund id=\"7\">ü</refund>";
    r.auth = records::authOfType("basic");
    r.auth.basicUsername = "ann";
    r.auth.basicPassword = "p:w";
  });
  add("r3", "Upload avatar", "f3", [](records::Request& r) {
    r.method = "PUT";
    r.url = "https://shop.example/users/1/avatar";
    r.body.mode = "form-data";
    // The file row carries both a path and a file name. Only the path is compared after import,
    // and it is what the SDK reads as "src".
    r.body.formData = {{"d1", "caption", "Me", true, "text", std::nullopt, std::nullopt},
                       {"d2", "file", "", true, "file", "/home/ann/me.png", "me.png"},
                       {"d3", "old", "x", false, "text", std::nullopt, std::nullopt}};
  });
  add("r4", "Delete user", std::nullopt, [](records::Request& r) {
    r.method = "DELETE";
    r.url = "https://shop.example/users/1";
    r.auth = records::authOfType("apikey");
    r.auth.apiKeyName = "X-Key";
    r.auth.apiKeyValue = "k";
    r.auth.apiKeyIn = "header";
  });
  add("r5", "Ping", std::nullopt, [](records::Request& r) {
    r.method = "HEAD";
    // An empty URL, and raw text with surrounding spaces that must come back verbatim.
    r.url = "";
    r.body.mode = "raw";
    r.body.rawLanguage = "text";
    r.body.raw = "  spaced  ";
    r.auth = records::authOfType("none");  // written without auth: read back as inheriting
  });
  return f;
}

ExportFile exported(const Fixture& f) {
  core::Result<ExportFile> file = exportCollection(f.collection, {f.folders, f.requests});
  EXPECT_TRUE(file.ok()) << (file.ok() ? "" : file.error());
  // On failure this returns an empty ExportFile after recording the error, so later checks fail
  // instead of crashing.
  return file.ok() ? file.value() : ExportFile{};
}

// A folder's path of names, so trees with fresh ids can be compared.
std::string pathOf(const std::vector<records::Folder>& folders, records::OptString id) {
  std::string path;
  // Walks the parent links upward and prepends each name. Example: "f2" gives "/Refunds", then
  // "f1" gives "/Orders/Refunds". An id not found in the list ends the path with "?".
  while (id) {
    const auto it = std::find_if(folders.begin(), folders.end(), [&](const records::Folder& f) { return f.id == *id; });
    if (it == folders.end()) return path + "?";
    path = "/" + it->name + path;
    id = it->parentFolderId;
  }
  // A request without a folder maps to "/".
  return path.empty() ? "/" : path;
}

// A request's content as the import can give it back: ids, dates and places are left out; rows
// by key, value and flag.
Json comparable(const records::Request& r, const std::vector<records::Folder>& folders) {
  Json rows = Json::array();
  const auto kv = [](const std::vector<records::KeyValueRow>& list) {
    Json out = Json::array();
    // Each row becomes [key, value, enabled], so row ids do not take part.
    for (const auto& row : list) out.push_back({row.key, row.value, row.enabled});
    return out;
  };
  Json form = Json::array();
  // Form rows add type and file path, while the stored file name is not compared.
  for (const auto& row : r.body.formData.value_or(std::vector<records::FormDataRow>{}))
    form.push_back({row.key, row.value, row.enabled, row.type, row.filePath.value_or("")});
  Json auth = records::toJson(r.auth);
  return {{"folder", pathOf(folders, r.folderId)},
          {"name", r.name},
          {"method", r.method},
          {"url", r.url},
          {"query", kv(r.queryParams)},
          {"headers", kv(r.headers)},
          {"mode", r.body.mode},
          {"raw", r.body.mode == "raw" ? r.body.raw.value_or("") : ""},
          {"language", r.body.mode == "raw" ? r.body.rawLanguage : ""},
          {"form", form},
          {"auth", auth}};
}

// Exports the fixture, reads it back through the app's own Postman import and checks each exported
// field. The import is given no extra inputs (both nullopt).
TEST(ExportRoundTrip, PostmanImportGetsEverythingBack) {
  Fixture original = richCollection();
  const ExportFile file = exported(original);
  core::Result<Json> parsed = postman::parsePostmanJson(file.text);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  ASSERT_EQ(postman::recogniseFile(parsed.value()), postman::FileKind::Collection);
  const postman::ImportResult back = postman::convertPostmanCollection(parsed.value(), std::nullopt, std::nullopt);

  EXPECT_EQ(back.collection.name, original.collection.name);
  EXPECT_EQ(back.collection.description, original.collection.description);
  EXPECT_EQ(back.collection.auth, original.collection.auth);
  // Variables are compared by position, so the import must keep their order.
  ASSERT_EQ(back.collection.variables.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const records::Variable& was = original.collection.variables[i];
    const records::Variable& is = back.collection.variables[i];
    EXPECT_EQ(is.key, was.key);
    EXPECT_EQ(is.secret, was.secret);
    EXPECT_EQ(is.enabled, was.enabled);
    EXPECT_EQ(is.value, was.secret ? "" : was.value);  // secret values never leave
  }

  std::vector<std::string> folderPaths;
  // Imported folders have fresh ids, so they are compared by name path.
  for (const records::Folder& folder : back.folders) folderPaths.push_back(pathOf(back.folders, folder.id));
  EXPECT_EQ(folderPaths, (std::vector<std::string>{"/Orders", "/Orders/Refunds", "/Users"}));

  ASSERT_EQ(back.requests.size(), original.requests.size());
  for (const records::Request& was : original.requests) {
    // Requests are matched by name, and names are unique in the fixture.
    const auto is = std::find_if(back.requests.begin(), back.requests.end(),
                                 [&](const records::Request& r) { return r.name == was.name; });
    ASSERT_NE(is, back.requests.end()) << was.name;
    records::Request expected = was;
    // A request's "none" is written as no auth, which the format reads as inheriting.
    if (expected.auth.type == "none") expected.auth = records::authOfType("inherit");
    EXPECT_EQ(comparable(*is, back.folders), comparable(expected, original.folders)) << was.name;
  }
}

// Postman's collection SDK, installed once into the build tree (never into the sources).
QString postmanSdk() {
  // With node or npm missing, or a failed install, this returns empty and the SDK test skips.
  const QString npm = QStandardPaths::findExecutable(QStringLiteral("npm"));
  const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
  if (npm.isEmpty() || node.isEmpty()) return {};
  const QString prefix = test::binaryDir() + QStringLiteral("/tests/npm/postman-collection");
  const QString module = prefix + QStringLiteral("/node_modules/postman-collection");
  // A package left by an earlier run is reused without running npm.
  if (QFile::exists(module + QStringLiteral("/package.json"))) return module;
  QDir().mkpath(prefix);
  QProcess install;
  // Installs major version 4 under a build-tree prefix. --no-save keeps package files out of the
  // sources, and --no-audit/--no-fund skip the extra npm steps.
  install.start(
      npm, {QStringLiteral("install"), QStringLiteral("--no-save"), QStringLiteral("--no-audit"),
            QStringLiteral("--no-fund"), QStringLiteral("--prefix"), prefix, QStringLiteral("postman-collection@4")});
  // Allows the install up to 240000 ms, that is four minutes.
  if (!install.waitForFinished(240000) || install.exitCode() != 0) return {};
  return QFile::exists(module + QStringLiteral("/package.json")) ? module : QString();
}

// What the SDK reads from a file: the tree with each request's parts as its own classes give them.
constexpr const char* kReader = R"JS(
const sdk = require(process.argv[2]);
const json = JSON.parse(require('fs').readFileSync(process.argv[3], 'utf8'));
const collection = new sdk.Collection(json);
const list = (l) => l ? l.all().map((x) => ({ key: x.key, value: x.value, disabled: !!x.disabled })) : [];
const auth = (a) => a ? { type: a.type, params: a.parameters().toObject() } : null;
const body = (b) => {
  if (!b || !b.mode) return null;
  const out = { mode: b.mode };
  if (b.mode === 'raw') { out.raw = b.raw; out.language = b.options && b.options.raw && b.options.raw.language; }
  if (b.mode === 'urlencoded') out.rows = list(b.urlencoded);
  if (b.mode === 'formdata') out.rows = b.formdata.all().map((x) => ({ key: x.key, value: x.value, type: x.type, src: x.src || null, disabled: !!x.disabled }));
  return out;
};
const walk = (group) => group.items.all().map((item) => sdk.ItemGroup.isItemGroup(item)
  ? { folder: item.name, items: walk(item) }
  : { name: item.name, method: item.request.method, url: item.request.url.toString(),
      query: list(item.request.url.query), headers: list(item.request.headers),
      body: body(item.request.body), auth: auth(item.request.auth) });
process.stdout.write(JSON.stringify({
  name: collection.name,
  description: collection.description ? collection.description.toString() : null,
  variables: collection.variables.all().map((v) => ({ key: v.key, value: v.value, type: v.type, disabled: !!v.disabled })),
  auth: auth(collection.auth),
  items: walk(collection),
}));
)JS";

// Writes the exported file and the reader script to a temporary directory. It runs node on them
// and compares the JSON the SDK prints with what the export was meant to say.
TEST(ExportRoundTrip, PostmanCollectionSdkReadsTheFileAsWritten) {
  const QString sdk = postmanSdk();
  if (sdk.isEmpty()) GTEST_SKIP() << "node, npm or the postman-collection package is not available";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const ExportFile file = exported(richCollection());
  const QString documentPath = dir.filePath(QString::fromStdString(file.fileName));
  const QString readerPath = dir.filePath(QStringLiteral("read.js"));
  // Both files are written as raw bytes, so the UTF-8 text reaches node unchanged.
  for (const auto& [path, text] : {std::pair{documentPath, file.text}, std::pair{readerPath, std::string(kReader)}}) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.data(), static_cast<qint64>(text.size()));
  }
  QProcess node;
  // The argument order matters: the script reads the SDK path from argv[2] and the document from
  // argv[3].
  node.start(QStandardPaths::findExecutable(QStringLiteral("node")), {readerPath, sdk, documentPath});
  ASSERT_TRUE(node.waitForFinished(60000));
  // The SDK's stderr goes into the failure message.
  ASSERT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
  const Json read = Json::parse(node.readAllStandardOutput().toStdString());

  EXPECT_EQ(read["name"], "Shop API ÄÖ");
  EXPECT_EQ(read["description"], "Orders, users\nand refunds");
  // The SDK (4.x) has no "secret" variable type and reads it as "any"; the value stays empty.
  EXPECT_EQ(read["variables"], Json::parse(R"([
    {"key": "baseUrl", "value": "https://shop.example", "type": "string", "disabled": false},
    {"key": "password", "value": "", "type": "any", "disabled": false},
    {"key": "legacy", "value": "1", "type": "string", "disabled": true}])"));
  EXPECT_EQ(read["auth"],
            Json::parse(R"({"type": "apikey", "params": {"key": "X-Api-Key", "value": "{{apiKey}}", "in": "query"}})"));

  const Json& items = read["items"];
  // Two folders, then the two top-level requests, matching the export's folders-first order.
  ASSERT_EQ(items.size(), 4u) << read.dump(2);
  EXPECT_EQ(items[0]["folder"], "Orders");
  EXPECT_EQ(items[0]["items"][0]["folder"], "Refunds");
  const Json& refund = items[0]["items"][0]["items"][0];
  EXPECT_EQ(refund["method"], "POST");
  EXPECT_EQ(refund["body"], Json::parse(R"({"mode": "raw", "raw": "<refund id=\"7\">ü</refund>", "language": "xml"})"));
  EXPECT_EQ(refund["auth"], Json::parse(R"({"type": "basic", "params": {"username": "ann", "password": "p:w"}})"));
  // Inside "Orders", the "Refunds" folder comes before the "List orders" request.
  const Json& list = items[0]["items"][1];
  EXPECT_EQ(list["name"], "List orders");
  EXPECT_EQ(list["query"], Json::parse(R"([{"key": "page", "value": "2", "disabled": false},
    {"key": "q", "value": "a b", "disabled": false}, {"key": "debug", "value": "1", "disabled": true}])"));
  EXPECT_EQ(list["headers"], Json::parse(R"([{"key": "Accept", "value": "application/json", "disabled": false},
    {"key": "X-Trace", "value": "on", "disabled": true}])"));
  EXPECT_EQ(list["auth"], Json::parse(R"({"type": "bearer", "params": {"token": "{{token}}"}})"));
  const Json& upload = items[1]["items"][0];
  EXPECT_EQ(upload["body"]["rows"], Json::parse(R"([
    {"key": "caption", "value": "Me", "type": "text", "src": null, "disabled": false},
    {"key": "file", "value": "", "type": "file", "src": "/home/ann/me.png", "disabled": false},
    {"key": "old", "value": "x", "type": "text", "src": null, "disabled": true}])"));
  EXPECT_EQ(items[2]["name"], "Delete user");
  EXPECT_EQ(items[2]["url"], "https://shop.example/users/1");
  EXPECT_EQ(items[2]["auth"],
            Json::parse(R"({"type": "apikey", "params": {"key": "X-Key", "value": "k", "in": "header"}})"));
  EXPECT_EQ(items[3]["name"], "Ping");
  // The request's "none" auth was written as no auth field, so the SDK sees none.
  EXPECT_EQ(items[3]["auth"], nullptr);
}

}  // namespace
}  // namespace vexlo::interop::collection_export
