// JSON codecs of the records; object keys are exactly the field names because they are a storage format.
#include "core/records/record_json.h"

#include <cmath>
#include <cstdlib>

#include "core/records/ids.h"

namespace vexlo::core {
namespace {

const Json* field(const Json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

std::string text(const Json& j, const char* key, std::string fallback = {}) {
  const Json* v = field(j, key);
  return v && v->is_string() ? v->get<std::string>() : fallback;
}

OptString optText(const Json& j, const char* key) {
  const Json* v = field(j, key);
  if (v && v->is_string()) return v->get<std::string>();
  return std::nullopt;
}

bool flag(const Json& j, const char* key, bool fallback) {
  const Json* v = field(j, key);
  if (!v) return fallback;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return v->get<double>() != 0;
  return fallback;
}

std::optional<double> number(const Json& j, const char* key) {
  const Json* v = field(j, key);
  if (!v || !v->is_number()) return std::nullopt;
  const double d = v->get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

std::int64_t whole(const Json& j, const char* key, std::int64_t fallback) {
  if (const Json* v = field(j, key); v && v->is_number_integer()) return v->get<std::int64_t>();
  const auto d = number(j, key);
  // A double beyond the 64-bit range has no whole value to round to: damaged, like text.
  if (!d || std::abs(*d) >= 9.2e18) return fallback;
  return static_cast<std::int64_t>(std::llround(*d));
}

Json nullable(const OptString& v) { return v ? Json(*v) : Json(nullptr); }

void putOptional(Json& out, const char* key, const OptString& v) {
  if (v) out[key] = *v;
}

std::string idOrNew(const Json& j) {
  std::string id = text(j, "id");
  return id.empty() ? newId() : id;
}

template <class T, class F>
std::vector<T> listFrom(const Json& j, F&& one) {
  std::vector<T> out;
  if (!j.is_array()) return out;
  out.reserve(j.size());
  for (const Json& item : j)
    if (item.is_object()) out.push_back(one(item));
  return out;
}

template <class T>
Json listTo(const std::vector<T>& items) {
  Json out = Json::array();
  for (const T& item : items) out.push_back(toJson(item));
  return out;
}

// Seconds since the epoch as ISO text; an instant that cannot be written (1e300 seconds) is
// damaged like any other unreadable value, so the empty response's "now" applies.
std::string isoFromEpochSecondsOrNow(double seconds) {
  const auto ms = epochMsFromSeconds(seconds);
  return ms ? isoFromEpochMs(*ms) : nowIso();
}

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
  if (s.empty() || end == s.c_str() || *end != '\0') return nowIso();
  return isoFromEpochSecondsOrNow(seconds);
}

}  // namespace

Json parseJsonText(std::string_view text) { return Json::parse(text.begin(), text.end(), nullptr, false); }

std::string dumpJson(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::vector<Variable> blankSecretValues(std::vector<Variable> vars) {
  for (Variable& v : vars)
    if (v.secret) v.value.clear();
  return vars;
}

// ---- writing ----

Json toJson(const Workspace& v) {
  return Json{{"id", v.id}, {"name", v.name}, {"isPersonal", v.isPersonal}, {"createdBy", nullable(v.createdBy)},
              {"createdAt", v.createdAt}};
}

Json toJson(const KeyValueRow& v) {
  return Json{{"id", v.id}, {"key", v.key}, {"value", v.value}, {"enabled", v.enabled}};
}

Json toJson(const FormDataRow& v) {
  Json out{{"id", v.id}, {"key", v.key}, {"value", v.value}, {"enabled", v.enabled}, {"type", v.type}};
  putOptional(out, "filePath", v.filePath);
  putOptional(out, "fileName", v.fileName);
  return out;
}

Json toJson(const RequestBody& v) {
  Json out{{"mode", v.mode}, {"rawLanguage", v.rawLanguage}};
  putOptional(out, "raw", v.raw);
  if (v.formData) out["formData"] = listTo(*v.formData);
  if (v.urlencoded) out["urlencoded"] = listTo(*v.urlencoded);
  return out;
}

Json toJson(const RequestAuth& v) {
  Json out{{"type", v.type}};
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
  for (const auto& [name, value] : v.headers) headers.push_back(Json::array({name, value}));
  Json out{{"status", v.status},         {"statusText", v.statusText},     {"headers", std::move(headers)},
           {"body", v.body},             {"bodyEncoding", v.bodyEncoding}, {"bodyBytes", v.bodyBytes},
           {"bodyTruncated", v.bodyTruncated}};
  putOptional(out, "bodySpillPath", v.bodySpillPath);
  out["latencyMs"] = v.latencyMs;
  out["timestamp"] = v.timestamp;
  out["contentType"] = v.contentType;
  out["finalUrl"] = v.finalUrl;
  return out;
}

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
  if (v.scratch) out["scratch"] = *v.scratch;
  return out;
}

Json toJson(const UiSession& v) {
  Json drafts = Json::object();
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

Workspace workspaceFromJson(const Json& j) {
  Workspace w;
  w.id = text(j, "id");
  w.name = text(j, "name");
  w.isPersonal = flag(j, "isPersonal", false);
  w.createdBy = optText(j, "createdBy");
  w.createdAt = text(j, "createdAt");
  return w;
}

KeyValueRow keyValueRowFromJson(const Json& j) {
  return KeyValueRow{idOrNew(j), text(j, "key"), text(j, "value"), flag(j, "enabled", true)};
}

FormDataRow formDataRowFromJson(const Json& j) {
  FormDataRow r;
  r.id = idOrNew(j);
  r.key = text(j, "key");
  r.value = text(j, "value");
  r.enabled = flag(j, "enabled", true);
  r.type = text(j, "type") == "file" ? "file" : "text";
  r.filePath = optText(j, "filePath");
  r.fileName = optText(j, "fileName");
  return r;
}

std::vector<KeyValueRow> keyValueRowsFromJson(const Json& j) { return listFrom<KeyValueRow>(j, keyValueRowFromJson); }
std::vector<FormDataRow> formDataRowsFromJson(const Json& j) { return listFrom<FormDataRow>(j, formDataRowFromJson); }
std::vector<Variable> variablesFromJson(const Json& j) { return listFrom<Variable>(j, variableFromJson); }

RequestBody requestBodyFromJson(const Json& j) {
  RequestBody b;
  b.mode = text(j, "mode", "none");
  b.rawLanguage = text(j, "rawLanguage", "json");
  b.raw = optText(j, "raw");
  if (const Json* v = field(j, "formData"); v && v->is_array()) b.formData = formDataRowsFromJson(*v);
  if (const Json* v = field(j, "urlencoded"); v && v->is_array()) b.urlencoded = keyValueRowsFromJson(*v);
  return b;
}

RequestAuth requestAuthFromJson(const Json& j, std::string_view defaultType) {
  RequestAuth a;
  a.type = text(j, "type", std::string(defaultType));
  a.bearerToken = optText(j, "bearerToken");
  a.basicUsername = optText(j, "basicUsername");
  a.basicPassword = optText(j, "basicPassword");
  a.apiKeyName = optText(j, "apiKeyName");
  a.apiKeyValue = optText(j, "apiKeyValue");
  a.apiKeyIn = optText(j, "apiKeyIn");
  return a;
}

RequestSettings requestSettingsFromJson(const Json& j) {
  RequestSettings s;
  s.followRedirects = flag(j, "followRedirects", true);
  s.verifyTls = flag(j, "verifyTls", true);
  const std::int64_t timeout = whole(j, "timeoutMs", 30000);
  s.timeoutMs = timeout >= 1 ? timeout : 30000;
  return s;
}

RequestScripts requestScriptsFromJson(const Json& j) { return RequestScripts{text(j, "preRequest"), text(j, "postResponse")}; }

Variable variableFromJson(const Json& j) {
  return Variable{idOrNew(j), text(j, "key"), text(j, "value"), flag(j, "secret", false), flag(j, "enabled", true)};
}

Collection collectionFromJson(const Json& j) {
  Collection c;
  c.id = text(j, "id");
  c.workspaceId = optText(j, "workspaceId");
  c.ownerId = optText(j, "ownerId");
  c.name = text(j, "name");
  c.description = text(j, "description");
  c.auth = requestAuthFromJson(j.is_object() ? j.value("auth", Json()) : Json(), "none");
  if (const Json* v = field(j, "variables")) c.variables = variablesFromJson(*v);
  c.sortOrder = whole(j, "sortOrder", 0);
  c.favorite = flag(j, "favorite", false);
  c.createdBy = optText(j, "createdBy");
  c.updatedBy = optText(j, "updatedBy");
  c.createdAt = text(j, "createdAt");
  c.updatedAt = text(j, "updatedAt");
  c.deletedAt = optText(j, "deletedAt");
  return c;
}

Folder folderFromJson(const Json& j) {
  Folder f;
  f.id = text(j, "id");
  f.workspaceId = optText(j, "workspaceId");
  f.ownerId = optText(j, "ownerId");
  f.collectionId = text(j, "collectionId");
  f.parentFolderId = optText(j, "parentFolderId");
  f.name = text(j, "name");
  f.sortOrder = whole(j, "sortOrder", 0);
  f.createdBy = optText(j, "createdBy");
  f.updatedBy = optText(j, "updatedBy");
  f.createdAt = text(j, "createdAt");
  f.updatedAt = text(j, "updatedAt");
  f.deletedAt = optText(j, "deletedAt");
  return f;
}

Request requestFromJson(const Json& j) {
  Request r;
  r.id = text(j, "id");
  r.workspaceId = optText(j, "workspaceId");
  r.ownerId = optText(j, "ownerId");
  r.collectionId = text(j, "collectionId");
  r.folderId = optText(j, "folderId");
  r.name = text(j, "name");
  r.method = text(j, "method", "GET");
  r.url = text(j, "url");
  if (const Json* v = field(j, "headers")) r.headers = keyValueRowsFromJson(*v);
  if (const Json* v = field(j, "queryParams")) r.queryParams = keyValueRowsFromJson(*v);
  if (const Json* v = field(j, "body")) r.body = requestBodyFromJson(*v);
  if (const Json* v = field(j, "auth")) r.auth = requestAuthFromJson(*v, "inherit");
  if (const Json* v = field(j, "settings")) r.settings = requestSettingsFromJson(*v);
  if (const Json* v = field(j, "scripts")) r.scripts = requestScriptsFromJson(*v);
  r.sortOrder = whole(j, "sortOrder", 0);
  r.createdBy = optText(j, "createdBy");
  r.updatedBy = optText(j, "updatedBy");
  r.createdAt = text(j, "createdAt");
  r.updatedAt = text(j, "updatedAt");
  r.deletedAt = optText(j, "deletedAt");
  return r;
}

Environment environmentFromJson(const Json& j) {
  Environment e;
  e.id = text(j, "id");
  e.collectionId = text(j, "collectionId");
  e.name = text(j, "name");
  if (const Json* v = field(j, "variables")) e.variables = variablesFromJson(*v);
  e.isActive = flag(j, "isActive", false);
  e.createdAt = text(j, "createdAt");
  e.updatedAt = text(j, "updatedAt");
  e.cloudUserId = optText(j, "cloudUserId");
  return e;
}

ResponseRecord emptyResponse() {
  ResponseRecord r;
  r.timestamp = nowIso();
  return r;
}

ResponseRecord responseRecordFromJson(const Json& j) {
  ResponseRecord r;
  r.status = static_cast<int>(whole(j, "status", 0));
  r.statusText = text(j, "statusText");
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
  r.body = text(j, "body");
  r.bodyEncoding = text(j, "bodyEncoding") == "base64" ? "base64" : "utf8";
  r.bodyBytes = whole(j, "bodyBytes", 0);
  const Json* truncated = field(j, "bodyTruncated");
  r.bodyTruncated = truncated && truncated->is_boolean() && truncated->get<bool>();
  r.bodySpillPath = optText(j, "bodySpillPath");
  r.latencyMs = number(j, "latencyMs").value_or(0);
  r.timestamp = responseTimestamp(j);
  r.contentType = text(j, "contentType");
  r.finalUrl = text(j, "finalUrl");
  return r;
}

HistoryEntry historyEntryFromJson(const Json& j) {
  HistoryEntry h;
  h.id = text(j, "id");
  h.method = text(j, "method");
  h.url = text(j, "url");
  h.request = requestFromJson(j.is_object() ? j.value("request", Json::object()) : Json::object());
  h.response = responseRecordFromJson(j.is_object() ? j.value("response", Json::object()) : Json::object());
  h.createdAt = text(j, "createdAt");
  return h;
}

Tab tabFromJson(const Json& j) {
  Tab t;
  t.id = text(j, "id");
  t.requestId = text(j, "requestId");
  t.dirty = flag(j, "dirty", false);
  if (const Json* v = field(j, "scratch"); v && v->is_boolean()) t.scratch = v->get<bool>();
  return t;
}

std::optional<UiSession> uiSessionFromJson(const Json& j) {
  const Json* version = field(j, "version");
  if (!version || !version->is_number() || version->get<double>() != 1) return std::nullopt;
  UiSession s;
  if (const Json* v = field(j, "tabs")) s.tabs = listFrom<Tab>(*v, tabFromJson);
  if (const Json* v = field(j, "drafts"); v && v->is_object())
    for (const auto& [tabId, draft] : v->items())
      if (draft.is_object()) s.drafts[tabId] = requestFromJson(draft);
  s.activeTabId = optText(j, "activeTabId");
  s.activeCollectionId = optText(j, "activeCollectionId");
  if (const Json* v = field(j, "expandedCollectionIds"); v && v->is_array())
    for (const Json& id : *v)
      if (id.is_string()) s.expandedCollectionIds.push_back(id.get<std::string>());
  if (const Json* v = field(j, "responses"); v && v->is_object())
    for (const auto& [tabId, response] : v->items())
      if (response.is_object()) s.responses[tabId] = responseRecordFromJson(response);
  return s;
}

}  // namespace vexlo::core
