// JSON codecs of the records; object keys are exactly the field names because they are a storage format.
#include "core/records/record_json.h"

#include <algorithm>
#include <cstdlib>

#include "core/json_reader.h"
#include "core/records/ids.h"
#include "core/records/record_fields.h"

namespace vexlo::core::records {
namespace {

// Looks up `key` only when `j` is an object, so callers can pass any value and get null both for a
// missing member and for a non-object parent; the pointer refers into `j` and is valid only while
// `j` is unchanged.
const Json* field(const Json& j, std::string_view key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

// A member as the field rules see it.
fields::Scalar scalar(const Json* v) {
  using Kind = fields::Scalar::Kind;
  fields::Scalar s;
  // A missing member returns the Scalar as default-constructed; an explicit JSON null is set apart
  // just below as Kind::Null.
  if (!v) return s;
  switch (v->type()) {
    case Json::value_t::null: s.kind = Kind::Null; break;
    case Json::value_t::boolean:
      s.kind = Kind::Bool;
      s.boolean = v->get<bool>();
      break;
    // Integers fill both the exact `integer` and the `number` double, so a rule can read either; 5
    // gives integral true, integer 5 and number 5.0.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      s.kind = Kind::Number;
      s.integral = true;
      s.integer = v->get<std::int64_t>();
      s.number = v->get<double>();
      break;
    // A float sets only `number`, so 5.0 leaves `integral` and `integer` as default-constructed
    // and a rule wanting an integer can tell it from 5.
    case Json::value_t::number_float:
      s.kind = Kind::Number;
      s.number = v->get<double>();
      break;
    case Json::value_t::string:
      s.kind = Kind::String;
      s.text = v->get_ref<const std::string&>();
      break;
    // Arrays, objects and any other remaining value type come out as Nested, with no text or
    // number filled in.
    default: s.kind = Kind::Nested; break;
  }
  return s;
}

// A JSON value as the object the field tables read; anything but an object has no members.
struct JsonObject {
  // A reference, so a JsonObject must not outlive the value it wraps; readRecord only builds it as
  // a temporary for one readFields call.
  const Json& j;
  fields::Scalar member(std::string_view name) const { return scalar(field(j, name)); }
};

// Starts from `record` (a default R unless the caller passes one already filled) and lets
// readFields fill it through JsonObject::member, which turns each named member into a Scalar.
template <class R, class Table>
R readRecord(const Json& j, const Table& table, R record = {}) {
  fields::readFields(record, JsonObject{j}, table);
  return record;
}

// An absent value is written as JSON null, so the key is always present; putOptional below leaves
// the key out instead.
Json nullable(const OptString& v) { return v ? Json(*v) : Json(nullptr); }

void putOptional(Json& out, const char* key, const OptString& v) {
  if (v) out[key] = *v;
}

template <class T, class F>
std::vector<T> listFrom(const Json& j, F&& one) {
  std::vector<T> out;
  // Anything but an array gives an empty list, and below, items that are not objects are skipped,
  // so [{...}, 3, "x"] yields one element; the reserve counts all items, skipped ones included.
  if (!j.is_array()) return out;
  out.reserve(j.size());
  for (const Json& item : j)
    if (item.is_object()) out.push_back(one(item));
  return out;
}

template <class T>
Json listTo(const std::vector<T>& items) {
  Json out = Json::array();
  // Picks the toJson overload for T, keeping the list's order.
  for (const T& item : items) out.push_back(toJson(item));
  return out;
}

// Seconds since the epoch as ISO text; an instant that cannot be written (1e300 seconds) is
// damaged like any other unreadable value, so the empty response's "now" applies.
std::string isoFromEpochSecondsOrNow(double seconds) {
  // An empty result means the seconds could not be turned into milliseconds; the current time
  // takes their place.
  const auto ms = epochMsFromSeconds(seconds);
  return ms ? isoFromEpochMs(*ms) : nowIso();
}

// Checks in order: missing gives now, a number is seconds, any other non-string gives now, a
// string containing "T" is kept verbatim without checking it.
std::string responseTimestamp(const Json& j) {
  const Json* v = field(j, "timestamp");
  if (!v) return nowIso();
  if (v->is_number()) return isoFromEpochSecondsOrNow(v->get<double>());
  if (!v->is_string()) return nowIso();
  const std::string s = v->get<std::string>();
  if (s.find('T') != std::string::npos) return s;
  // A value without "T" is seconds since the epoch.
  char* end = nullptr;
  const double seconds = std::strtod(s.c_str(), &end);
  // The whole text must be a number: "12.5" gives 12.5 seconds, while "12abc" stops strtod at "a"
  // and "" leaves `end` at the start, both giving now.
  if (s.empty() || end == s.c_str() || *end != '\0') return nowIso();
  return isoFromEpochSecondsOrNow(seconds);
}

}  // namespace

Json parseJsonText(std::string_view text) { return readJson(text); }

// A single pass with a counter instead of a parse: brackets inside strings are ignored, so
// `[{"a":"]"}]` goes to depth 1, then 2, then back to 0, and returns 2.
int jsonNestingDepth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so `\"` does not end the string; a trailing backslash
        // pushes `i` past the end and the loop stops.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // Returns as soon as the limit is exceeded: with limit 1, the text above returns 2 at its
      // "{" without reading further.
      if (deepest > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

std::string dumpJson(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Takes the list by value and returns the changed copy, leaving the caller's list untouched; only
// `value` is cleared, while id, key and flags stay.
std::vector<Variable> blankSecretValues(std::vector<Variable> vars) {
  for (Variable& v : vars)
    if (v.secret) v.value.clear();
  return vars;
}

// ---- writing ----

Json toJson(const Workspace& v) {
  return Json{{"id", v.id},
              {"name", v.name},
              {"isPersonal", v.isPersonal},
              {"createdBy", nullable(v.createdBy)},
              {"createdAt", v.createdAt}};
}

Json toJson(const KeyValueRow& v) {
  return Json{{"id", v.id}, {"key", v.key}, {"value", v.value}, {"enabled", v.enabled}};
}

Json toJson(const FormDataRow& v) {
  // Unlike the nullable references, filePath and fileName are left out entirely when absent.
  Json out{{"id", v.id}, {"key", v.key}, {"value", v.value}, {"enabled", v.enabled}, {"type", v.type}};
  putOptional(out, "filePath", v.filePath);
  putOptional(out, "fileName", v.fileName);
  return out;
}

Json toJson(const RequestBody& v) {
  Json out{{"mode", v.mode}, {"rawLanguage", v.rawLanguage}};
  putOptional(out, "raw", v.raw);
  // Writes formData and urlencoded only when engaged, so an engaged empty list gives [] while an
  // absent one gives no key; requestBodyFromJson reads them back the same way.
  if (v.formData) out["formData"] = listTo(*v.formData);
  if (v.urlencoded) out["urlencoded"] = listTo(*v.urlencoded);
  return out;
}

Json toJson(const RequestAuth& v) {
  Json out{{"type", v.type}};
  // Each credential is written only when set; a "bearer" auth without a token has no bearerToken
  // key.
  putOptional(out, "bearerToken", v.bearerToken);
  putOptional(out, "basicUsername", v.basicUsername);
  putOptional(out, "basicPassword", v.basicPassword);
  putOptional(out, "apiKeyName", v.apiKeyName);
  putOptional(out, "apiKeyValue", v.apiKeyValue);
  putOptional(out, "apiKeyIn", v.apiKeyIn);
  return out;
}

Json toJson(const RequestSettings& v) {
  return Json{{"followRedirects", v.followRedirects}, {"timeoutMs", v.timeoutMs}, {"verifyTls", v.verifyTls}};
}

Json toJson(const RequestScripts& v) { return Json{{"preRequest", v.preRequest}, {"postResponse", v.postResponse}}; }

Json toJson(const Variable& v) {
  return Json{{"id", v.id}, {"key", v.key}, {"value", v.value}, {"secret", v.secret}, {"enabled", v.enabled}};
}

Json toJson(const std::vector<KeyValueRow>& rows) { return listTo(rows); }
Json toJson(const std::vector<Variable>& vars) { return listTo(vars); }

// Variables are written with their values as held, secret ones included; blanking them is left to
// blankSecretValues.
Json toJson(const Collection& v) {
  return Json{{"id", v.id},
              {"workspaceId", nullable(v.workspaceId)},
              {"ownerId", nullable(v.ownerId)},
              {"name", v.name},
              {"description", v.description},
              {"auth", toJson(v.auth)},
              {"variables", listTo(v.variables)},
              {"sortOrder", v.sortOrder},
              {"favorite", v.favorite},
              {"createdBy", nullable(v.createdBy)},
              {"updatedBy", nullable(v.updatedBy)},
              {"createdAt", v.createdAt},
              {"updatedAt", v.updatedAt},
              {"deletedAt", nullable(v.deletedAt)}};
}

Json toJson(const Folder& v) {
  return Json{{"id", v.id},
              {"workspaceId", nullable(v.workspaceId)},
              {"ownerId", nullable(v.ownerId)},
              {"collectionId", v.collectionId},
              {"parentFolderId", nullable(v.parentFolderId)},
              {"name", v.name},
              {"sortOrder", v.sortOrder},
              {"createdBy", nullable(v.createdBy)},
              {"updatedBy", nullable(v.updatedBy)},
              {"createdAt", v.createdAt},
              {"updatedAt", v.updatedAt},
              {"deletedAt", nullable(v.deletedAt)}};
}

Json toJson(const Request& v) {
  return Json{{"id", v.id},
              {"workspaceId", nullable(v.workspaceId)},
              {"ownerId", nullable(v.ownerId)},
              {"collectionId", v.collectionId},
              {"folderId", nullable(v.folderId)},
              {"name", v.name},
              {"method", v.method},
              {"url", v.url},
              {"headers", listTo(v.headers)},
              {"queryParams", listTo(v.queryParams)},
              {"body", toJson(v.body)},
              {"auth", toJson(v.auth)},
              {"settings", toJson(v.settings)},
              {"scripts", toJson(v.scripts)},
              {"sortOrder", v.sortOrder},
              {"createdBy", nullable(v.createdBy)},
              {"updatedBy", nullable(v.updatedBy)},
              {"createdAt", v.createdAt},
              {"updatedAt", v.updatedAt},
              {"deletedAt", nullable(v.deletedAt)}};
}

Json toJson(const Environment& v) {
  Json out{{"id", v.id},
           {"collectionId", v.collectionId},
           {"name", v.name},
           {"variables", listTo(v.variables)},
           {"isActive", v.isActive},
           {"createdAt", v.createdAt},
           {"updatedAt", v.updatedAt}};
  putOptional(out, "cloudUserId", v.cloudUserId);
  return out;
}

Json toJson(const ResponseRecord& v) {
  Json headers = Json::array();
  // Headers become an array of [name, value] pairs, which keeps their order and any repeated names
  // that an object keyed by name would merge.
  for (const auto& [name, value] : v.headers) headers.push_back(Json::array({name, value}));
  Json out{{"status", v.status},
           {"statusText", v.statusText},
           {"headers", std::move(headers)},
           {"body", v.body},
           {"bodyEncoding", v.bodyEncoding},
           {"bodyBytes", v.bodyBytes},
           {"bodyTruncated", v.bodyTruncated}};
  putOptional(out, "bodySpillPath", v.bodySpillPath);
  out["latencyMs"] = v.latencyMs;
  out["timestamp"] = v.timestamp;
  out["contentType"] = v.contentType;
  out["finalUrl"] = v.finalUrl;
  return out;
}

// The whole response is written, headers and body included.
Json toJson(const HistoryEntry& v) {
  return Json{{"id", v.id},
              {"method", v.method},
              {"url", v.url},
              {"request", toJson(v.request)},
              {"response", toJson(v.response)},
              {"createdAt", v.createdAt}};
}

Json toJson(const Tab& v) {
  Json out{{"id", v.id}, {"requestId", v.requestId}, {"dirty", v.dirty}};
  // The scratch key exists only when `scratch` is set, so an unset value stays apart from false.
  if (v.scratch) out["scratch"] = *v.scratch;
  return out;
}

Json toJson(const UiSession& v) {
  Json drafts = Json::object();
  // Drafts and responses are keyed by tab id, so each map becomes a JSON object with one member
  // per tab.
  for (const auto& [tabId, draft] : v.drafts) drafts[tabId] = toJson(draft);
  Json responses = Json::object();
  for (const auto& [tabId, response] : v.responses) responses[tabId] = toJson(response);
  return Json{{"version", v.version},
              {"tabs", listTo(v.tabs)},
              {"drafts", std::move(drafts)},
              {"activeTabId", nullable(v.activeTabId)},
              {"activeCollectionId", nullable(v.activeCollectionId)},
              {"expandedCollectionIds", v.expandedCollectionIds},
              {"responses", std::move(responses)}};
}

// ---- reading ----

Workspace workspaceFromJson(const Json& j) { return readRecord<Workspace>(j, fields::workspaceFields); }

KeyValueRow keyValueRowFromJson(const Json& j) { return readRecord<KeyValueRow>(j, fields::keyValueRowFields); }

FormDataRow formDataRowFromJson(const Json& j) { return readRecord<FormDataRow>(j, fields::formDataRowFields); }

std::vector<KeyValueRow> keyValueRowsFromJson(const Json& j) { return listFrom<KeyValueRow>(j, keyValueRowFromJson); }
std::vector<FormDataRow> formDataRowsFromJson(const Json& j) { return listFrom<FormDataRow>(j, formDataRowFromJson); }
std::vector<Variable> variablesFromJson(const Json& j) { return listFrom<Variable>(j, variableFromJson); }

RequestBody requestBodyFromJson(const Json& j) {
  auto b = readRecord<RequestBody>(j, fields::requestBodyFields);
  // Only an array member sets the list; anything else leaves the optional empty, so a stored []
  // comes back as an empty list, not as absent.
  if (const Json* v = field(j, "formData"); v && v->is_array()) b.formData = formDataRowsFromJson(*v);
  if (const Json* v = field(j, "urlencoded"); v && v->is_array()) b.urlencoded = keyValueRowsFromJson(*v);
  return b;
}

RequestAuth requestAuthFromJson(const Json& j, std::string_view defaultType) {
  // The field table is built per call from `defaultType`, which is why this reader takes an extra
  // argument.
  return readRecord<RequestAuth>(j, fields::requestAuthFields(defaultType));
}

RequestSettings requestSettingsFromJson(const Json& j) {
  return readRecord<RequestSettings>(j, fields::requestSettingsFields);
}

RequestScripts requestScriptsFromJson(const Json& j) {
  return readRecord<RequestScripts>(j, fields::requestScriptsFields);
}

Variable variableFromJson(const Json& j) { return readRecord<Variable>(j, fields::variableFields); }

Collection collectionFromJson(const Json& j) {
  auto c = readRecord<Collection>(j, fields::collectionFields);
  // The object check comes first because value() on a non-object Json throws; a missing or
  // non-object "auth" reaches the auth reader as null and takes the "none" type.
  c.auth = requestAuthFromJson(j.is_object() ? j.value("auth", Json()) : Json(), DEFAULT_COLLECTION_AUTH);
  // Variables are replaced only when the member exists; otherwise the list stays as read from the
  // table.
  if (const Json* v = field(j, "variables")) c.variables = variablesFromJson(*v);
  return c;
}

Folder folderFromJson(const Json& j) { return readRecord<Folder>(j, fields::folderFields); }

// Each nested part is read only when its member exists; otherwise the Request's own defaults stay,
// and auth keeps the default "inherit" type.
Request requestFromJson(const Json& j) {
  auto r = readRecord<Request>(j, fields::requestFields);
  if (const Json* v = field(j, "headers")) r.headers = keyValueRowsFromJson(*v);
  if (const Json* v = field(j, "queryParams")) r.queryParams = keyValueRowsFromJson(*v);
  if (const Json* v = field(j, "body")) r.body = requestBodyFromJson(*v);
  if (const Json* v = field(j, "auth")) r.auth = requestAuthFromJson(*v, DEFAULT_REQUEST_AUTH);
  if (const Json* v = field(j, "settings")) r.settings = requestSettingsFromJson(*v);
  if (const Json* v = field(j, "scripts")) r.scripts = requestScriptsFromJson(*v);
  return r;
}

Environment environmentFromJson(const Json& j) {
  auto e = readRecord<Environment>(j, fields::environmentFields);
  if (const Json* v = field(j, "variables")) e.variables = variablesFromJson(*v);
  return e;
}

ResponseRecord emptyResponse() {
  ResponseRecord r;
  // Every other field keeps its default: status 0, no headers, empty body, "utf8".
  r.timestamp = nowIso();
  return r;
}

ResponseRecord responseRecordFromJson(const Json& j) {
  auto r = readRecord<ResponseRecord>(j, fields::responseRecordFields);
  // Two shapes are accepted: the [name, value] pairs toJson writes, and an object of name to text;
  // pairs without two leading strings are dropped, and extra elements are ignored, so
  // ["a","b","c"] gives ("a","b").
  if (const Json* h = field(j, "headers")) {
    if (h->is_array()) {
      for (const Json& pair : *h)
        if (pair.is_array() && pair.size() >= 2 && pair[0].is_string() && pair[1].is_string())
          r.headers.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
    } else if (h->is_object()) {
      for (const auto& [name, value] : h->items())
        if (value.is_string()) r.headers.emplace_back(name, value.get<std::string>());
    }
  }
  // Set last, so the timestamp rules in responseTimestamp win over whatever the field table read.
  r.timestamp = responseTimestamp(j);
  return r;
}

HistoryEntry historyEntryFromJson(const Json& j) {
  auto h = readRecord<HistoryEntry>(j, fields::historyEntryFields);
  // A missing part is read from an empty object and so takes every default; the object check again
  // keeps value() from throwing.
  h.request = requestFromJson(j.is_object() ? j.value("request", Json::object()) : Json::object());
  h.response = responseRecordFromJson(j.is_object() ? j.value("response", Json::object()) : Json::object());
  return h;
}

Tab tabFromJson(const Json& j) { return readRecord<Tab>(j, fields::tabFields); }

std::optional<UiSession> uiSessionFromJson(const Json& j) {
  const Json* version = field(j, "version");
  // The version must be a JSON number equal to 1, so 1.0 passes while "1" or a missing version
  // gives nothing.
  if (!version || !version->is_number() || version->get<double>() != 1) return std::nullopt;
  UiSession s;
  if (const Json* v = field(j, "tabs")) s.tabs = listFrom<Tab>(*v, tabFromJson);
  // Drafts whose value is not an object are skipped rather than read as default requests.
  if (const Json* v = field(j, "drafts"); v && v->is_object())
    for (const auto& [tabId, draft] : v->items())
      if (draft.is_object()) s.drafts[tabId] = requestFromJson(draft);
  s.activeTabId = fields::optText(scalar(field(j, "activeTabId")));
  s.activeCollectionId = fields::optText(scalar(field(j, "activeCollectionId")));
  // Entries that are not strings are dropped, keeping the others in order.
  if (const Json* v = field(j, "expandedCollectionIds"); v && v->is_array())
    for (const Json& id : *v)
      if (id.is_string()) s.expandedCollectionIds.push_back(id.get<std::string>());
  // Responses whose value is not an object are skipped, like the drafts above.
  if (const Json* v = field(j, "responses"); v && v->is_object())
    for (const auto& [tabId, response] : v->items())
      if (response.is_object()) s.responses[tabId] = responseRecordFromJson(response);
  return s;
}

}  // namespace vexlo::core::records
