// Postman Collection v2.1 files and Postman environment exports converted to records (pure: nothing is stored).
#include "interop/postman/postman_import.h"

#include <QString>

#include <map>
#include <optional>

#include "core/environments/bulk_paste.h"
#include "core/records/ids.h"
#include "core/records/query_string.h"
#include "core/records/record_json.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace vexlo::interop::postman {
namespace {

using core::Json;
using records::OptString;

// Returns null both when `object` is not an object and when `key` is absent; otherwise the pointer
// points into `object` and stays valid only while that value is alive and unchanged.
const Json* member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// A member that is present but not an array counts as absent, so callers can loop over the result
// without checking its type again.
const Json* listMember(const Json& object, std::string_view key) {
  const Json* list = member(object, key);
  return list && list->is_array() ? list : nullptr;
}

// A field as text: missing or null is empty, text is itself, anything else its JSON text form.
std::string textOf(const Json* value) {
  if (!value || value->is_null()) return {};
  if (value->is_string()) return value->get<std::string>();
  return records::dumpJson(*value);
}

std::string textMember(const Json& object, std::string_view key) { return textOf(member(object, key)); }

// Only a real JSON boolean counts: the text "true" is neither true nor false here.
bool isTrue(const Json* value) { return value && value->is_boolean() && value->get<bool>(); }
bool isFalse(const Json* value) { return value && value->is_boolean() && !value->get<bool>(); }

// So an entry is enabled when `disabled` is missing, null, false or not a boolean; only
// `"disabled": true` turns it off.
bool enabledUnlessDisabled(const Json& entry) { return !isTrue(member(entry, "disabled")); }

// Lower-cases through QString, so letters outside ASCII fold as well.
std::string lowerCased(const std::string& text) { return QString::fromStdString(text).toLower().toStdString(); }

// For example, 1 and "request" give "1 request", while 0 or 2 give "0 requests" and "2 requests".
std::string plural(long long count, std::string_view noun) {
  std::string out = std::to_string(count) + " " + std::string(noun);
  if (count != 1) out += "s";
  return out;
}

// ---- request parts ----

std::vector<records::KeyValueRow> keyValueRows(const Json* list) {
  // Each kept entry gets a fresh id. Entries that are not objects are skipped, and missing keys or
  // values become empty text.
  std::vector<records::KeyValueRow> rows;
  if (!list || !list->is_array()) return rows;
  rows.reserve(list->size());
  for (const Json& entry : *list) {
    if (!entry.is_object()) continue;
    rows.push_back(
        {records::newId(), textMember(entry, "key"), textMember(entry, "value"), enabledUnlessDisabled(entry)});
  }
  return rows;
}

// One piece of a URL's `host` or `path` list: text, a number, or an object that carries a `value`.
std::string urlPart(const Json& part) {
  // A nested list yields empty text, but its separator is still written: host ["api", [], "com"]
  // joins to "api..com".
  if (part.is_object()) return textMember(part, "value");
  if (part.is_array()) return {};
  return textOf(&part);
}

// For example, host ["api", "example", "com"] with "." gives "api.example.com". A host or path
// written as plain text is kept as it is, and an empty list gives "".
std::string joinedParts(const Json* parts, std::string_view separator) {
  if (!parts) return {};
  if (!parts->is_array()) return textOf(parts);
  std::string out;
  bool first = true;
  for (const Json& part : *parts) {
    if (!first) out += separator;
    out += urlPart(part);
    first = false;
  }
  return out;
}

struct UrlAndQuery {
  std::string url;
  std::vector<records::KeyValueRow> queryParams;
};

UrlAndQuery convertUrl(const Json* url) {
  UrlAndQuery out;
  if (!url || !url->is_object()) {
    out.url = textOf(url);
    out.queryParams = records::rowsFromUrl(out.url, {});
    return out;
  }
  const Json* raw = member(*url, "raw");
  // An empty `raw` counts as absent, so the URL is rebuilt from its parts rather than left empty.
  const bool hasRaw = raw && raw->is_string() && !raw->get_ref<const std::string&>().empty();
  if (hasRaw) {
    out.url = raw->get<std::string>();
  } else {
    const std::string protocol = textMember(*url, "protocol");
    if (!protocol.empty()) out.url = protocol + "://";
    out.url += joinedParts(member(*url, "host"), ".");
    const std::string path = joinedParts(member(*url, "path"), "/");
    // A path given as text usually starts with its own "/".
    if (!path.empty()) out.url += path.starts_with('/') ? path : "/" + path;
  }
  if (const Json* query = listMember(*url, "query")) {
    out.queryParams = keyValueRows(query);
    // A URL put together from its parts carries no query: write the rows into it so that the URL
    // and the rows agree, as they must once the URL is edited.
    if (!hasRaw) out.url = records::applyQueryRows(out.url, out.queryParams);
  } else {
    // Without a `query` list, the rows come from the URL text so that the two agree.
    out.queryParams = records::rowsFromUrl(out.url, {});
  }
  return out;
}

// Matching ignores case, so "patch" gives "PATCH". A method that is not text, or is not in the
// known list, falls back to the default method.
std::string convertMethod(const Json* method) {
  if (method && method->is_string()) {
    const std::string upper = core::text::asciiUpper(method->get_ref<const std::string&>());
    for (const std::string& known : records::httpMethods())
      if (upper == known) return upper;
  }
  return std::string(records::DEFAULT_METHOD);
}

// Cuts at the last "/" or "\", so "C:\files\a.png" gives "a.png". A path without a separator is
// returned whole, and one that ends in a separator gives "".
std::string fileNameOf(const std::string& path) {
  const auto cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

records::RequestBody convertBody(const Json* body) {
  records::RequestBody out;  // mode "none", raw language "json"
  // A missing body, or one whose `mode` is missing or not text, keeps the defaults.
  const Json* modeValue = body ? member(*body, "mode") : nullptr;
  if (!modeValue || !modeValue->is_string()) return out;
  const std::string mode = modeValue->get<std::string>();
  if (mode == "none") return out;
  if (mode == "raw") {
    out.mode = "raw";
    out.raw = textMember(*body, "raw");
    const Json* options = member(*body, "options");
    const Json* rawOptions = options ? member(*options, "raw") : nullptr;
    const std::string language = rawOptions ? textMember(*rawOptions, "language") : std::string();
    // Any other language, or none at all, keeps the default "json".
    if (language == "xml")
      out.rawLanguage = "xml";
    else if (language == "text" || language == "plain")
      out.rawLanguage = "text";
    return out;
  }
  // URL-encoded fields are stored as form-data rows of type "text" with no file, and their ids
  // come from keyValueRows.
  if (mode == "urlencoded") {
    out.mode = "form-data";
    std::vector<records::FormDataRow> rows;
    for (const records::KeyValueRow& row : keyValueRows(member(*body, "urlencoded")))
      rows.push_back({row.id, row.key, row.value, row.enabled, "text", std::nullopt, std::nullopt});
    out.formData = std::move(rows);
    return out;
  }
  if (mode == "formdata") {
    out.mode = "form-data";
    std::vector<records::FormDataRow> rows;
    if (const Json* list = listMember(*body, "formdata")) {
      for (const Json& entry : *list) {
        if (!entry.is_object()) continue;
        records::FormDataRow row;
        row.id = records::newId();
        row.key = textMember(entry, "key");
        row.value = textMember(entry, "value");
        row.enabled = enabledUnlessDisabled(entry);
        // Any `type` other than "file" is treated as text.
        row.type = textMember(entry, "type") == "file" ? "file" : "text";
        // A `src` that is not text is ignored, and the row then has no file path or file name.
        if (const Json* src = member(entry, "src"); src && src->is_string()) {
          row.filePath = src->get<std::string>();
          row.fileName = fileNameOf(*row.filePath);
        }
        rows.push_back(std::move(row));
      }
    }
    out.formData = std::move(rows);
    return out;
  }
  // A mode Vexlo has no editor for ("graphql", "file", …): kept with its raw text; it sends
  // nothing and opens as "none".
  out.mode = mode;
  out.raw = textMember(*body, "raw");
  return out;
}

// The value of the entry named `key` in one of the auth type's lists of key/value entries.
std::string authEntry(const Json& auth, std::string_view list, std::string_view key) {
  // The first entry whose key matches wins. A missing list or key gives "".
  if (const Json* entries = listMember(auth, list)) {
    for (const Json& entry : *entries)
      if (entry.is_object() && textMember(entry, "key") == key) return textMember(entry, "value");
  }
  return {};
}

// A missing auth, a type that is not text, or a type not handled below takes the `fallback` type.
// "noauth" instead sets "none" explicitly, which overrides any inheritance that the fallback
// stands for.
records::RequestAuth convertAuth(const Json* auth, std::string_view fallback) {
  const Json* typeValue = auth ? member(*auth, "type") : nullptr;
  if (!typeValue || !typeValue->is_string()) return records::authOfType(fallback);
  const std::string type = typeValue->get<std::string>();
  records::RequestAuth out;
  if (type == "noauth") {
    out.type = "none";
  } else if (type == "bearer") {
    out.type = "bearer";
    out.bearerToken = authEntry(*auth, "bearer", "token");
  } else if (type == "basic") {
    out.type = "basic";
    out.basicUsername = authEntry(*auth, "basic", "username");
    out.basicPassword = authEntry(*auth, "basic", "password");
  } else if (type == "apikey") {
    out.type = "apikey";
    out.apiKeyName = authEntry(*auth, "apikey", "key");
    out.apiKeyValue = authEntry(*auth, "apikey", "value");
    // Any `in` other than "query" sends the key as a header.
    out.apiKeyIn = authEntry(*auth, "apikey", "in") == "query" ? "query" : "header";
  } else {
    return records::authOfType(fallback);
  }
  return out;
}

// An `exec` list is joined with newlines, and lines that are not text are written as their JSON
// text. An `exec` that is plain text is used as it stands.
std::string scriptText(const Json& event) {
  const Json* script = member(event, "script");
  const Json* exec = script ? member(*script, "exec") : nullptr;
  if (!exec) return {};
  if (!exec->is_array()) return textOf(exec);
  std::string out;
  bool first = true;
  for (const Json& line : *exec) {
    if (!first) out.push_back('\n');
    out += textOf(&line);
    first = false;
  }
  return out;
}

// Only "prerequest" and "test" events are kept. A later event of the same kind replaces an earlier
// one, but a blank script is skipped so that it cannot wipe out one seen before it.
records::RequestScripts convertScripts(const Json* events) {
  records::RequestScripts out;
  if (!events || !events->is_array()) return out;
  for (const Json& event : *events) {
    if (!event.is_object()) continue;
    const std::string listen = textMember(event, "listen");
    if (listen != "prerequest" && listen != "test") continue;
    std::string script = scriptText(event);
    if (core::text::isJsBlank(script)) continue;
    (listen == "prerequest" ? out.preRequest : out.postResponse) = std::move(script);
  }
  return out;
}

// ---- placeholders and the collection's environment ----

bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

// Appends the names of the "{{ name }}" placeholders in `text` (a name: a letter or "_", then
// letters, digits, "_", "." or "-"; white space allowed inside the braces).
void collectPlaceholders(std::string_view text, std::vector<std::string>& names) {
  // For example, "{{ base_url }}/x" yields "base_url". With "{{{{name}}" the search restarts one
  // character later each time until it reaches "{{name}}" at offset 2.
  std::size_t at = text.find("{{");
  while (at != std::string_view::npos) {
    std::size_t i = at + 2;
    while (i < text.size() && isAsciiSpace(text[i])) ++i;
    const std::size_t nameStart = i;
    if (i < text.size() && isNameStart(text[i])) {
      while (i < text.size() && isNameChar(text[i])) ++i;
      const std::size_t nameEnd = i;
      while (i < text.size() && isAsciiSpace(text[i])) ++i;
      if (text.substr(i, 2) == "}}") {
        names.emplace_back(text.substr(nameStart, nameEnd - nameStart));
        // After a match, the search continues past the closing braces.
        at = text.find("{{", i + 2);
        continue;
      }
    }
    // When there is no name or no closing "}}", the search moves on by one character so that an
    // overlapping "{{" is still found.
    at = text.find("{{", at + 1);
  }
}

// Appends names in scan order and keeps duplicates; VariableMap removes them later. Only the URL,
// body text, auth fields and the key/value rows are scanned; scripts are not.
void collectFromRequest(const records::Request& request, std::vector<std::string>& names) {
  const auto scan = [&](const OptString& text) {
    if (text) collectPlaceholders(*text, names);
  };
  collectPlaceholders(request.url, names);
  scan(request.body.raw);
  scan(request.auth.bearerToken);
  scan(request.auth.basicUsername);
  scan(request.auth.basicPassword);
  scan(request.auth.apiKeyName);
  scan(request.auth.apiKeyValue);
  for (const auto& row : request.headers) {
    collectPlaceholders(row.key, names);
    collectPlaceholders(row.value, names);
  }
  for (const auto& row : request.queryParams) {
    collectPlaceholders(row.key, names);
    collectPlaceholders(row.value, names);
  }
  if (request.body.urlencoded) {
    for (const auto& row : *request.body.urlencoded) {
      collectPlaceholders(row.key, names);
      collectPlaceholders(row.value, names);
    }
  }
  if (request.body.formData) {
    for (const auto& row : *request.body.formData) {
      collectPlaceholders(row.key, names);
      collectPlaceholders(row.value, names);
    }
  }
}

// Variables keyed by their lower-cased name, in the order first made; a later key that differs
// only in letter case replaces the earlier variable in its place.
class VariableMap {
 public:
  // For example, putting "Token" and then "TOKEN" leaves one variable, in the place of "Token",
  // whose key is now "TOKEN".
  void put(records::Variable variable) {
    const std::string folded = lowerCased(variable.key);
    const auto [it, inserted] = index_.try_emplace(folded, variables_.size());
    if (inserted)
      variables_.push_back(std::move(variable));
    else
      variables_[it->second] = std::move(variable);
  }
  // The lookup ignores letter case, in the same way put does.
  bool contains(const std::string& key) const { return index_.contains(lowerCased(key)); }
  // Moves the variables out, so call it once, after the last put.
  std::vector<records::Variable> take() { return std::move(variables_); }

 private:
  std::map<std::string, std::size_t> index_;
  std::vector<records::Variable> variables_;
};

// Collection variables come first, skipping blank keys. Then each placeholder name used by a
// request and not yet defined is added with an empty value, enabled. For example, a collection
// variable "baseUrl" and requests using {{baseUrl}} and {{apiKey}} give two variables.
records::Environment collectionEnvironment(const ImportResult& result, const std::string& now) {
  VariableMap map;
  for (const records::Variable& variable : result.collection.variables) {
    if (core::text::isJsBlank(variable.key)) continue;
    map.put({records::newId(), variable.key, variable.value,
             variable.secret || core::environments::isSecretName(variable.key), variable.enabled});
  }
  std::vector<std::string> used;
  for (const records::Request& request : result.requests) collectFromRequest(request, used);
  for (const std::string& name : used) {
    // A name that is already defined keeps its collection value; the comparison ignores letter
    // case.
    if (map.contains(name)) continue;
    map.put({records::newId(), name, "", core::environments::isSecretName(name), true});
  }
  records::Environment environment;
  environment.id = records::newId();
  environment.collectionId = result.collection.id;
  environment.name = result.collection.name + " Environment";
  environment.variables = map.take();
  environment.isActive = true;
  environment.createdAt = now;
  environment.updatedAt = now;
  return environment;
}

// A variable is secret only when its `type` is "secret"; the environment built later also checks
// the name.
std::vector<records::Variable> collectionVariables(const Json* list) {
  std::vector<records::Variable> out;
  if (!list || !list->is_array()) return out;
  for (const Json& entry : *list) {
    if (!entry.is_object()) continue;
    out.push_back({records::newId(), textMember(entry, "key"), textMember(entry, "value"),
                   textMember(entry, "type") == "secret", enabledUnlessDisabled(entry)});
  }
  return out;
}

}  // namespace

// An environment export needs a `values` list, a text `name` and no `item`. A file that has `item`
// as well as those is read as a collection.
FileKind recogniseFile(const Json& file) {
  if (!file.is_object()) return FileKind::Unrecognised;
  const Json* values = member(file, "values");
  const Json* name = member(file, "name");
  if (values && values->is_array() && name && name->is_string() && !member(file, "item")) return FileKind::Environment;
  if (listMember(file, "item")) return FileKind::Collection;
  return FileKind::Unrecognised;
}

// Every record gets a fresh id, and all of them share one timestamp taken at the start.
ImportResult convertPostmanCollection(const Json& file, const OptString& workspaceId, const OptString& ownerId) {
  const std::string now = records::nowIso();
  ImportResult result;

  records::Collection& collection = result.collection;
  collection.id = records::newId();
  collection.workspaceId = workspaceId;
  collection.ownerId = ownerId;
  const Json* info = member(file, "info");
  collection.name = info ? textMember(*info, "name") : std::string();
  if (collection.name.empty()) collection.name = "Imported collection";
  const Json* description = info ? member(*info, "description") : nullptr;
  collection.description = description && description->is_string() ? description->get<std::string>() : std::string();
  collection.auth = convertAuth(member(file, "auth"), records::DEFAULT_COLLECTION_AUTH);
  collection.variables = collectionVariables(member(file, "variable"));
  collection.sortOrder = 0;
  collection.favorite = false;
  collection.createdBy = ownerId;
  collection.updatedBy = ownerId;
  collection.createdAt = now;
  collection.updatedAt = now;

  // Depth-first walk with an explicit stack: a hostile file may nest folders far deeper than the
  // call stack would allow.
  struct Level {
    const Json* items;
    std::size_t next;
    OptString parentFolderId;
    int depth;
  };
  std::vector<Level> stack;
  // Each stack level remembers its list, the next index to read, the folder its items go into and
  // its folder depth.
  if (const Json* top = listMember(file, "item")) stack.push_back({top, 0, std::nullopt, 0});
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next >= level.items->size()) {
      stack.pop_back();
      continue;
    }
    // The index counts items that are skipped, so sortOrder values can have gaps.
    const std::size_t position = level.next++;
    const Json& item = (*level.items)[position];
    if (!item.is_object()) continue;
    // Copied now because the push below can reallocate the stack and leave `level` dangling.
    const OptString parent = level.parentFolderId;
    const int depth = level.depth;

    // Any item with an `item` member is a folder, even when that member is not a list. In that
    // case the folder is created but stays empty.
    if (const Json* children = member(item, "item")) {
      OptString childParent = parent;
      int childDepth = depth;
      // At MAX_FOLDER_DEPTH no folder is made, and the children keep this level's parent and
      // depth.
      if (depth < records::MAX_FOLDER_DEPTH) {
        records::Folder folder;
        folder.id = records::newId();
        folder.workspaceId = workspaceId;
        folder.ownerId = ownerId;
        folder.collectionId = collection.id;
        folder.parentFolderId = parent;
        folder.name = textMember(item, "name");
        if (folder.name.empty()) folder.name = "Folder";
        folder.sortOrder = static_cast<std::int64_t>(position);
        folder.createdBy = ownerId;
        folder.updatedBy = ownerId;
        folder.createdAt = now;
        folder.updatedAt = now;
        childParent = folder.id;
        childDepth = depth + 1;
        result.folders.push_back(std::move(folder));
      }
      // Beyond the deepest level the folder itself is dropped and its content joins the current one.
      if (children->is_array()) stack.push_back({children, 0, childParent, childDepth});
      continue;
    }

    const Json* requestValue = member(item, "request");
    // Items that are neither folders nor requests are skipped.
    if (!requestValue) continue;
    const Json& source = *requestValue;
    records::Request request;
    request.id = records::newId();
    request.workspaceId = workspaceId;
    request.ownerId = ownerId;
    request.collectionId = collection.id;
    request.folderId = parent;
    // A request given as text is the URL of a GET.
    UrlAndQuery url = convertUrl(source.is_object() ? member(source, "url") : &source);
    request.url = std::move(url.url);
    request.queryParams = std::move(url.queryParams);
    request.name = textMember(item, "name");
    // A request with no name is named by its URL, or "Request" when the URL is empty too.
    if (request.name.empty()) request.name = request.url.empty() ? "Request" : request.url;
    request.method = convertMethod(member(source, "method"));
    request.headers = keyValueRows(listMember(source, "header"));
    request.body = convertBody(member(source, "body"));
    request.auth = convertAuth(member(source, "auth"), records::DEFAULT_REQUEST_AUTH);
    request.scripts = convertScripts(member(item, "event"));
    request.sortOrder = static_cast<std::int64_t>(position);
    request.createdBy = ownerId;
    request.updatedBy = ownerId;
    request.createdAt = now;
    request.updatedAt = now;
    result.requests.push_back(std::move(request));
  }

  result.requestCount = static_cast<int>(result.requests.size());
  result.folderCount = static_cast<int>(result.folders.size());
  // Built after the walk so that placeholders from every request are seen.
  result.environments.push_back(collectionEnvironment(result, now));
  return result;
}

// Here a variable is enabled unless `enabled` is the boolean false, whereas collection entries are
// turned off by `disabled`.
records::Environment convertPostmanEnvironment(const Json& file, const std::string& collectionId) {
  const std::string now = records::nowIso();
  records::Environment environment;
  environment.id = records::newId();
  environment.collectionId = collectionId;
  environment.name = textMember(file, "name");
  if (environment.name.empty()) environment.name = "Imported environment";
  environment.isActive = true;
  environment.createdAt = now;
  environment.updatedAt = now;
  if (const Json* values = listMember(file, "values")) {
    for (const Json& entry : *values) {
      if (!entry.is_object()) continue;
      records::Variable variable;
      variable.id = records::newId();
      variable.key = textMember(entry, "key");
      variable.value = textMember(entry, "value");
      // Secret when marked so, or when the key's name is recognised as a secret name.
      variable.secret = textMember(entry, "type") == "secret" || core::environments::isSecretName(variable.key);
      variable.enabled = !isFalse(member(entry, "enabled"));
      environment.variables.push_back(std::move(variable));
    }
  }
  return environment;
}

// The nesting depth is checked before parsing, so the parser never sees input nested deeper than
// kMaxJsonDepth.
core::Result<Json> parsePostmanJson(std::string_view text) {
  if (records::jsonNestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth)
    return core::fail("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& error) {
    // The library's messages start with a bracketed id ("[json.exception.parse_error.101] …").
    std::string_view message = error.what();
    if (message.starts_with('[')) {
      const auto close = message.find("] ");
      if (close != std::string_view::npos) message.remove_prefix(close + 2);
    }
    // When stripping the prefix leaves nothing, the generic message is used instead.
    if (message.empty()) return core::fail(std::string(kInvalidJson));
    return core::fail(std::string(message));
  }
}

// For example: "Imported “API” — 3 requests, 1 folder · 2 env variables". The last part is added
// only when an environment exists, and it counts that environment's variables.
std::string collectionImportedMessage(const ImportResult& result) {
  std::string message = "Imported \u201c" + result.collection.name + "\u201d \u2014 " +
                        plural(result.requestCount, "request") + ", " + plural(result.folderCount, "folder");
  if (!result.environments.empty())
    message +=
        " \u00b7 " + plural(static_cast<long long>(result.environments.front().variables.size()), "env variable");
  return message;
}

// For example: "Imported environment “Dev” (1 variable)".
std::string environmentImportedMessage(const records::Environment& environment) {
  return "Imported environment \u201c" + environment.name + "\u201d (" +
         plural(static_cast<long long>(environment.variables.size()), "variable") + ")";
}

}  // namespace vexlo::interop::postman
