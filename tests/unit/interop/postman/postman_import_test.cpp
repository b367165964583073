// Postman import: collections (real exports and small cases), environment exports, recognition and bad input.
#include <gtest/gtest.h>

#include <QFile>

#include <set>

#include "core/records/record_json.h"
#include "interop/postman/postman_import.h"
#include "support/test_env.h"

namespace vexlo::interop::postman {
namespace {

using core::Json;
using records::OptString;

// Reads a fixture from the test data's "postman" directory and parses it with the same parser the
// import uses. A file that cannot be opened or parsed gives a default Json, so the test's later
// checks fail rather than the helper throwing.
Json fixture(const char* name) {
  QFile file(test::fixturePath(QStringLiteral("postman/") + QString::fromUtf8(name)));
  if (!file.open(QIODevice::ReadOnly)) return Json();
  const QByteArray bytes = file.readAll();
  // The bytes are viewed in place; the size is cast because QByteArray reports a signed size.
  auto parsed = parsePostmanJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  return parsed ? parsed.value() : Json();
}

// Fixed workspace and user ids, so tests that do not care about ownership need not pass them.
ImportResult convert(const Json& file) { return convertPostmanCollection(file, "ws-1", "user-1"); }

// A collection whose only item is the given request item.
Json collectionWith(const Json& item) { return Json{{"info", {{"name", "C"}}}, {"item", Json::array({item})}}; }
// Expects the collection to give exactly one request. If none is made, a default Request is
// returned so the caller's checks fail instead of reading past an empty vector.
records::Request onlyRequest(const Json& item) {
  ImportResult result = convert(collectionWith(item));
  EXPECT_EQ(result.requests.size(), 1u);
  return result.requests.empty() ? records::Request{} : result.requests.front();
}

// Returns the first folder with that name or nullptr. The pointer points into result and is valid
// only while result lives.
const records::Folder* folderNamed(const ImportResult& result, const std::string& name) {
  for (const auto& folder : result.folders)
    if (folder.name == name) return &folder;
  return nullptr;
}
// Same lookup for requests: first match by name, or nullptr.
const records::Request* requestNamed(const ImportResult& result, const std::string& name) {
  for (const auto& request : result.requests)
    if (request.name == name) return &request;
  return nullptr;
}

// Keys in order, so comparisons check both which variables exist and their sequence.
std::vector<std::string> keys(const std::vector<records::Variable>& variables) {
  std::vector<std::string> out;
  for (const auto& v : variables) out.push_back(v.key);
  return out;
}

// Converts a real exported collection and checks names, counts, auth, scripts, bodies and the
// environment made from it.
TEST(PostmanCollection, RealExportConvertsEveryFolderAndRequest) {
  const Json file = fixture("postman_echo.postman_collection.json");
  ASSERT_EQ(recogniseFile(file), FileKind::Collection);
  const ImportResult result = convert(file);

  EXPECT_EQ(result.collection.name, "Postman Echo");
  EXPECT_TRUE(result.collection.description.starts_with("Postman Echo is service"));
  EXPECT_EQ(result.collection.auth.type, "none");
  EXPECT_EQ(keys(result.collection.variables), (std::vector<std::string>{"Echo-variable", "test"}));
  EXPECT_EQ(result.folderCount, 7);
  EXPECT_EQ(result.requestCount, 23);
  // The message counts requests, folders and the variables of the environment the import made,
  // with typographic quotes, an em dash and a middle dot.
  EXPECT_EQ(collectionImportedMessage(result),
            "Imported \u201cPostman Echo\u201d \u2014 23 requests, 7 folders \u00b7 2 env variables");

  // Folders in file order with their positions; an empty folder is still made.
  std::vector<std::string> folderNames;
  // Every folder in this export sits at the top level, so none has a parent.
  for (const auto& folder : result.folders) {
    folderNames.push_back(folder.name);
    EXPECT_EQ(folder.parentFolderId, std::nullopt);
  }
  EXPECT_EQ(folderNames, (std::vector<std::string>{"Auth: Digest", "Auth: Others", "Cookies", "Headers",
                                                   "Request Methods", "Utilities", "Utilities / Date and Time"}));
  // A folder's sortOrder is its index in its parent's item list; the seventh top-level item gets
  // 6.
  EXPECT_EQ(result.folders[6].sortOrder, 6);

  const records::Request* basic = requestNamed(result, "Basic Auth");
  ASSERT_NE(basic, nullptr);
  // A request's folderId holds the generated id of the folder that contained it in the file.
  EXPECT_EQ(basic->folderId, folderNamed(result, "Auth: Others")->id);
  EXPECT_EQ(basic->auth.type, "basic");
  EXPECT_EQ(basic->auth.basicUsername, "postman");
  EXPECT_EQ(basic->auth.basicPassword, "password");
  // The request's "test" event arrives as its post-response script.
  EXPECT_FALSE(basic->scripts.postResponse.empty());

  // Auth types Vexlo does not have fall back to the collection's.
  EXPECT_EQ(requestNamed(result, "DigestAuth Success")->auth.type, "inherit");
  EXPECT_EQ(requestNamed(result, "Hawk Auth")->auth.type, "inherit");

  // A "formdata" body becomes the "form-data" mode with one text row per entry.
  const records::Request* form = requestNamed(result, "POST Form Data");
  EXPECT_EQ(form->method, "POST");
  EXPECT_EQ(form->body.mode, "form-data");
  ASSERT_TRUE(form->body.formData);
  ASSERT_EQ(form->body.formData->size(), 1u);
  EXPECT_EQ(form->body.formData->front().key, "strange");
  EXPECT_EQ(form->body.formData->front().type, "text");

  // A query entry with a null value reads as empty.
  const records::Request* cookies = requestNamed(result, "Delete Cookies");
  ASSERT_EQ(cookies->queryParams.size(), 1u);
  EXPECT_EQ(cookies->queryParams[0].key, "foo1");
  EXPECT_EQ(cookies->queryParams[0].value, "");
  // Index 1 within its folder's item list, counted from zero.
  EXPECT_EQ(cookies->sortOrder, 1);

  // Collection-level scripts are not imported; the digest placeholders sit only in the digest
  // auth, which is not converted, so the environment holds the collection's variables alone.
  EXPECT_EQ(keys(result.environments.at(0).variables), (std::vector<std::string>{"Echo-variable", "test"}));
}

// The file nests folders seven deep, and only five levels are kept, each folder parented by the
// one before it. Requests from levels 5, 6 and 7 all land in the fifth folder, while level 4's
// request stays in the fourth. The eight requests are the seven levels plus the top one.
TEST(PostmanCollection, SevenFolderLevelsBecomeFive) {
  const ImportResult result = convert(fixture("seven_levels.postman_collection.json"));
  ASSERT_EQ(result.folders.size(), 5u);
  for (std::size_t i = 0; i < result.folders.size(); ++i) {
    EXPECT_EQ(result.folders[i].name, "Level " + std::to_string(i + 1));
    // OptString() is empty for the top folder; every other folder points at the previous one's id.
    EXPECT_EQ(result.folders[i].parentFolderId, i == 0 ? OptString() : OptString(result.folders[i - 1].id));
  }
  const std::string& fifth = result.folders[4].id;
  for (int level = 5; level <= 7; ++level) {
    const records::Request* request = requestNamed(result, "Request at level " + std::to_string(level));
    ASSERT_NE(request, nullptr) << level;
    EXPECT_EQ(request->folderId, fifth) << level;
  }
  EXPECT_EQ(requestNamed(result, "Request at level 4")->folderId, result.folders[3].id);
  EXPECT_EQ(requestNamed(result, "Top request")->folderId, std::nullopt);
  EXPECT_EQ(requestNamed(result, "Top request")->sortOrder, 1);
  EXPECT_EQ(result.requestCount, 8);
  // Depth first: each level's request is made before the folders below it.
  EXPECT_EQ(result.requests.front().name, "Request at level 1");
  // The top request is last because it follows the level-1 folder in the top item list and the
  // whole folder subtree is walked first.
  EXPECT_EQ(result.requests.back().name, "Top request");
}

// A request given as bare text becomes a GET of that URL. An empty name falls back to the URL, and
// the query is split out with "+" decoded as a space.
TEST(PostmanCollection, TextRequestIsAGetOfThatUrl) {
  const records::Request request = onlyRequest({{"name", ""}, {"request", "https://h.test/search?q=a+b&page=2"}});
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.url, "https://h.test/search?q=a+b&page=2");
  EXPECT_EQ(request.name, "https://h.test/search?q=a+b&page=2");  // unnamed: the URL
  ASSERT_EQ(request.queryParams.size(), 2u);
  EXPECT_EQ(request.queryParams[0].key, "q");
  EXPECT_EQ(request.queryParams[0].value, "a b");
  EXPECT_EQ(request.queryParams[1].value, "2");
  EXPECT_EQ(request.auth.type, "inherit");
  EXPECT_TRUE(request.headers.empty());
}

// Each case puts the same auth on both the request and the collection and states what each
// becomes. A missing, typeless or unsupported auth makes the request inherit and leaves the
// collection at "none". "noauth" gives "none" on both.
TEST(PostmanCollection, AuthMapping) {
  struct Case {
    const char* what;
    Json auth;  // null: no auth member
    records::RequestAuth request;
    records::RequestAuth collection;
  };
  // Builds Postman's list of key/value/type entries for an auth block.
  const auto entries = [](std::initializer_list<std::pair<const char*, Json>> kv) {
    Json list = Json::array();
    for (const auto& [k, v] : kv) list.push_back({{"key", k}, {"value", v}, {"type", "string"}});
    return list;
  };
  records::RequestAuth bearer = records::authOfType("bearer");
  bearer.bearerToken = "{{token}}";
  records::RequestAuth basic = records::authOfType("basic");
  basic.basicUsername = "alice";
  // A basic auth without a password entry gets an empty password.
  basic.basicPassword = "";
  records::RequestAuth apikey = records::authOfType("apikey");
  apikey.apiKeyName = "X-Key";
  apikey.apiKeyValue = "v";
  apikey.apiKeyIn = "query";
  records::RequestAuth apikeyHeader = apikey;
  // Without an "in" entry the API key goes in a header.
  apikeyHeader.apiKeyIn = "header";
  const std::vector<Case> cases{
      {"missing", nullptr, records::authOfType("inherit"), records::authOfType("none")},
      {"no type", {{"bearer", entries({{"token", "t"}})}}, records::authOfType("inherit"), records::authOfType("none")},
      {"noauth", {{"type", "noauth"}}, records::authOfType("none"), records::authOfType("none")},
      {"bearer", {{"type", "bearer"}, {"bearer", entries({{"token", "{{token}}"}})}}, bearer, bearer},
      {"basic without password", {{"type", "basic"}, {"basic", entries({{"username", "alice"}})}}, basic, basic},
      {"apikey in query",
       {{"type", "apikey"}, {"apikey", entries({{"key", "X-Key"}, {"value", "v"}, {"in", "query"}})}},
       apikey,
       apikey},
      {"apikey in header",
       {{"type", "apikey"}, {"apikey", entries({{"key", "X-Key"}, {"value", "v"}})}},
       apikeyHeader,
       apikeyHeader},
      {"unknown",
       {{"type", "oauth2"}, {"oauth2", entries({{"accessToken", "x"}})}},
       records::authOfType("inherit"),
       records::authOfType("none")},
  };
  for (const Case& c : cases) {
    Json request{{"method", "GET"}, {"url", "https://h.test"}};
    Json file{{"info", {{"name", "C"}}}, {"item", Json::array({{{"name", "r"}, {"request", request}}})}};
    // A null auth member means the case leaves both the request and the file without any "auth".
    if (!c.auth.is_null()) {
      file["item"][0]["request"]["auth"] = c.auth;
      file["auth"] = c.auth;
    }
    const ImportResult result = convert(file);
    // RequestAuth is compared whole, so stray values in members the type does not use would fail
    // too.
    EXPECT_EQ(result.requests.at(0).auth, c.request) << c.what;
    EXPECT_EQ(result.collection.auth, c.collection) << c.what;
  }
}

// The collection's bearer token reaches a request without auth (it inherits); "noauth" opts out.
// A folder's own auth and scripts are not read.
TEST(PostmanCollection, RequestsInheritTheCollectionAuthUnlessNoauth) {
  // The collection carries a bearer auth and the folder carries its own basic auth and a
  // pre-request script. The folder's auth and script must not reach its requests.
  const Json file = Json::parse(R"j({
    "info": {"name": "C"},
    "auth": {"type": "bearer", "bearer": [{"key": "token", "value": "col-token"}]},
    "item": [{
      "name": "F",
      "auth": {"type": "basic", "basic": [{"key": "username", "value": "folder-user"}]},
      "event": [{"listen": "prerequest", "script": {"exec": ["folder()"]}}],
      "item": [
        {"name": "inherits", "request": {"method": "GET", "url": "https://h.test/a"}},
        {"name": "opts out", "request": {"method": "GET", "url": "https://h.test/b", "auth": {"type": "noauth"}}}
      ]
    }]
  })j");
  const ImportResult result = convert(file);
  EXPECT_EQ(result.collection.auth.type, "bearer");
  EXPECT_EQ(result.collection.auth.bearerToken, "col-token");
  // Inherit is stored as such, not resolved to the collection's bearer token.
  EXPECT_EQ(requestNamed(result, "inherits")->auth.type, "inherit");
  EXPECT_EQ(requestNamed(result, "inherits")->scripts.preRequest, "");
  EXPECT_EQ(requestNamed(result, "opts out")->auth.type, "none");
}

// Each case gives a Postman body and the mode, raw language and raw text expected. A missing body
// gives mode "none", raw language "json" and no raw text, and "none" drops any raw text given with
// it. The cases show "plain" reads as "text" and "javascript" falls back to "json". Raw mode
// without text gives empty text, a GraphQL query is not copied into raw, and "file" keeps its raw
// text.
TEST(PostmanCollection, BodyMapping) {
  struct Case {
    const char* what;
    Json body;
    std::string mode;
    std::string language;
    OptString raw;
  };
  const std::vector<Case> cases{
      {"missing", nullptr, "none", "json", std::nullopt},
      {"none", {{"mode", "none"}, {"raw", "x"}}, "none", "json", std::nullopt},
      {"raw xml",
       {{"mode", "raw"}, {"raw", "<a/>"}, {"options", {{"raw", {{"language", "xml"}}}}}},
       "raw",
       "xml",
       "<a/>"},
      {"raw text",
       {{"mode", "raw"}, {"raw", "hi"}, {"options", {{"raw", {{"language", "text"}}}}}},
       "raw",
       "text",
       "hi"},
      {"raw plain",
       {{"mode", "raw"}, {"raw", "hi"}, {"options", {{"raw", {{"language", "plain"}}}}}},
       "raw",
       "text",
       "hi"},
      {"raw javascript",
       {{"mode", "raw"}, {"raw", "x"}, {"options", {{"raw", {{"language", "javascript"}}}}}},
       "raw",
       "json",
       "x"},
      {"raw without text", {{"mode", "raw"}}, "raw", "json", ""},
      {"graphql", {{"mode", "graphql"}, {"graphql", {{"query", "{a}"}}}}, "graphql", "json", ""},
      {"file with raw", {{"mode", "file"}, {"raw", "kept"}}, "file", "json", "kept"},
  };
  for (const Case& c : cases) {
    // POST, so the body belongs to a method that takes one.
    Json request{{"method", "POST"}, {"url", "https://h.test"}};
    if (!c.body.is_null()) request["body"] = c.body;
    const records::Request converted = onlyRequest({{"name", "r"}, {"request", request}});
    EXPECT_EQ(converted.body.mode, c.mode) << c.what;
    EXPECT_EQ(converted.body.rawLanguage, c.language) << c.what;
    EXPECT_EQ(converted.body.raw, c.raw) << c.what;
  }
}

// Both form encodings become "form-data" rows. A urlencoded row marked disabled comes through
// disabled, with its placeholder value left unexpanded. A file row's name is the last part of its
// path, split at a backslash too. A file row whose "src" is a list gets no path.
TEST(PostmanCollection, FormBodiesBecomeFormDataRows) {
  const records::Request urlencoded = onlyRequest(Json::parse(R"j({"name": "u", "request": {"method": "POST",
    "url": "https://h.test", "body": {"mode": "urlencoded", "urlencoded": [
      {"key": "a", "value": "1"}, {"key": "b", "value": "{{bee}}", "disabled": true}]}}})j"));
  EXPECT_EQ(urlencoded.body.mode, "form-data");
  ASSERT_TRUE(urlencoded.body.formData);
  ASSERT_EQ(urlencoded.body.formData->size(), 2u);
  EXPECT_EQ((*urlencoded.body.formData)[0].type, "text");
  EXPECT_TRUE((*urlencoded.body.formData)[0].enabled);
  EXPECT_FALSE((*urlencoded.body.formData)[1].enabled);
  EXPECT_EQ((*urlencoded.body.formData)[1].value, "{{bee}}");

  const records::Request form = onlyRequest(Json::parse(R"j({"name": "f", "request": {"method": "POST",
    "url": "https://h.test", "body": {"mode": "formdata", "formdata": [
      {"key": "doc", "type": "file", "src": "C:\\Users\\x\\report.pdf"},
      {"key": "many", "type": "file", "src": ["/a", "/b"]},
      {"key": "note", "value": "hi", "type": "text"}]}}})j"));
  ASSERT_TRUE(form.body.formData);
  const auto& rows = *form.body.formData;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].type, "file");
  EXPECT_EQ(rows[0].filePath, "C:\\Users\\x\\report.pdf");
  EXPECT_EQ(rows[0].fileName, "report.pdf");
  EXPECT_EQ(rows[1].type, "file");
  EXPECT_EQ(rows[1].filePath, std::nullopt);  // a list of files is no path
  EXPECT_EQ(rows[2].type, "text");
  EXPECT_EQ(rows[2].value, "hi");
}

// Each case checks the method, name, URL and query rows made from one item. Methods are
// upper-cased and one outside the known set becomes GET. With no name or URL the name is "Request"
// and the URL empty, and "raw" wins over the URL parts.
TEST(PostmanCollection, MethodNameAndUrlShapes) {
  struct Case {
    const char* what;
    Json item;
    std::string method;
    std::string name;
    std::string url;
    std::vector<std::pair<std::string, std::string>> query;
  };
  const std::vector<Case> cases{
      {"lower-case method",
       {{"name", "n"}, {"request", {{"method", "patch"}, {"url", "https://h.test"}}}},
       "PATCH",
       "n",
       "https://h.test",
       {}},
      {"unknown method",
       {{"name", "n"}, {"request", {{"method", "PROPFIND"}, {"url", "https://h.test"}}}},
       "GET",
       "n",
       "https://h.test",
       {}},
      {"no name, no url", {{"request", Json::object()}}, "GET", "Request", "", {}},
      {"raw wins over parts",
       {{"name", "n"}, {"request", {{"url", {{"raw", "{{base}}/x?a=1"}, {"host", Json::array({"ignored"})}}}}}},
       "GET",
       "n",
       "{{base}}/x?a=1",
       {{"a", "1"}}},
      {"parts without raw",
       {{"name", "n"},
        {"request",
         {{"url",
           {{"protocol", "https"},
            {"host", Json::array({"api", "h", "test"})},
            {"path", Json::array({"v1", "users"})},
            {"query", Json::array({{{"key", "q"}, {"value", "a b"}},
                                   {{"key", "off"}, {"value", "1"}, {"disabled", true}}})}}}}}},
       "GET",
       "n",
       "https://api.h.test/v1/users?q=a+b",
       {{"q", "a b"}, {"off", "1"}}},
      {"text host and path",
       {{"name", "n"}, {"request", {{"url", {{"host", "{{host}}"}, {"path", "/v2/items"}}}}}},
       "GET",
       "n",
       "{{host}}/v2/items",
       {}},
  };
  // The query rows are reduced to key/value pairs so each case can state them as one list.
  for (const Case& c : cases) {
    const records::Request request = onlyRequest(c.item);
    EXPECT_EQ(request.method, c.method) << c.what;
    EXPECT_EQ(request.name, c.name) << c.what;
    EXPECT_EQ(request.url, c.url) << c.what;
    std::vector<std::pair<std::string, std::string>> query;
    for (const auto& row : request.queryParams) query.emplace_back(row.key, row.value);
    EXPECT_EQ(query, c.query) << c.what;
  }
}

// A later pre-request script replaces the earlier one rather than being appended. An "exec" list
// joins with newlines and a single string is taken as is. A script of blank lines leaves the
// earlier one in place, and events other than pre-request and test are ignored.
TEST(PostmanCollection, ScriptsFromItemEvents) {
  const records::Request request = onlyRequest(Json::parse(R"j({"name": "s", "request": "https://h.test", "event": [
    {"listen": "prerequest", "script": {"exec": ["first()"]}},
    {"listen": "prerequest", "script": {"exec": ["let a = 1;", "second(a);"]}},
    {"listen": "test", "script": {"exec": "pm.test('ok');"}},
    {"listen": "test", "script": {"exec": ["", "   "]}},
    {"listen": "other", "script": {"exec": ["ignored()"]}}
  ]})j"));
  EXPECT_EQ(request.scripts.preRequest, "let a = 1;\nsecond(a);");
  EXPECT_EQ(request.scripts.postResponse, "pm.test('ok');");  // a blank later script replaces nothing
}

// A plain note, a number and null are skipped. An empty collection name becomes "Imported
// collection" and an empty folder name "Folder". The sort orders 3 and 4 show that the skipped
// items still count toward the index. The message uses the singular for counts of one.
TEST(PostmanCollection, ItemsThatAreNeitherFolderNorRequestAreSkipped) {
  const ImportResult result = convert(Json::parse(R"j({"info": {"name": ""}, "item": [
    {"name": "just a note"}, 5, null, {"name": "", "item": []}, {"name": "r", "request": "https://h.test"}]})j"));
  EXPECT_EQ(result.collection.name, "Imported collection");
  ASSERT_EQ(result.folders.size(), 1u);
  EXPECT_EQ(result.folders[0].name, "Folder");
  EXPECT_EQ(result.folders[0].sortOrder, 3);
  ASSERT_EQ(result.requests.size(), 1u);
  EXPECT_EQ(result.requests[0].sortOrder, 4);
  EXPECT_EQ(collectionImportedMessage(result),
            "Imported \u201cImported collection\u201d \u2014 1 request, 1 folder \u00b7 0 env variables");
}

// The collection, environment, folders and requests each get a new id. The given user owns all of
// them, a null workspace is passed through, and one timestamp is shared by every record.
TEST(PostmanCollection, RecordsCarryNewIdsOwnerAndOneTimestamp) {
  const ImportResult result =
      convertPostmanCollection(fixture("postman_echo.postman_collection.json"), std::nullopt, "user-9");
  std::set<std::string> ids{result.collection.id, result.environments.at(0).id};
  const std::string& now = result.collection.createdAt;
  for (const auto& folder : result.folders) {
    ids.insert(folder.id);
    EXPECT_EQ(folder.collectionId, result.collection.id);
    EXPECT_EQ(folder.workspaceId, std::nullopt);
    EXPECT_EQ(folder.createdBy, "user-9");
    EXPECT_EQ(folder.updatedAt, now);
  }
  for (const auto& request : result.requests) {
    ids.insert(request.id);
    EXPECT_EQ(request.ownerId, "user-9");
    EXPECT_EQ(request.updatedBy, "user-9");
    EXPECT_EQ(request.createdAt, now);
    EXPECT_EQ(request.deletedAt, std::nullopt);
    // The request id in the exported file is not reused.
    EXPECT_NE(request.id, "1dbba86a-2019-5e7f-057d-b764ae0a182d");
  }
  // Two for the collection and its environment plus one per folder and request: a smaller set
  // would mean two records shared an id.
  EXPECT_EQ(ids.size(), 2 + result.folders.size() + result.requests.size());
  EXPECT_EQ(result.environments.at(0).createdAt, now);
  EXPECT_EQ(result.collection.createdBy, "user-9");
}

// Keys equal except for letter case collapse into one environment variable. It sits where the
// first was met and takes the later entry's spelling, value and disabled flag. A blank key is
// dropped. Non-text values become their JSON text, and secrecy comes from either the name or the
// "secret" type.
TEST(PostmanEnvironmentOfCollection, VariablesDifferingInCaseCollapseToTheLaterOne) {
  const ImportResult result = convert(Json::parse(R"j({"info": {"name": "Shop"}, "item": [], "variable": [
    {"key": "Host", "value": "first"},
    {"key": "api_key", "value": "k"},
    {"key": "  ", "value": "blank key"},
    {"key": "host", "value": "second", "disabled": true},
    {"key": "signing", "value": "s", "type": "secret"},
    {"key": "count", "value": 5}, {"key": "flag", "value": true}, {"key": "obj", "value": {"a": [1]}}]})j"));
  // The collection keeps every variable as given.
  EXPECT_EQ(result.collection.variables.size(), 8u);
  // Index 4 is "signing", marked secret by its type.
  EXPECT_TRUE(result.collection.variables[4].secret);
  const records::Environment& env = result.environments.at(0);
  EXPECT_EQ(env.name, "Shop Environment");
  EXPECT_TRUE(env.isActive);
  EXPECT_EQ(env.collectionId, result.collection.id);
  ASSERT_EQ(keys(env.variables), (std::vector<std::string>{"host", "api_key", "signing", "count", "flag", "obj"}));
  EXPECT_EQ(env.variables[0].value, "second");
  EXPECT_FALSE(env.variables[0].enabled);
  EXPECT_TRUE(env.variables[1].secret);  // by its name
  EXPECT_TRUE(env.variables[2].secret);  // by its type
  EXPECT_FALSE(env.variables[3].secret);
  EXPECT_EQ(env.variables[3].value, "5");
  EXPECT_EQ(env.variables[4].value, "true");
  EXPECT_EQ(env.variables[5].value, R"j({"a":[1]})j");
}

// Names in {{ }} used by requests become empty variables. They are trimmed of spaces, "{{{x}}}"
// yields x, and a name equal to an existing one except for case adds nothing. The expected list
// shows "not valid" and "1bad" are not taken as names. Only the names "token" and "Password" are
// made secret.
TEST(PostmanEnvironmentOfCollection, PlaceholdersTheRequestsUseBecomeEmptyVariables) {
  const ImportResult result = convert(Json::parse(R"j({"info": {"name": "C"},
    "variable": [{"key": "BaseUrl", "value": "https://h.test"}],
    "item": [
      {"name": "one", "request": {"method": "POST", "url": "{{baseUrl}}/users/{{user.id}}?page={{page}}",
        "header": [{"key": "Authorization", "value": "Bearer {{ token }}"}, {"key": "X-{{hdr-name}}", "value": "{{1bad}}"}],
        "body": {"mode": "raw", "raw": "{\"a\": \"{{ bodyVar }}\", \"b\": \"{{not valid}}\", \"c\": \"{{{x}}}\"}"},
        "auth": {"type": "basic", "basic": [{"key": "username", "value": "{{user}}"}, {"key": "password", "value": "{{Password}}"}]}}},
      {"name": "two", "request": {"method": "POST", "url": "{{baseUrl}}/form",
        "body": {"mode": "formdata", "formdata": [{"key": "{{fieldName}}", "value": "{{TOKEN}}"}]}}}
    ]})j"));
  const records::Environment& env = result.environments.at(0);
  // Order: the collection's variables, then names in order first met (URL, raw body, auth, headers,
  // query rows, form rows); names are compared without letter case.
  EXPECT_EQ(keys(env.variables), (std::vector<std::string>{"BaseUrl", "user.id", "page", "bodyVar", "x", "user",
                                                           "Password", "token", "hdr-name", "fieldName"}));
  for (const auto& variable : env.variables) {
    if (variable.key == "BaseUrl") continue;
    EXPECT_EQ(variable.value, "") << variable.key;
    EXPECT_TRUE(variable.enabled) << variable.key;
    // The collection's own BaseUrl keeps its value and is skipped; each placeholder-made variable
    // is empty and enabled.
    EXPECT_EQ(variable.secret, variable.key == "token" || variable.key == "Password") << variable.key;
  }
}

// Converts a standalone environment export tied to the given collection id. Secrets are marked
// both by entry type and by name ("API-KEY"), disabled entries stay disabled, and a numeric value
// becomes its text.
TEST(PostmanEnvironmentExport, ConvertsValuesWithSecretsAndDisabledEntries) {
  const Json file = fixture("staging.postman_environment.json");
  ASSERT_EQ(recogniseFile(file), FileKind::Environment);
  const records::Environment env = convertPostmanEnvironment(file, "col-1");
  EXPECT_EQ(env.name, "Staging");
  EXPECT_EQ(env.collectionId, "col-1");
  EXPECT_TRUE(env.isActive);
  ASSERT_EQ(keys(env.variables),
            (std::vector<std::string>{"baseUrl", "signingKey", "API-KEY", "legacyFlag", "retries"}));
  EXPECT_FALSE(env.variables[0].secret);
  EXPECT_TRUE(env.variables[1].secret);
  EXPECT_EQ(env.variables[1].value, "s3cr3t");  // as converted; the store moves it to the keyring
  EXPECT_TRUE(env.variables[2].secret);
  EXPECT_FALSE(env.variables[3].enabled);
  EXPECT_TRUE(env.variables[4].enabled);
  EXPECT_EQ(env.variables[4].value, "3");
  EXPECT_EQ(environmentImportedMessage(env), "Imported environment \u201cStaging\u201d (5 variables)");

  // An empty name becomes "Imported environment", a missing value becomes empty, and the message
  // uses "variable" for one.
  const records::Environment unnamed =
      convertPostmanEnvironment(Json::parse(R"j({"name": "", "values": [{"key": "a"}]})j"), "c");
  EXPECT_EQ(unnamed.name, "Imported environment");
  EXPECT_EQ(unnamed.variables.at(0).value, "");
  EXPECT_EQ(environmentImportedMessage(unnamed), "Imported environment \u201cImported environment\u201d (1 variable)");
}

// Only objects are recognised. An "item" array means a collection even beside "values", while text
// "name" with "values" means an environment. The v1 export, a non-list "item" and a non-text name
// are all unrecognised.
TEST(PostmanFile, Recognition) {
  struct Case {
    const char* what;
    Json file;
    FileKind kind;
  };
  const std::vector<Case> cases{
      {"v1 collection", fixture("v1.postman_collection.json"), FileKind::Unrecognised},
      {"collection", Json::parse(R"j({"item": []})j"), FileKind::Collection},
      {"environment", Json::parse(R"j({"name": "e", "values": []})j"), FileKind::Environment},
      {"environment with item", Json::parse(R"j({"name": "e", "values": [], "item": []})j"), FileKind::Collection},
      {"values without a text name", Json::parse(R"j({"name": 1, "values": []})j"), FileKind::Unrecognised},
      {"item that is no list", Json::parse(R"j({"item": {}})j"), FileKind::Unrecognised},
      {"array", Json::parse(R"j([{"item": []}])j"), FileKind::Unrecognised},
      {"text", Json("item"), FileKind::Unrecognised},
  };
  for (const Case& c : cases) EXPECT_EQ(recogniseFile(c.file), c.kind) << c.what;
}

// Bad input yields the parser's message, which gives line and column. The depth check reports 512
// levels for 100000 brackets instead of parsing them.
TEST(PostmanFile, BadTextGivesTheParsersMessage) {
  struct Case {
    const char* what;
    std::string text;
    std::string messageStart;
  };
  const std::vector<Case> cases{
      {"empty", "", "parse error at line 1, column 1"},
      {"truncated", R"j({"item": [)j", "parse error at line 1, column 11"},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "parse error at line 1, column 1"},
      {"invalid UTF-8 in a string", "{\"item\": [\"\xff\"]}", "parse error at line 1, column 12"},
      {"nested too deep", std::string(100000, '['), "JSON nested deeper than 512 levels"},
  };
  for (const Case& c : cases) {
    const auto parsed = parsePostmanJson(c.text);
    ASSERT_FALSE(parsed) << c.what;
    EXPECT_TRUE(parsed.error().starts_with(c.messageStart)) << c.what << ": " << parsed.error();
  }
  // Brackets inside strings do not count as nesting.
  EXPECT_TRUE(parsePostmanJson("{\"name\": \"" + std::string(1000, '[') + "\\\"\", \"item\": []}"));
}

}  // namespace
}  // namespace vexlo::interop::postman
