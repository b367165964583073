// convertOpenApiDocument: collection, folders, requests and environment from small documents that
// each show one rule: base URLs, security schemes, URLs and rows, names, bodies, and the records'
// shared fields.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/records/record_json.h"
#include "interop/openapi/openapi_import.h"

namespace vexlo::interop::openapi {
namespace {

using core::Json;
using namespace core::records;

// Converts JSON text with no workspace or owner. The default source is the address that relative
// server URLs and the fallback description are derived from in these tests.
ImportResult convert(const std::string& json, std::string_view source = "https://docs.example.com/swagger/") {
  return convertOpenApiDocument(Json::parse(json), source, std::nullopt, std::nullopt);
}

// Flattens rows to key/value pairs and expects each row to be enabled, so one comparison covers
// keys, values and the enabled flag.
std::vector<std::pair<std::string, std::string>> rows(const std::vector<KeyValueRow>& list) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const KeyValueRow& row : list) {
    EXPECT_TRUE(row.enabled);
    out.emplace_back(row.key, row.value);
  }
  return out;
}

// Looks up a request's folder by id. Returns nullptr when the request has no folder id or no
// folder carries it.
const Folder* folderOf(const ImportResult& result, const Request& request) {
  for (const Folder& folder : result.folders) {
    if (request.folderId && folder.id == *request.folderId) return &folder;
  }
  return nullptr;
}

// Each case gives a document, the entered source, and the base URL apiBaseUrl should derive.
TEST(ApiBaseUrl, FromServersHostOrTheEnteredAddress) {
  struct Case {
    const char* document;
    const char* source;
    const char* baseUrl;
  };
  const std::vector<Case> cases = {
      {R"({"servers": [{"url": "https://api.example.com/v1/"}, {"url": "https://other"}]})",
       "https://docs.example.com/x", "https://api.example.com/v1"},
      {R"({"servers": [{"url": " HTTPS://API.Example.com// "}]})", "https://docs.example.com/",
       "HTTPS://API.Example.com"},
      // A relative server URL is resolved against the entered address's origin.
      {R"({"servers": [{"url": "/api"}]})", "https://docs.example.com/swagger/index.html",
       "https://docs.example.com/api"},
      {R"({"servers": [{"url": "v2/"}]})", "http://localhost:8080/docs/", "http://localhost:8080/v2"},
      {R"({"servers": [{"url": "/api"}], "host": "h.example"})", "/home/me/openapi.yaml", "https://h.example"},
      {R"({"servers": [{"url": "/api"}]})", "file:///home/me/openapi.yaml", ""},
      {R"({"servers": [{"url": "  "}], "host": "h.example"})", "https://docs.example.com/", "https://h.example"},
      // Swagger 2.0: https when offered, else the first scheme, else https; then host and basePath.
      {R"({"host": "petstore.example.com", "basePath": "/v1", "schemes": ["http", "https"]})", "https://d.test/",
       "https://petstore.example.com/v1"},
      {R"({"host": "petstore.example.com:8080", "basePath": "/", "schemes": ["http"]})", "https://d.test/",
       "http://petstore.example.com:8080"},
      {R"({"host": "petstore.example.com"})", "https://d.test/", "https://petstore.example.com"},
      {R"({"info": {}})", "https://docs.example.com:8443/swagger/?x=1", "https://docs.example.com:8443"},
      {R"({"info": {}})", "not a url", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(apiBaseUrl(Json::parse(c.document), c.source), c.baseUrl) << c.document;
}

// Each case adds security schemes to a minimal document. It expects the collection auth, then the
// variables created after baseUrl, in order, with their secret flags.
TEST(AuthFromSecuritySchemes, FirstMatchingSchemeDecides) {
  struct Case {
    const char* document;
    RequestAuth auth;
    std::vector<std::pair<std::string, bool>> variables;  // after baseUrl: key, secret
  };
  // The expected auth values use placeholders that name the variables each case lists, e.g.
  // "{{token}}" for the "token" variable.
  RequestAuth bearer = authOfType("bearer");
  bearer.bearerToken = "{{token}}";
  RequestAuth headerKey = authOfType("apikey");
  headerKey.apiKeyName = "X-Api-Key";
  headerKey.apiKeyValue = "{{apiKey}}";
  headerKey.apiKeyIn = "header";
  // queryKey copies headerKey, so it keeps the apikey type and value placeholder and changes only
  // the name and location.
  RequestAuth queryKey = headerKey;
  queryKey.apiKeyName = "key";
  queryKey.apiKeyIn = "query";
  RequestAuth basic = authOfType("basic");
  basic.basicUsername = "{{username}}";
  basic.basicPassword = "{{password}}";
  // An oauth2 scheme is passed over and the next usable one decides; oauth2 alone gives "none". An
  // http scheme counts only as lowercase "bearer". Basic auth makes a non-secret username and a
  // secret password. An apiKey with no name is skipped. An apiKey in a cookie becomes a header
  // key.
  const std::vector<Case> cases = {
      {R"({"components": {"securitySchemes": {"oauth": {"type": "oauth2", "flows": {}}, "key": {"type": "apiKey", "name": "X-Api-Key", "in": "header"}}}})",
       headerKey,
       {{"apiKey", true}}},
      {R"({"components": {"securitySchemes": {"oauth": {"type": "oauth2", "flows": {}}}}})", authOfType("none"), {}},
      {R"({"components": {"securitySchemes": {"jwt": {"type": "http", "scheme": "bearer", "bearerFormat": "JWT"}}}})",
       bearer,
       {{"token", true}}},
      {R"({"components": {"securitySchemes": {"jwt": {"type": "http", "scheme": "Bearer"}}}})", authOfType("none"), {}},
      {R"({"components": {"securitySchemes": {"b": {"type": "http", "scheme": "basic"}}}})",
       basic,
       {{"username", false}, {"password", true}}},
      {R"({"securityDefinitions": {"b": {"type": "basic"}}})", basic, {{"username", false}, {"password", true}}},
      {R"({"securityDefinitions": {"nameless": {"type": "apiKey", "in": "header"}, "k": {"type": "apiKey", "name": "key", "in": "query"}}})",
       queryKey,
       {{"apiKey", true}}},
      {R"({"securityDefinitions": {"k": {"type": "apiKey", "name": "X-Api-Key", "in": "cookie"}}})",
       headerKey,
       {{"apiKey", true}}},
      // A scheme of the same name in components replaces the definition in its place.
      {R"({"securityDefinitions": {"a": {"type": "oauth2"}, "b": {"type": "basic"}}, "components": {"securitySchemes": {"a": {"type": "http", "scheme": "bearer"}}}})",
       bearer,
       {{"token", true}}},
      {R"({"securityDefinitions": {"a": {"type": "basic"}}, "components": {"securitySchemes": {"a": {"type": "oauth2"}}}})",
       authOfType("none"),
       {}},
  };
  for (const Case& c : cases) {
    // c.document + 1 skips the case's opening brace, so its members follow the fixed ones. For
    // example, {"a":1} becomes {"openapi": "3.0.0", "paths": {}, "a":1}.
    const std::string document = std::string(R"({"openapi": "3.0.0", "paths": {}, )") + (c.document + 1);
    const ImportResult result = convert(document);
    EXPECT_EQ(result.collection.auth, c.auth) << c.document;
    // baseUrl is the first variable and is not secret. The scheme's variables follow it, each
    // enabled with an empty value.
    ASSERT_EQ(result.collection.variables.size(), c.variables.size() + 1) << c.document;
    EXPECT_EQ(result.collection.variables[0].key, "baseUrl");
    EXPECT_FALSE(result.collection.variables[0].secret);
    for (std::size_t i = 0; i < c.variables.size(); ++i) {
      const Variable& variable = result.collection.variables[i + 1];
      EXPECT_EQ(variable.key, c.variables[i].first) << c.document;
      EXPECT_EQ(variable.secret, c.variables[i].second) << c.document;
      EXPECT_EQ(variable.value, "");
      EXPECT_TRUE(variable.enabled);
    }
  }
}

// One document covers method matching, parameter sources, naming, tags and ordering together.
TEST(ConvertOpenApiDocument, OperationsBecomeRequestsInTagFolders) {
  const ImportResult result = convert(R"({
    "openapi": "3.0.3",
    "info": {"title": "  Users API  ", "description": "All about users."},
    "servers": [{"url": "/api"}],
    "paths": {
      "/users/{id}": {
        "summary": "path-level summary",
        "parameters": [{"in": "query", "name": "pathLevel", "schema": {"type": "integer"}}],
        "Get": {
          "tags": [" Users ", "Other"],
          "summary": "  Get a user ",
          "parameters": [
            {"in": "path", "name": "id", "required": true, "schema": {"type": "string"}},
            {"in": "query", "name": "limit", "schema": {"type": "integer"}},
            {"in": "header", "name": "X-Trace", "example": "abc"},
            {"in": "cookie", "name": "session"},
            {"in": "query", "schema": {"type": "integer"}},
            {"$ref": "#/components/parameters/Page"}
          ]
        },
        "delete": {"operationId": " deleteUser ", "tags": ["Users"]},
        "trace": {"summary": "not one of the seven"},
        "x-internal": {"summary": "extension"},
        "patch": "not an operation"
      },
      "things/{thingId}/{id}": {
        "parameters": [{"in": "path", "name": "thingId"}],
        "put": {"parameters": [{"$ref": "#/components/parameters/Id"}], "tags": ["   "]}
      },
      "/plain": {"options": {"tags": ["Admin"]}, "head": {}}
    },
    "components": {
      "parameters": {
        "Page": {"in": "query", "name": "page", "schema": {"type": "integer"}},
        "Id": {"in": "path", "name": "id"}
      }
    }
  })");

  // The key "Get" counts despite its case. trace, the x- extension and the non-object patch yield
  // no request, leaving five.
  ASSERT_EQ(result.requests.size(), 5u);
  EXPECT_EQ(result.requestCount, 5);
  // Folders appear in order of first use: Users from the get, Default from the blank-tagged put,
  // Admin from options. Only the first tag counts, since "Other" makes no folder.
  EXPECT_EQ(result.folderCount, 3);
  ASSERT_EQ(result.folders.size(), 3u);
  EXPECT_EQ(result.folders[0].name, "Users");
  EXPECT_EQ(result.folders[1].name, "Default");
  EXPECT_EQ(result.folders[2].name, "Admin");

  const Request& get = result.requests[0];
  EXPECT_EQ(get.method, "GET");
  // The name is the trimmed operation summary; the path-level summary is not used.
  EXPECT_EQ(get.name, "Get a user");
  EXPECT_EQ(get.url, "{{baseUrl}}/users/{{id}}?limit=0");
  // Only limit appears, with "0" for an integer. The path-level, nameless and referenced query
  // parameters add nothing. Each list ends with one blank row.
  EXPECT_EQ(rows(get.queryParams), (std::vector<std::pair<std::string, std::string>>{{"limit", "0"}, {"", ""}}));
  // The header takes its example as value, and the cookie parameter adds no header row.
  EXPECT_EQ(rows(get.headers), (std::vector<std::pair<std::string, std::string>>{{"X-Trace", "abc"}, {"", ""}}));
  EXPECT_EQ(folderOf(result, get)->name, "Users");
  EXPECT_EQ(get.body.mode, "none");
  EXPECT_EQ(get.auth.type, "inherit");

  // With no summary, the trimmed operationId names the request.
  const Request& remove = result.requests[1];
  EXPECT_EQ(remove.method, "DELETE");
  EXPECT_EQ(remove.name, "deleteUser");
  EXPECT_EQ(remove.url, "{{baseUrl}}/users/{id}");  // the delete operation declares no path parameter
  EXPECT_EQ(folderOf(result, remove)->name, "Users");

  // Path parameters of the path item and those given by reference still make placeholders; a
  // missing leading slash is added; a blank tag means the default folder.
  const Request& put = result.requests[2];
  // With neither summary nor operationId, the name is the method plus the path exactly as written,
  // without the added slash.
  EXPECT_EQ(put.name, "PUT things/{thingId}/{id}");
  EXPECT_EQ(put.url, "{{baseUrl}}/things/{{thingId}}/{{id}}");
  EXPECT_EQ(rows(put.queryParams), (std::vector<std::pair<std::string, std::string>>{{"", ""}}));
  EXPECT_EQ(folderOf(result, put)->name, "Default");

  EXPECT_EQ(result.requests[3].method, "OPTIONS");
  EXPECT_EQ(result.requests[3].name, "OPTIONS /plain");
  EXPECT_EQ(result.requests[4].method, "HEAD");
  EXPECT_EQ(folderOf(result, result.requests[4])->name, "Default");

  // sortOrder is the position in the whole list, not within a folder. The put in Default has 2
  // because two Users requests come before it.
  for (std::size_t i = 0; i < result.requests.size(); ++i) {
    EXPECT_EQ(result.requests[i].sortOrder, static_cast<std::int64_t>(i));
    EXPECT_EQ(result.requests[i].collectionId, result.collection.id);
  }
  // Every folder is top level under the one collection.
  for (std::size_t i = 0; i < result.folders.size(); ++i) {
    EXPECT_EQ(result.folders[i].sortOrder, static_cast<std::int64_t>(i));
    EXPECT_EQ(result.folders[i].parentFolderId, std::nullopt);
    EXPECT_EQ(result.folders[i].collectionId, result.collection.id);
  }
  EXPECT_EQ(result.collection.name, "Users API");
  EXPECT_EQ(result.collection.description, "All about users.");
  // Relative "/api" is resolved against the default source's origin.
  EXPECT_EQ(result.collection.variables[0].value, "https://docs.example.com/api");
}

TEST(ConvertOpenApiDocument, QueryValuesAreEncodedInTheUrl) {
  const ImportResult result = convert(R"({"swagger": "2.0", "paths": {"/search": {"get": {"parameters": [
    {"in": "query", "name": "q", "type": "string", "default": "a b&c"},
    {"in": "query", "name": "tags", "type": "array", "items": {"type": "string"}, "default": ["x", "y"]},
    {"in": "body", "name": "ignored", "schema": {"type": "object"}},
    {"in": "formData", "name": "ignored too", "type": "string"}
  ]}}}})");
  ASSERT_EQ(result.requests.size(), 1u);
  // In the URL, values are form-encoded: space becomes "+" and "&" becomes %26. The array default
  // is joined with a comma, then encoded as %2C. The rows keep the plain text. The body and
  // formData parameters add nothing to the query.
  EXPECT_EQ(result.requests[0].url, "{{baseUrl}}/search?q=a+b%26c&tags=x%2Cy");
  EXPECT_EQ(rows(result.requests[0].queryParams),
            (std::vector<std::pair<std::string, std::string>>{{"q", "a b&c"}, {"tags", "x,y"}, {"", ""}}));
}

// Each case is a POST operation with the expected body mode and raw text. A nullptr raw means raw
// must be empty.
TEST(ConvertOpenApiDocument, BodiesComeFromTheJsonMediaType) {
  struct Case {
    const char* operation;
    const char* mode;
    const char* raw;  // nullptr: no raw text
  };
  // A schema yields a sample with format-aware strings and zero integers. application/vnd.api+json
  // is picked over xml and text/json, and "Text/JSON; charset=utf-8" is matched despite case and
  // parameters. An inline example beats named examples and schema. The first named example with a
  // value, resolved through $ref, beats a later plain one. With no usable example the schema
  // sample is used, and an empty JSON media type gives "{}". A referenced requestBody is resolved.
  // Form-only content, no content, or no requestBody give "none".
  const std::vector<Case> cases = {
      {R"({"requestBody": {"content": {"application/json": {"schema": {"type": "object", "properties": {
          "id": {"type": "string", "format": "uuid"}, "count": {"type": "integer"}}}}}}})",
       "raw", "{\n  \"id\": \"00000000-0000-0000-0000-000000000000\",\n  \"count\": 0\n}"},
      {R"({"requestBody": {"content": {"application/xml": {"example": "<a/>"}, "application/vnd.api+json": {"example": {"v": 1}}, "text/json": {"example": 2}}}})",
       "raw", "{\n  \"v\": 1\n}"},
      {R"({"requestBody": {"content": {"text/plain": {}, "Text/JSON; charset=utf-8": {"example": [1]}}}})", "raw",
       "[\n  1\n]"},
      {R"({"requestBody": {"content": {"application/json": {"example": "given", "examples": {"a": {"value": "named"}}, "schema": {"type": "integer"}}}}})",
       "raw", "\"given\""},
      {R"({"requestBody": {"content": {"application/json": {"examples": {"a": {"summary": "no value"}, "b": {"$ref": "#/components/examples/B"}, "c": {"value": 3}}, "schema": {"type": "integer"}}}}})",
       "raw", "{\n  \"from\": \"reference\"\n}"},
      {R"({"requestBody": {"content": {"application/json": {"examples": {"a": {"summary": "no value"}}, "schema": {"type": "boolean"}}}}})",
       "raw", "false"},
      {R"({"requestBody": {"content": {"application/json": {}}}})", "raw", "{}"},
      {R"({"requestBody": {"$ref": "#/components/requestBodies/Shared"}})", "raw", "{\n  \"shared\": true\n}"},
      {R"({"requestBody": {"content": {"application/x-www-form-urlencoded": {"schema": {"type": "object"}}}}})", "none",
       nullptr},
      {R"({"requestBody": {"description": "no content"}})", "none", nullptr},
      {R"({})", "none", nullptr},
  };
  for (const Case& c : cases) {
    // The shared components hold the example B and the request body Shared that the $ref cases
    // resolve.
    const ImportResult result = convert(std::string(R"({"openapi": "3.0.0", "paths": {"/x": {"post": )") + c.operation +
                                        R"(}}, "components": {"examples": {"B": {"value": {"from": "reference"}}},
        "requestBodies": {"Shared": {"content": {"application/json": {"example": {"shared": true}}}}}}})");
    ASSERT_EQ(result.requests.size(), 1u) << c.operation;
    const RequestBody& body = result.requests[0].body;
    EXPECT_EQ(body.mode, c.mode) << c.operation;
    // rawLanguage stays "json" even when the mode is "none".
    EXPECT_EQ(body.rawLanguage, "json");
    EXPECT_EQ(body.raw, c.raw ? OptString(c.raw) : std::nullopt) << c.operation;
  }
  // GET and HEAD carry no body whatever the document says.
  const ImportResult get = convert(R"({"openapi": "3.0.0", "paths": {"/x": {
      "get": {"requestBody": {"content": {"application/json": {"example": 1}}}},
      "head": {"requestBody": {"content": {"application/json": {"example": 1}}}}}}})");
  // Comparing with a default RequestBody checks every body field at once.
  for (const Request& request : get.requests) EXPECT_EQ(request.body, RequestBody{});
}

// Swagger 2.0 bodies come from the body parameter's schema when the consumed type is JSON. /form
// shows that an operation's consumes replaces the document's.
TEST(ConvertOpenApiDocument, SwaggerBodyParametersDescribeTheBody) {
  const ImportResult result = convert(R"({"swagger": "2.0", "consumes": ["application/json"], "paths": {
    "/pets": {"post": {"parameters": [{"in": "body", "name": "pet", "schema": {"$ref": "#/definitions/Pet"}}]}},
    "/form": {"post": {"consumes": ["application/x-www-form-urlencoded"], "parameters": [{"in": "body", "name": "b", "schema": {"type": "object"}}]}},
    "/nothing": {"post": {}}
  }, "definitions": {"Pet": {"properties": {"name": {"type": "string", "example": "doggie"}, "parent": {"$ref": "#/definitions/Pet"}}}}})");
  ASSERT_EQ(result.requests.size(), 3u);
  // The self-referencing parent stops as an empty object one level down instead of recursing.
  EXPECT_EQ(result.requests[0].body.raw, "{\n  \"name\": \"doggie\",\n  \"parent\": {}\n}");
  EXPECT_EQ(result.requests[1].body.mode, "none");
  EXPECT_EQ(result.requests[2].body.mode, "none");
}

// The document is built as Json with workspace and owner ids, to check the fields every record
// shares.
TEST(ConvertOpenApiDocument, CollectionEnvironmentAndSharedFields) {
  const std::string longDescription = std::string(1999, 'a') + "\xF0\x9F\x98\x80" + "tail";  // an emoji at unit 2000
  Json document = Json::parse(R"({"openapi": "3.1.0", "paths": {"/a": {"get": {"tags": ["T"]}}},
    "components": {"securitySchemes": {"k": {"type": "apiKey", "name": "key", "in": "query"}}}})");
  // Setting info after parsing keeps the long string out of the JSON text.
  document["info"] = {{"title", "Keyed"}, {"description", longDescription}};
  const ImportResult result =
      convertOpenApiDocument(document, "https://api.example.com/docs", OptString("ws-1"), OptString("user-1"));

  const Collection& collection = result.collection;
  // The cut falls before the emoji rather than through its bytes, so 1999 bytes remain and the
  // emoji and tail are both dropped.
  EXPECT_EQ(collection.description, std::string(1999, 'a'));
  EXPECT_EQ(collection.sortOrder, 0);
  EXPECT_FALSE(collection.favorite);
  EXPECT_EQ(collection.deletedAt, std::nullopt);
  // One environment is made, named after the title, active, and tied to the collection.
  ASSERT_EQ(result.environments.size(), 1u);
  const Environment& environment = result.environments[0];
  EXPECT_EQ(environment.name, "Keyed Environment");
  EXPECT_EQ(environment.collectionId, collection.id);
  EXPECT_TRUE(environment.isActive);
  ASSERT_EQ(environment.variables.size(), collection.variables.size());
  // Environment variables equal the collection's in everything but id, which must differ, so each
  // is its own record.
  for (std::size_t i = 0; i < environment.variables.size(); ++i) {
    Variable copy = environment.variables[i];
    EXPECT_NE(copy.id, collection.variables[i].id);
    copy.id = collection.variables[i].id;
    EXPECT_EQ(copy, collection.variables[i]);
  }

  // One instant, the workspace and owner everywhere, every id distinct.
  const std::string now = collection.createdAt;
  std::set<std::string> ids{collection.id, environment.id};
  EXPECT_EQ(collection.updatedAt, now);
  EXPECT_EQ(environment.createdAt, now);
  EXPECT_EQ(environment.updatedAt, now);
  EXPECT_EQ(collection.workspaceId, OptString("ws-1"));
  EXPECT_EQ(collection.ownerId, OptString("user-1"));
  EXPECT_EQ(collection.createdBy, OptString("user-1"));
  EXPECT_EQ(collection.updatedBy, OptString("user-1"));
  for (const Folder& folder : result.folders) {
    EXPECT_EQ(folder.createdAt, now);
    EXPECT_EQ(folder.updatedAt, now);
    EXPECT_EQ(folder.workspaceId, OptString("ws-1"));
    EXPECT_EQ(folder.ownerId, OptString("user-1"));
    EXPECT_EQ(folder.createdBy, OptString("user-1"));
    EXPECT_EQ(folder.updatedBy, OptString("user-1"));
    ids.insert(folder.id);
  }
  for (const Request& request : result.requests) {
    EXPECT_EQ(request.createdAt, now);
    EXPECT_EQ(request.updatedAt, now);
    EXPECT_EQ(request.workspaceId, OptString("ws-1"));
    EXPECT_EQ(request.ownerId, OptString("user-1"));
    EXPECT_EQ(request.createdBy, OptString("user-1"));
    EXPECT_EQ(request.updatedBy, OptString("user-1"));
    EXPECT_EQ(request.settings, RequestSettings{});
    EXPECT_EQ(request.scripts, RequestScripts{});
    ids.insert(request.id);
  }
  // Adding every id to a set shows they are distinct, since a duplicate would make the set smaller
  // than the count.
  EXPECT_EQ(ids.size(), 2 + result.folders.size() + result.requests.size());
}

// A blank title falls back to "Swagger API", and a non-string description to "Imported from" plus
// the source.
TEST(ConvertOpenApiDocument, NamesAndDescriptionsFallBack) {
  const ImportResult untitled =
      convert(R"({"openapi": "3.0.0", "info": {"title": " ", "description": 5}, "paths": {}})",
              "https://docs.example.com/swagger/");
  EXPECT_EQ(untitled.collection.name, "Swagger API");
  EXPECT_EQ(untitled.collection.description, "Imported from https://docs.example.com/swagger/");
  EXPECT_EQ(untitled.environments[0].name, "Swagger API Environment");
  EXPECT_TRUE(untitled.requests.empty());
  EXPECT_TRUE(untitled.folders.empty());

  // An empty-string description stays empty rather than falling back, unlike a non-string one.
  const ImportResult empty = convert(R"({"openapi": "3.0.0", "info": {"description": ""}, "paths": {}})");
  EXPECT_EQ(empty.collection.description, "");
}

// Values of the wrong JSON type anywhere still convert, taking the fallback names and one
// environment instead of failing.
TEST(ConvertOpenApiDocument, AcceptsValuesOfAnyShape) {
  for (const char* json : {"null", "[]", R"({"paths": []})", R"({"paths": {"/a": [], "/b": {"get": []}}})",
                           R"({"info": [], "servers": {}, "host": 5, "paths": {"/c": {"post": {"requestBody": []}}}})",
                           R"({"paths": {"/d": {"get": {"tags": [5], "parameters": {"in": "query"}}}}})"}) {
    const ImportResult result = convert(json);
    EXPECT_EQ(result.collection.name, "Swagger API") << json;
    EXPECT_EQ(result.environments.size(), 1u);
  }
}

// The message puts the title in curly quotes, uses the singular only for 1 (so 0 is plural), and
// ends with the source after a middle dot.
TEST(ImportSuccessMessage, CountsWithPlurals) {
  ImportResult result = convert(R"({"openapi": "3.0.0", "info": {"title": "Pets"}, "paths": {"/a": {"get": {}}}})");
  EXPECT_EQ(importSuccessMessage(result, "https://x.test/openapi.json"),
            "Imported \u201CPets\u201D from Swagger \u2014 1 request, 1 folder \u00B7 https://x.test/openapi.json");
  // The counts come from requestCount and folderCount, not from the lists, so changing only the
  // fields changes the message.
  result.requestCount = 12;
  result.folderCount = 0;
  EXPECT_EQ(importSuccessMessage(result, "file:///a.yaml"),
            "Imported \u201CPets\u201D from Swagger \u2014 12 requests, 0 folders \u00B7 file:///a.yaml");
}

}  // namespace
}  // namespace vexlo::interop::openapi
