// Collection export: document fields, item order, body and auth objects, folders, the secret guard, file names.
#include <gtest/gtest.h>

#include "interop/export/postman_export.h"

namespace vexlo::interop::collection_export {
namespace {

using core::Json;

// Builds a live request in collection "c1" with a fixed URL. Leaving folderId empty makes it a
// top-level item. Fields not set here keep their defaults: the first test expects such a request
// to come out with method "GET" and an empty header list.
records::Request request(std::string id, std::string name, std::int64_t sortOrder = 0,
                         records::OptString folderId = std::nullopt) {
  records::Request r;
  r.id = std::move(id);
  r.collectionId = "c1";
  r.folderId = std::move(folderId);
  r.name = std::move(name);
  r.url = "https://example.com";
  r.sortOrder = sortOrder;
  return r;
}

// Builds a folder in collection "c1". An empty parent makes it a top-level folder, and sortOrder 0
// leaves the order among siblings to the name.
records::Folder folder(std::string id, std::string name, std::int64_t sortOrder = 0,
                       records::OptString parent = std::nullopt) {
  records::Folder f;
  f.id = std::move(id);
  f.collectionId = "c1";
  f.parentFolderId = std::move(parent);
  f.name = std::move(name);
  f.sortOrder = sortOrder;
  return f;
}

// The id "c1" matches the helpers above, so every record they build belongs to this collection.
// The ordering test changes one request to "c2" to show that records from other collections are
// dropped.
records::Collection collection(std::string name = "My API") {
  records::Collection c;
  c.id = "c1";
  c.name = std::move(name);
  return c;
}

// Exports with collectionDocument and records a non-fatal failure that carries the error text. On
// failure it returns an empty Json, so the test goes on and fails its comparisons instead of
// reading value() from a failed result.
Json exported(const records::Collection& c, const std::vector<records::Folder>& folders,
              const std::vector<records::Request>& requests) {
  core::Result<Json> document = collectionDocument(c, {folders, requests});
  // The ternary calls error() only when the result failed.
  EXPECT_TRUE(document.ok()) << (document.ok() ? "" : document.error());
  return document.ok() ? document.value() : Json();
}

// Exports one top-level request into the default collection and returns that item's "request"
// object, which is the first entry of "item".
Json exportedRequest(const records::Request& r) { return exported(collection(), {}, {r})["item"][0]["request"]; }

std::vector<std::string> names(const Json& items) {
  std::vector<std::string> out;
  // A missing name reads as "", so order checks compare plain string lists.
  for (const Json& item : items) out.push_back(item.value("name", ""));
  return out;
}

// Exercises every rule at once. Rows and variables with an empty key vanish (v3, q2, h3). Disabled
// rows and variables stay in the output with "disabled": true. The secret variable keeps its key
// but gets an empty value and type "secret". A raw body with no language gets "json". A request's
// explicit "none" auth writes no auth field at all.
TEST(CollectionExport, WritesTheWholeDocumentFieldByField) {
  records::Collection c = collection();
  c.description = "Users and orders";
  c.auth = records::authOfType("bearer");
  c.auth.bearerToken = "{{token}}";
  // Fields in the order the expected output implies: id, key, value, secret, enabled. v4 therefore
  // comes out with disabled true.
  c.variables = {{"v1", "baseUrl", "https://api.example.com", false, true},
                 {"v2", "apiSecret", "hunter2-real-value", true, true},
                 {"v3", "", "keyless", false, true},
                 {"v4", "old", "x", false, false}};
  // Folder "f1" puts this request inside the "Users" folder item rather than at the top level.
  records::Request get = request("r1", "List users", 0, "f1");
  get.url = "{{baseUrl}}/users?page=2";
  get.queryParams = {{"q1", "page", "2", true}, {"q2", "", "ignored", true}, {"q3", "debug", "1", false}};
  get.headers = {{"h1", "Accept", "application/json", true}, {"h2", "X-Off", "1", false}, {"h3", "", "nokey", true}};
  records::Request post = request("r2", "Create user");
  post.method = "POST";
  post.body.mode = "raw";
  post.body.raw = "{\"name\": \"{{name}}\"}";
  post.auth = records::authOfType("none");

  // The top-level "item" lists the folder before the request, and "url" is an object only for the
  // request with keyed query rows. The "variable" list has three entries because the keyless v3 is
  // dropped.
  const Json expected = Json::parse(R"({
    "info": {"name": "My API", "description": "Users and orders",
             "schema": "https://schema.getpostman.com/json/collection/v2.1.0/collection.json"},
    "item": [
      {"name": "Users", "item": [
        {"name": "List users", "request": {
          "method": "GET",
          "header": [{"key": "Accept", "value": "application/json", "disabled": false},
                     {"key": "X-Off", "value": "1", "disabled": true}],
          "url": {"raw": "{{baseUrl}}/users?page=2",
                  "query": [{"key": "page", "value": "2", "disabled": false},
                            {"key": "debug", "value": "1", "disabled": true}]}}}]},
      {"name": "Create user", "request": {
        "method": "POST", "header": [], "url": "https://example.com",
        "body": {"mode": "raw", "raw": "{\"name\": \"{{name}}\"}", "options": {"raw": {"language": "json"}}}}}
    ],
    "variable": [
      {"key": "baseUrl", "value": "https://api.example.com", "type": "string", "disabled": false},
      {"key": "apiSecret", "value": "", "type": "secret", "disabled": false},
      {"key": "old", "value": "x", "type": "string", "disabled": true}
    ],
    "auth": {"type": "bearer", "bearer": [{"key": "token", "value": "{{token}}"}]}
  })");
  const Json document = exported(c, {folder("f1", "Users")}, {get, post});
  // The value comparison dumps the document with two-space indentation on failure, so the mismatch
  // is readable.
  EXPECT_EQ(document, expected) << document.dump(2);
  // Key order is part of the text users diff: the document's fields in the format's usual order.
  EXPECT_EQ(document.dump(), expected.dump());

  // exportCollection takes the same inputs and wraps the serialised document with a file name and
  // a user message. The raw secret text must not appear anywhere in the file. "My API" turns into
  // "My-API" plus the collection suffix.
  core::Result<ExportFile> file = exportCollection(c, {{folder("f1", "Users")}, {get, post}});
  ASSERT_TRUE(file.ok()) << file.error();
  EXPECT_EQ(file->text.find("hunter2-real-value"), std::string::npos);
  EXPECT_EQ(file->fileName, "My-API.postman_collection.json");
  EXPECT_EQ(file->message, "Downloaded My-API.postman_collection.json");
  EXPECT_EQ(Json::parse(file->text), expected);
}

// Within a level, folders come first, then requests, each sorted by sortOrder and then by name. A
// deleted folder takes its whole subtree with it: "Child of deleted" and the request "lost" do not
// come back at the top level. Deleted requests and requests from another collection are dropped
// too.
TEST(CollectionExport, OrdersFoldersThenRequestsBySortOrderThenNameAndSkipsTombstones) {
  records::Folder deleted = folder("f-del", "Aardvark", 0);
  deleted.deletedAt = "2026-01-01T00:00:00.000Z";
  records::Request deletedRequest = request("r-del", "Aaa", 0);
  deletedRequest.deletedAt = "2026-01-01T00:00:00.000Z";
  records::Request elsewhere = request("r-other", "Other collection", 0);
  elsewhere.collectionId = "c2";
  records::Folder inDeleted = folder("f-child", "Child of deleted", 0, "f-del");
  const std::vector<records::Folder> folders{
      folder("f3", "zeta", 1),          folder("f1", "beta", 0),         deleted, folder("f2", "Alpha", 0), inDeleted,
      folder("f4", "inner b", 0, "f1"), folder("f5", "Inner a", 0, "f1")};
  const std::vector<records::Request> requests{request("r1", "b request", 0),
                                               request("r2", "A request", 0),
                                               request("r3", "first", -1),
                                               deletedRequest,
                                               elsewhere,
                                               request("r4", "in beta", 0, "f1"),
                                               request("r5", "lost", 0, "f-del")};
  const Json items = exported(collection(), folders, requests)["item"];
  // "zeta" has sortOrder 1, so it follows both sortOrder-0 folders despite its name. "first" has
  // -1, so it leads the requests.
  EXPECT_EQ(names(items), (std::vector<std::string>{"Alpha", "beta", "zeta", "first", "A request", "b request"}));
  // Inside "beta", both subfolders come before its request "in beta".
  EXPECT_EQ(names(items[1]["item"]), (std::vector<std::string>{"Inner a", "inner b", "in beta"}));
}

// Without a keyed query row, the URL is written as a plain string. A row with only an empty key
// counts as none. With keyed rows the URL becomes an object whose "raw" keeps the stored URL text
// as it is, next to the rows.
TEST(CollectionExport, WritesUrlsAsTextOrWithTheirQueryRows) {
  struct Case {
    std::vector<records::KeyValueRow> query;
    Json url;
  };
  const std::vector<Case> cases{
      {{}, "https://example.com/u?a=1"},
      {{{"q", "", "orphan", true}}, "https://example.com/u?a=1"},
      {{{"q", "a", "1", true}},
       {{"raw", "https://example.com/u?a=1"}, {"query", {{{"key", "a"}, {"value", "1"}, {"disabled", false}}}}}},
  };
  for (const Case& c : cases) {
    records::Request r = request("r", "R");
    r.url = "https://example.com/u?a=1";
    r.queryParams = c.query;
    EXPECT_EQ(exportedRequest(r)["url"], c.url);
  }
}

TEST(CollectionExport, WritesEachBodyMode) {
  // Builds a request with the given mode, lets the filler edit its body, and returns the exported
  // request object.
  const auto body = [](std::string mode, auto fill) {
    records::Request r = request("r", "R");
    r.body.mode = std::move(mode);
    fill(r.body);
    return exportedRequest(r);
  };
  // Mode "none" writes no "body" field at all.
  EXPECT_FALSE(body("none", [](auto&) {}).contains("body"));
  // An unset raw text is written as "", and the chosen language goes under options.raw.language.
  EXPECT_EQ(body("raw", [](records::RequestBody& b) { b.rawLanguage = "xml"; })["body"],
            Json::parse(R"({"mode": "raw", "raw": "", "options": {"raw": {"language": "xml"}}})"));
  // An empty rawLanguage falls back to "json".
  EXPECT_EQ(body("raw",
                 [](records::RequestBody& b) {
                   b.rawLanguage = "";
                   b.raw = "x";
                 })["body"]["options"]["raw"]["language"],
            "json");
  // Urlencoded rows follow the same rules as the other rows: empty keys are dropped and disabled
  // rows are flagged.
  EXPECT_EQ(body("urlencoded",
                 [](records::RequestBody& b) {
                   b.urlencoded = {{"u1", "a", "1", true}, {"u2", "", "dropped", true}, {"u3", "b", "2", false}};
                 })["body"],
            Json::parse(R"({"mode": "urlencoded", "urlencoded": [
              {"key": "a", "value": "1", "disabled": false}, {"key": "b", "value": "2", "disabled": true}]})"));
  // Mode "form-data" is written as "formdata". Only a file row with a path gets "src", and the
  // stored file name ("a b.png") is not written. A file row without a path has no "src". The
  // keyless text row is dropped.
  EXPECT_EQ(body("form-data",
                 [](records::RequestBody& b) {
                   // Fields: id, key, value, enabled, type, file path, file name.
                   b.formData = {{"d1", "name", "Ann", true, "text", std::nullopt, std::nullopt},
                                 {"d2", "avatar", "", true, "file", "/tmp/a b.png", "a b.png"},
                                 {"d3", "blank", "", false, "file", std::nullopt, std::nullopt},
                                 {"d4", "", "no key", true, "text", std::nullopt, std::nullopt}};
                 })["body"],
            Json::parse(R"({"mode": "formdata", "formdata": [
              {"key": "name", "value": "Ann", "type": "text", "disabled": false},
              {"key": "avatar", "value": "", "type": "file", "disabled": false, "src": "/tmp/a b.png"},
              {"key": "blank", "value": "", "type": "file", "disabled": true}]})"));
}

// Each auth is placed on both the request and the collection. "inherit" writes nothing on either.
// "none" writes nothing on a request but {"type": "noauth"} on the collection. Unset secrets such
// as the bearer token or the basic password are written as "".
TEST(CollectionExport, MapsAuthForCollectionsAndRequests) {
  struct Case {
    records::RequestAuth auth;
    Json forRequest;     // null: no `auth` field
    Json forCollection;  // likewise
  };
  records::RequestAuth bearer = records::authOfType("bearer");
  records::RequestAuth basic = records::authOfType("basic");
  basic.basicUsername = "ann";
  // apiKeyIn is left as authOfType gives it, and the expected output is "header".
  records::RequestAuth header = records::authOfType("apikey");
  header.apiKeyName = "X-Key";
  header.apiKeyValue = "k";
  // A copy of the header case with only the placement changed to "query".
  records::RequestAuth query = header;
  query.apiKeyIn = "query";
  const Json bearerJson = Json::parse(R"({"type": "bearer", "bearer": [{"key": "token", "value": ""}]})");
  const Json basicJson = Json::parse(
      R"({"type": "basic", "basic": [{"key": "username", "value": "ann"}, {"key": "password", "value": ""}]})");
  // The apikey entries come in the order key, value, in, each as a key/value pair.
  const auto apikey = [](const char* in) {
    return Json{
        {"type", "apikey"},
        {"apikey",
         {{{"key", "key"}, {"value", "X-Key"}}, {{"key", "value"}, {"value", "k"}}, {{"key", "in"}, {"value", in}}}}};
  };
  const std::vector<Case> cases{
      {records::authOfType("inherit"), nullptr, nullptr},
      {records::authOfType("none"), nullptr, Json{{"type", "noauth"}}},
      {bearer, bearerJson, bearerJson},
      {basic, basicJson, basicJson},
      {header, apikey("header"), apikey("header")},
      {query, apikey("query"), apikey("query")},
  };
  for (const Case& c : cases) {
    // Labels each iteration so the two apikey cases can be told apart in failure output.
    SCOPED_TRACE(c.auth.type + c.auth.apiKeyIn.value_or(""));
    records::Request r = request("r", "R");
    r.auth = c.auth;
    records::Collection col = collection();
    col.auth = c.auth;
    const Json document = exported(col, {}, {r});
    const Json& requestFields = document["item"][0]["request"];
    // An absent auth field becomes null, to match the cases' null for "no field".
    EXPECT_EQ(requestFields.contains("auth") ? requestFields["auth"] : Json(nullptr), c.forRequest);
    EXPECT_EQ(document.contains("auth") ? document["auth"] : Json(nullptr), c.forCollection);
  }
}

// The chosen folder becomes the document root, and its name becomes info.name. Neither the
// collection's variables nor its bearer auth are carried over, even though both are set here.
// Items outside the folder ("Users", "Top") are left out, and the nested folder still comes before
// the folder's own request.
TEST(FolderExport, StartsTheTreeAtTheFolderAndNamesWhereItCameFrom) {
  records::Collection c = collection("Shop");
  c.variables = {{"v", "host", "h", false, true}};
  c.auth = records::authOfType("bearer");
  const std::vector<records::Folder> folders{folder("f1", "Orders"), folder("f2", "Refunds", 0, "f1"),
                                             folder("f3", "Users")};
  const std::vector<records::Request> requests{request("r1", "List orders", 0, "f1"), request("r2", "Refund", 0, "f2"),
                                               request("r3", "Top", 0)};
  core::Result<Json> document = folderDocument(c, "f1", {folders, requests});
  ASSERT_TRUE(document.ok()) << document.error();
  EXPECT_EQ(document.value(), Json::parse(R"({
    "info": {"name": "Orders", "description": "Exported from “Shop”",
             "schema": "https://schema.getpostman.com/json/collection/v2.1.0/collection.json"},
    "item": [{"name": "Refunds", "item": [{"name": "Refund", "request": {"method": "GET", "header": [], "url": "https://example.com"}}]},
             {"name": "List orders", "request": {"method": "GET", "header": [], "url": "https://example.com"}}]})"));

  // A collection description is appended to the "Exported from" line after ": ".
  c.description = "All of it";
  core::Result<ExportFile> file = exportFolder(c, "f1", {folders, requests});
  ASSERT_TRUE(file.ok()) << file.error();
  EXPECT_EQ(Json::parse(file->text)["info"]["description"], "Exported from “Shop”: All of it");
  // The folder file name joins the collection name and the folder name with "-".
  EXPECT_EQ(file->fileName, "Shop-Orders.postman_collection.json");

  // An unknown folder id fails, and so does a deleted folder, even though it is in the list.
  EXPECT_FALSE(folderDocument(c, "missing", {folders, requests}).ok());
  records::Folder gone = folder("f9", "Gone");
  gone.deletedAt = "2026-01-01T00:00:00.000Z";
  EXPECT_FALSE(exportFolder(c, "f9", {{gone}, requests}).ok());
}

// A parent loop must not recurse forever. Starting at "a", the tree holds "B", and B's children
// are empty, so "A" is not nested again under it.
TEST(FolderExport, SurvivesParentLinksThatLoopOrNestTooDeep) {
  const std::vector<records::Folder> loop{folder("a", "A", 0, "b"), folder("b", "B", 0, "a")};
  core::Result<Json> document = folderDocument(collection(), "a", {loop, {}});
  ASSERT_TRUE(document.ok()) << document.error();
  EXPECT_EQ(names(document.value()["item"]), std::vector<std::string>{"B"});
  EXPECT_TRUE(document.value()["item"][0]["item"].empty());

  // The loop adds kMaxItemDepth + 2 folders to d0, so the single chain holds kMaxItemDepth + 3
  // folders. That is deeper than the limit, so the whole export fails rather than cutting the
  // tree.
  std::vector<records::Folder> chain{folder("d0", "d0")};
  for (int i = 1; i <= kMaxItemDepth + 2; ++i)
    chain.push_back(folder("d" + std::to_string(i), "deep", 0, "d" + std::to_string(i - 1)));
  core::Result<Json> deep = collectionDocument(collection(), {chain, {}});
  ASSERT_FALSE(deep.ok());
  EXPECT_EQ(deep.error(), "Folders nested deeper than 64 levels");
}

// guardSecrets fails on the first object, in depth-first order, whose "secret" is the boolean true
// and whose "value" is a non-empty string. The path is built from "export", the keys and the
// [index] of each step. Example: in the second case "a.b[0]" is reached before "c". The string
// "true", a numeric value, an empty value or type "secret" alone all pass.
TEST(SecretGuard, StopsAtTheFirstSecretValueDepthFirst) {
  struct Case {
    const char* document;
    const char* error;  // empty: passes
  };
  const std::vector<Case> cases{
      {R"({"item": [{"x": 1}, {"request": {"auth": {"secret": true, "value": "s"}}}]})",
       "Secret value leaked at export.item[1].request.auth.value"},
      {R"({"a": {"b": [{"secret": true, "value": "first"}]}, "c": {"secret": true, "value": "second"}})",
       "Secret value leaked at export.a.b[0].value"},
      {R"({"secret": true, "value": "top"})", "Secret value leaked at export.value"},
      {R"({"variable": [{"key": "k", "value": "", "secret": true}]})", ""},
      {R"({"variable": [{"key": "k", "value": "v", "secret": "true"}]})", ""},
      {R"({"variable": [{"key": "k", "value": 5, "secret": true}]})", ""},
      {R"({"variable": [{"key": "k", "value": "v", "type": "secret"}]})", ""},
  };
  for (const Case& c : cases) {
    const core::Result<void> result = guardSecrets(Json::parse(c.document));
    // An empty expected error means the document must pass.
    EXPECT_EQ(result.ok() ? std::string() : result.error(), c.error) << c.document;
  }
}

// The cases show these rules. The characters <>:"/\|?* are removed. Runs of whitespace, including
// tab, newline, no-break space and em space, collapse into one hyphen, as do runs of hyphens.
// Leading and trailing hyphens go, and an empty result becomes "collection". Non-ASCII letters
// stay.
TEST(ExportFileName, FollowsTheNamingRules) {
  struct Case {
    std::string name;
    std::string file;
  };
  // Length cap: 100 'a's become 80. The emoji cases fit a cap of 80 UTF-16 units that never splits
  // a character. 79 'a's plus the emoji's two units make 81, so it goes; 78 plus two make 80, so
  // it stays.
  const std::string eighty(80, 'a');
  const std::vector<Case> cases{
      {"My API: beta/2", "My-API-beta2"},
      {"<>:\"/\\|?*", "collection"},
      {"", "collection"},
      {"  --  ", "collection"},
      {"  Orders \t and\n refunds  ", "Orders-and-refunds"},
      {"a - b -- c", "a-b-c"},
      {"-lead and trail-", "lead-and-trail"},
      {"Caf\u00E9\u00A0\u2003cr\u00E8me", "Caf\u00E9-cr\u00E8me"},
      {std::string(100, 'a'), eighty},
      {std::string(79, 'a') + "\U0001F600tail", std::string(79, 'a')},
      {std::string(78, 'a') + "\U0001F600tail", std::string(78, 'a') + "\U0001F600"},
  };
  for (const Case& c : cases) EXPECT_EQ(collectionFileName(c.name), c.file + ".postman_collection.json") << c.name;
  EXPECT_EQ(folderFileName("My API", "v2: users"), "My-API-v2-users.postman_collection.json");
  // Two empty names give the fallback once, with no stray hyphen.
  EXPECT_EQ(folderFileName("", ""), "collection.postman_collection.json");
  // downloadName leaves a name with the collection suffix alone and appends ".json" to "x.txt".
  EXPECT_EQ(downloadName("x.postman_collection.json"), "x.postman_collection.json");
  EXPECT_EQ(downloadName("x.txt"), "x.txt.json");
}

// Uses two-space indentation and no final newline. "Ä" stays raw UTF-8 while the control character
// is escaped, empty containers stay inline, and "e" stays last, so keys keep their insertion
// order.
TEST(ExportFile, IsTwoSpaceJsonWithoutATrailingLineBreak) {
  const Json document = Json::parse(R"({"info": {"name": "Ä \u0001"}, "item": [], "e": {}})");
  EXPECT_EQ(documentText(document),
            "{\n  \"info\": {\n    \"name\": \"Ä \\u0001\"\n  },\n  \"item\": [],\n  \"e\": {}\n}");
}

}  // namespace
}  // namespace vexlo::interop::collection_export
