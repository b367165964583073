// OpenAPI and Swagger documents as collections: one folder per tag, one request per operation.
#include "interop/openapi/openapi_import.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/records/ids.h"
#include "core/records/query_string.h"
#include "core/records/request_factory.h"
#include "core/text/ascii.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"
#include "core/url/url.h"
#include "interop/openapi/schema_example.h"

namespace vexlo::interop::openapi {

namespace {

using core::Json;
using namespace core::records;

// A pointer to the value stored under `key`, or null when `object` is not an object or lacks the
// key; the typed helpers below build on it so that a member of the wrong JSON type reads as
// absent.
const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Like member, but only a text value counts: {"in": 3} has no "in" text; objectMember and
// listMember do the same for objects and arrays.
const std::string* textMember(const Json& object, const char* key) {
  const Json* value = member(object, key);
  return value && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

const Json* objectMember(const Json& object, const char* key) {
  const Json* value = member(object, key);
  return value && value->is_object() ? value : nullptr;
}

const Json* listMember(const Json& object, const char* key) {
  const Json* value = member(object, key);
  return value && value->is_array() ? value : nullptr;
}

// Drops every trailing slash, not just one: "v1//" becomes "v1", and a text of slashes only
// becomes empty.
std::string withoutTrailingSlashes(std::string text) {
  while (!text.empty() && text.back() == '/') text.pop_back();
  return text;
}

// The entered address's origin, when it has one that a URL can be resolved against (a file path
// or a file: URL has none).
std::optional<std::string> originOf(std::string_view sourceUrl) {
  core::Result<core::url::Url> url = core::url::parse(core::text::trimJsWhiteSpace(sourceUrl));
  if (!url) return std::nullopt;
  std::string origin = url->origin();
  // Under the URL standard an opaque origin, such as a file: URL's, is written as "null"; it is
  // treated like no origin so nothing is resolved against it.
  if (origin == "null") return std::nullopt;
  return origin;
}

bool startsWithHttpScheme(std::string_view text) {
  const auto startsWith = [text](std::string_view prefix) {
    return text.size() >= prefix.size() && core::text::equalsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
  };
  return startsWith("http://") || startsWith("https://");
}

// Every variable gets a fresh id; its value keeps Variable's default unless the caller sets it.
Variable variable(std::string key, bool secret) {
  Variable v;
  v.id = newId();
  v.key = std::move(key);
  v.secret = secret;
  return v;
}

// Adds "s" for every count but one: plural(0, "folder") is "0 folders", plural(1, "request") is "1
// request".
std::string plural(int count, const char* word) {
  std::string text = std::to_string(count) + " " + word;
  if (count != 1) text += 's';
  return text;
}

// The path as the URL writes it: "{name}" of each of the operation's path parameters becomes the
// placeholder "{{name}}", in one pass so that a name listed twice is not wrapped twice.
std::string templatedPath(std::string_view path, const std::set<std::string, std::less<>>& names) {
  std::string out;
  out.reserve(path.size() + 8);
  std::size_t i = 0;
  while (i < path.size()) {
    // Only a brace pair whose inner text is a known name is rewritten: with names {owner},
    // "/repos/{owner}/{id}" becomes "/repos/{{owner}}/{id}", and a "{" with no closing brace is
    // copied as is.
    if (path[i] == '{') {
      const std::size_t close = path.find('}', i + 1);
      if (close != std::string_view::npos && names.contains(path.substr(i + 1, close - i - 1))) {
        out += "{{";
        out += path.substr(i + 1, close - i - 1);
        out += "}}";
        // Jumping past the closing brace keeps the inserted "}}" from being scanned again.
        i = close + 1;
        continue;
      }
    }
    out += path[i++];
  }
  return out;
}

// The names of the path parameters that apply to an operation: its own and those of its path item,
// references followed. Every "{name}" of a path must be one of them, and shared ones are commonly
// declared once on the path item or as a reference (GitHub's {owner} and {repo}).
std::set<std::string, std::less<>> pathParameterNames(const Json& pathItem, const Json& operation,
                                                      ExampleGenerator& references) {
  std::set<std::string, std::less<>> names;
  // The path item is read before the operation; the set keeps each name once whichever of them
  // declares it.
  for (const Json* owner : {&pathItem, &operation}) {
    const Json* parameters = listMember(*owner, "parameters");
    if (!parameters) continue;
    for (const Json& declared : *parameters) {
      // A parameter given as a reference is read through its target, so a shared definition still
      // contributes its name.
      const Json& parameter = references.dereference(declared);
      const std::string* in = textMember(parameter, "in");
      const std::string* name = textMember(parameter, "name");
      if (in && *in == "path" && name && !name->empty()) names.insert(*name);
    }
  }
  return names;
}

// The JSON media type of a request body: application/json, else an application/…+json type,
// else the first whose name mentions json (media type names compared without letter case).
const Json* jsonMediaType(const Json& content) {
  const Json* suffixed = nullptr;
  const Json* mentioning = nullptr;
  // One pass fills both fallbacks with their first match and returns at once on an exact
  // application/json. Example: "text/json" then "application/vnd.api+json" picks the second,
  // because a +json type outranks a mere mention; "application/json; charset=utf-8" is only a
  // mention.
  for (const auto& [name, media] : content.items()) {
    if (!media.is_object()) continue;
    const std::string lower = core::text::asciiLower(name);
    if (lower == "application/json") return &media;
    if (!suffixed && lower.starts_with("application/") && lower.ends_with("+json")) suffixed = &media;
    if (!mentioning && lower.find("json") != std::string::npos) mentioning = &media;
  }
  return suffixed ? suffixed : mentioning;
}

// Writes an example as the raw JSON body, with two-space indentation.
RequestBody jsonBody(const std::optional<Json>& example) {
  RequestBody body;
  body.mode = "raw";
  body.rawLanguage = "json";
  // The replace error handler writes invalid UTF-8 in text as replacement characters instead of
  // failing; if writing throws anyway the body falls back to "{}", as it does when there is no
  // example.
  try {
    body.raw = example ? example->dump(2, ' ', false, Json::error_handler_t::replace) : "{}";
  } catch (const std::exception&) {
    body.raw = "{}";
  }
  return body;
}

// True when any entry is text containing "json" in any letter case; entries of other JSON types
// are ignored.
bool mentionsJson(const Json& mediaTypes) {
  return std::any_of(mediaTypes.begin(), mediaTypes.end(), [](const Json& type) {
    return type.is_string() &&
           core::text::asciiLower(type.get_ref<const std::string&>()).find("json") != std::string::npos;
  });
}

// Swagger 2.0 has no requestBody: the schema of the operation's body parameter describes it, sent
// as JSON unless the operation (or the document) consumes only other media types.
std::optional<RequestBody> swaggerBody(const Json& document, const Json& operation, ExampleGenerator& examples) {
  const std::string* version = textMember(document, "swagger");
  if (!version || *version != "2.0") return std::nullopt;
  // The operation's own consumes list replaces the document's. An empty list, or one naming any
  // JSON type, allows a body; only a non-empty list with no JSON type, such as
  // ["multipart/form-data"], rules it out.
  const Json* consumes = listMember(operation, "consumes");
  if (!consumes) consumes = listMember(document, "consumes");
  if (consumes && !consumes->empty() && !mentionsJson(*consumes)) return std::nullopt;
  const Json* parameters = listMember(operation, "parameters");
  if (!parameters) return std::nullopt;
  // The first parameter with in "body" decides, after following its reference; without a schema it
  // still gives a "{}" body.
  for (const Json& declared : *parameters) {
    const Json& parameter = examples.dereference(declared);
    const std::string* in = textMember(parameter, "in");
    if (!in || *in != "body") continue;
    const Json* schema = member(parameter, "schema");
    return jsonBody(schema ? std::optional<Json>(examples.example(*schema)) : std::nullopt);
  }
  return std::nullopt;
}

// The body of a non-GET, non-HEAD operation: the JSON media type's example, else the value of the
// first of its examples that has one, else the example of its schema; written with two-space
// indentation. No JSON media type: no body.
RequestBody requestBody(const Json& document, const Json& operation, ExampleGenerator& examples) {
  const Json* declared = objectMember(operation, "requestBody");
  // Without requestBody only a Swagger 2.0 document can still give a body; otherwise the default
  // RequestBody is returned.
  if (!declared) return swaggerBody(document, operation, examples).value_or(RequestBody{});
  const Json* content = objectMember(examples.dereference(*declared), "content");
  if (!content) return {};
  const Json* media = jsonMediaType(*content);
  if (!media) return {};

  std::optional<Json> example;
  // A null example counts as none. Named examples are read in their object's order after following
  // references, and the first non-null value wins; both kinds are copied through the generator so
  // their size is charged to its budget.
  if (const Json* given = member(*media, "example"); given && !given->is_null()) {
    example = examples.copied(*given);
  } else if (const Json* named = objectMember(*media, "examples")) {
    for (const auto& [name, entry] : named->items()) {
      if (const Json* value = member(examples.dereference(entry), "value"); value && !value->is_null()) {
        example = examples.copied(*value);
        break;
      }
    }
  }
  // Only when neither gives a value is an example built from the schema; a media type without a
  // schema then gets the "{}" body.
  if (!example) {
    if (const Json* schema = member(*media, "schema")) example = examples.example(*schema);
  }
  return jsonBody(example);
}

}  // namespace

// The origin is computed up front because it serves both to resolve a relative server URL and as
// the last fallback.
std::string apiBaseUrl(const Json& document, std::string_view sourceUrl) {
  const std::optional<std::string> origin = originOf(sourceUrl);
  // Only the first server is considered: a url of "/v1" gives the entered address's origin
  // followed by "/v1"; a blank or unresolvable first URL falls through to host.
  if (const Json* servers = listMember(document, "servers"); servers && !servers->empty()) {
    if (const std::string* url = textMember(servers->front(), "url")) {
      const std::string_view trimmed = core::text::trimJsWhiteSpace(*url);
      if (!trimmed.empty()) {
        if (startsWithHttpScheme(trimmed)) return withoutTrailingSlashes(std::string(trimmed));
        if (origin) {
          if (core::Result<core::url::Url> resolved = core::url::parse(trimmed, *origin)) {
            return withoutTrailingSlashes(resolved->href());
          }
        }
      }
    }
  }
  // Swagger 2.0: https is kept whenever schemes lists it, otherwise the first listed scheme is
  // used, so ["http", "https"] gives https and ["http"] gives http; no schemes means https.
  // basePath is appended as written.
  if (const std::string* host = textMember(document, "host"); host && !host->empty()) {
    std::string scheme = "https";
    if (const Json* schemes = listMember(document, "schemes"); schemes && !schemes->empty()) {
      const bool offersHttps = std::any_of(schemes->begin(), schemes->end(), [](const Json& s) {
        return s.is_string() && s.get_ref<const std::string&>() == "https";
      });
      if (!offersHttps && schemes->front().is_string()) scheme = schemes->front().get<std::string>();
    }
    std::string base = scheme + "://" + *host;
    if (const std::string* basePath = textMember(document, "basePath")) base += *basePath;
    return withoutTrailingSlashes(std::move(base));
  }
  // With neither a usable server nor host, the entered address's origin is the base, and a file
  // path gives "".
  return origin.value_or(std::string());
}

RequestAuth authFromSecuritySchemes(const Json& document) {
  // Both kinds of definitions are merged into one object so a single loop can pick a scheme; a
  // name defined in both keeps the OpenAPI 3 definition, assigned last.
  Json schemes = Json::object();
  if (const Json* definitions = objectMember(document, "securityDefinitions")) {
    for (const auto& [name, scheme] : definitions->items()) schemes[name] = scheme;
  }
  if (const Json* components = objectMember(document, "components")) {
    if (const Json* securitySchemes = objectMember(*components, "securitySchemes")) {
      for (const auto& [name, scheme] : securitySchemes->items()) schemes[name] = scheme;
    }
  }
  // The first usable scheme in the merged object's order decides; schemes without a text type,
  // OAuth 2 ones and API keys without a name are passed over. The placeholders match the variables
  // convertOpenApiDocument adds for each auth type.
  for (const auto& [name, scheme] : schemes.items()) {
    const std::string* type = textMember(scheme, "type");
    if (!type) continue;
    const std::string* httpScheme = textMember(scheme, "scheme");
    if (*type == "http" && httpScheme && *httpScheme == "bearer") {
      RequestAuth auth = authOfType("bearer");
      auth.bearerToken = "{{token}}";
      return auth;
    }
    const std::string* keyName = textMember(scheme, "name");
    if (*type == "apiKey" && keyName && !keyName->empty()) {
      const std::string* in = textMember(scheme, "in");
      RequestAuth auth = authOfType("apikey");
      auth.apiKeyName = *keyName;
      auth.apiKeyValue = "{{apiKey}}";
      // Any location other than "query", including "cookie" or none, is sent as a header.
      auth.apiKeyIn = in && *in == "query" ? "query" : "header";
      return auth;
    }
    // Swagger 2.0 writes basic as type "basic", OpenAPI 3 as type "http" with scheme "basic"; both
    // map to the same form.
    if (*type == "basic" || (*type == "http" && httpScheme && *httpScheme == "basic")) {
      RequestAuth auth = authOfType("basic");
      auth.basicUsername = "{{username}}";
      auth.basicPassword = "{{password}}";
      return auth;
    }
  }
  return authOfType("none");
}

ImportResult convertOpenApiDocument(const Json& document, std::string_view sourceUrl, const OptString& workspaceId,
                                    const OptString& ownerId) {
  // One timestamp for all records and one generator for the whole document, so the example budget
  // is shared by every request body and parameter of this import.
  const std::string now = nowIso();
  ImportResult result;
  ExampleGenerator examples(document);

  Collection& collection = result.collection;
  collection.id = newId();
  collection.workspaceId = workspaceId;
  collection.ownerId = ownerId;
  collection.createdBy = collection.updatedBy = ownerId;
  collection.createdAt = collection.updatedAt = now;
  collection.sortOrder = 0;
  collection.favorite = false;
  const Json* info = objectMember(document, "info");
  const std::string* title = info ? textMember(*info, "title") : nullptr;
  const std::string_view trimmedTitle = title ? core::text::trimJsWhiteSpace(*title) : std::string_view();
  // A missing or blank title falls back to kDefaultCollectionName; a present description, even an
  // empty one, is kept and cut to kMaxDescriptionUnits UTF-16 code units, and only its absence
  // gives "Imported from …".
  collection.name = trimmedTitle.empty() ? kDefaultCollectionName : std::string(trimmedTitle);
  if (const std::string* description = info ? textMember(*info, "description") : nullptr) {
    collection.description = std::string(core::text::utf16Prefix(*description, kMaxDescriptionUnits));
  } else {
    collection.description = "Imported from " + std::string(sourceUrl);
  }
  collection.auth = authFromSecuritySchemes(document);
  // baseUrl is always the first variable; the auth variables follow, with the token, key and
  // password marked secret.
  Variable baseUrl = variable("baseUrl", false);
  baseUrl.value = apiBaseUrl(document, sourceUrl);
  collection.variables.push_back(std::move(baseUrl));
  if (collection.auth.type == "bearer") {
    collection.variables.push_back(variable("token", true));
  } else if (collection.auth.type == "apikey") {
    collection.variables.push_back(variable("apiKey", true));
  } else if (collection.auth.type == "basic") {
    collection.variables.push_back(variable("username", false));
    collection.variables.push_back(variable("password", true));
  }

  std::map<std::string, std::string, std::less<>> folderIds;  // folder name → id
  // Folders are made on first use: the first folder name seen gets sortOrder 0, the next 1, and so
  // on. The returned reference points into the std::map, whose entries stay put as others are
  // added.
  const auto folderFor = [&](const std::string& name) -> const std::string& {
    if (const auto found = folderIds.find(name); found != folderIds.end()) return found->second;
    Folder folder;
    folder.id = newId();
    folder.workspaceId = workspaceId;
    folder.ownerId = ownerId;
    folder.collectionId = collection.id;
    folder.name = name;
    folder.sortOrder = static_cast<std::int64_t>(result.folders.size());
    folder.createdBy = folder.updatedBy = ownerId;
    folder.createdAt = folder.updatedAt = now;
    result.folders.push_back(folder);
    return folderIds.emplace(name, folder.id).first->second;
  };

  // An empty object stands in for a missing or non-object paths member, so the loop runs zero
  // times instead of branching.
  static const Json kNoPaths = Json::object();
  const Json* paths = objectMember(document, "paths");
  std::int64_t sortOrder = 0;
  for (const auto& [path, pathItem] : (paths ? *paths : kNoPaths).items()) {
    if (!pathItem.is_object()) continue;
    for (const auto& [memberName, operation] : pathItem.items()) {
      // A member is kept only when its value is an object and its uppercased name is listed by
      // httpMethods(), so "get" is read as GET.
      const std::string method = core::text::asciiUpper(memberName);
      const auto& methods = httpMethods();
      if (!operation.is_object() || std::find(methods.begin(), methods.end(), method) == methods.end()) continue;

      std::string folderName = kDefaultFolderName;
      // Only the first tag decides the folder, trimmed; a missing, non-text or blank first tag
      // puts the request in kDefaultFolderName.
      if (const Json* tags = listMember(operation, "tags"); tags && !tags->empty() && tags->front().is_string()) {
        const std::string_view tag = core::text::trimJsWhiteSpace(tags->front().get_ref<const std::string&>());
        if (!tag.empty()) folderName = tag;
      }

      // Rows come from the operation's own parameters as written; parameters given as references
      // and those of the path item are not turned into rows.
      std::vector<KeyValueRow> queryRows;
      std::vector<KeyValueRow> headerRows;
      if (const Json* parameters = listMember(operation, "parameters")) {
        for (const Json& parameter : *parameters) {
          const std::string* in = textMember(parameter, "in");
          const std::string* name = textMember(parameter, "name");
          // A row needs text in and name, a non-empty name, and in of query or header; path and
          // cookie parameters give no row.
          if (!in || !name || name->empty() || (*in != "query" && *in != "header")) continue;
          KeyValueRow row;
          row.id = newId();
          row.key = *name;
          row.value = parameterExample(parameter, examples);
          (*in == "query" ? queryRows : headerRows).push_back(std::move(row));
        }
      }
      // Each list ends with one emptyRow(), even when the operation declares no rows.
      queryRows.push_back(emptyRow());
      headerRows.push_back(emptyRow());

      std::string url = "{{baseUrl}}";
      // A path written without a leading slash still gets one: "pets" becomes "{{baseUrl}}/pets".
      if (!path.starts_with('/')) url += '/';
      url += templatedPath(path, pathParameterNames(pathItem, operation, examples));

      Request request = newRequestRecord();
      request.workspaceId = workspaceId;
      request.ownerId = ownerId;
      request.collectionId = collection.id;
      request.folderId = folderFor(folderName);
      // Name order: trimmed summary, else trimmed operationId, else method and raw path, e.g. "GET
      // /pets/{id}".
      if (const std::string* summary = textMember(operation, "summary"); summary && !core::text::isJsBlank(*summary)) {
        request.name = core::text::trimJsWhiteSpace(*summary);
      } else if (const std::string* operationId = textMember(operation, "operationId");
                 operationId && !core::text::isJsBlank(*operationId)) {
        request.name = core::text::trimJsWhiteSpace(*operationId);
      } else {
        request.name = method + " " + path;
      }
      request.method = method;
      request.url = applyQueryRows(url, queryRows);
      request.queryParams = std::move(queryRows);
      request.headers = std::move(headerRows);
      // GET and HEAD keep the body newRequestRecord gives; every other method gets one from the
      // document.
      if (method != "GET" && method != "HEAD") request.body = requestBody(document, operation, examples);
      request.auth = authOfType("inherit");
      // sortOrder counts across all folders in document order, not per folder.
      request.sortOrder = sortOrder++;
      request.createdBy = request.updatedBy = ownerId;
      request.createdAt = request.updatedAt = now;
      result.requests.push_back(std::move(request));
    }
  }

  Environment environment;
  environment.id = newId();
  environment.collectionId = collection.id;
  environment.name = collection.name + " Environment";
  // The environment repeats every collection variable, baseUrl's value included, under new ids.
  for (const Variable& original : collection.variables) {
    Variable copy = original;
    copy.id = newId();
    environment.variables.push_back(std::move(copy));
  }
  environment.isActive = true;
  environment.createdAt = environment.updatedAt = now;
  result.environments.push_back(std::move(environment));

  result.requestCount = static_cast<int>(result.requests.size());
  result.folderCount = static_cast<int>(result.folders.size());
  return result;
}

// Uses curly quotes, an em dash and a middle dot: "Imported “Pets” from Swagger — 3 requests, 1
// folder · <location>".
std::string importSuccessMessage(const ImportResult& result, std::string_view location) {
  return "Imported \u201C" + result.collection.name + "\u201D from Swagger \u2014 " +
         plural(result.requestCount, "request") + ", " + plural(result.folderCount, "folder") + " \u00B7 " +
         std::string(location);
}

}  // namespace vexlo::interop::openapi
