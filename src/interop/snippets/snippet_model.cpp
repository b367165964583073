// The snippet request model, the per-target settings with their normalisation and storage, and the
// conversion of a draft into the model.
#include "interop/snippets/snippet_model.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>

#include "core/records/query_string.h"
#include "core/records/record_json.h"
#include "core/text/white_space.h"
#include "core/variables/substitute.h"
#include "interop/snippets/internal/render.h"
#include "interop/snippets/targets.h"

namespace vexlo::interop::snippets {
namespace {

using core::records::KeyValueRow;

// Query components encoded as the request sends them, except that placeholders stay as they were
// typed: the snippet shows "{{token}}" for the user to fill in, not "%7B%7Btoken%7D%7D".
std::string encodeKeepingPlaceholders(std::string_view text) {
  std::string out;
  // splitTokens cuts the text into placeholder and literal pieces in order; only literal pieces go
  // through encodeQueryComponent, so in "a&b{{t}}" the "&" is encoded while "{{t}}" is appended
  // exactly as typed.
  for (const core::variables::TextToken& token : core::variables::splitTokens(text))
    out += token.kind == core::variables::TextToken::Kind::Placeholder
               ? token.text
               : core::records::encodeQueryComponent(token.text);
  return out;
}

// Builds the query only from the rows and places it between the base and the hash that splitUrl
// returns, so any fragment stays at the end.
std::string withQueryRows(std::string_view url, const std::vector<KeyValueRow>& rows) {
  const core::records::UrlParts parts = core::records::splitUrl(url);
  std::string query;
  for (const KeyValueRow& row : rows) {
    // Disabled rows and rows with an empty key are dropped; a key of spaces is kept, and an empty
    // value still gives "key=".
    if (!row.enabled || row.key.empty()) continue;
    if (!query.empty()) query.push_back('&');
    query += encodeKeepingPlaceholders(row.key) + "=" + encodeKeepingPlaceholders(row.value);
  }
  return query.empty() ? parts.base + parts.hash : parts.base + "?" + query + parts.hash;
}

// The URL every target starts from: "https://" for an empty one, and in front of one without a
// scheme (no client accepts "example.com/x"); a URL that starts with a placeholder is left alone,
// since the placeholder usually holds the scheme.
std::string startingUrl(const std::string& url) {
  if (url.empty()) return "https://";
  if (url.starts_with("{{") || hasUrlScheme(url)) return url;
  if (url.starts_with("//")) return "https:" + url;
  return "https://" + url;
}

std::string base64(const std::string& text) {
  // Encodes the string's bytes as they are, with no change of character set; Basic auth uses it on
  // "username:password".
  return QByteArray(text.data(), static_cast<qsizetype>(text.size())).toBase64().toStdString();
}

// Only a JSON boolean false counts, so a missing field (null), 0 or the string "false" leave a
// setting that defaults to true switched on.
bool isFalse(const core::Json& value) { return value.is_boolean() && !value.get<bool>(); }

// JavaScript truthiness of a JSON value.
bool isTruthy(const core::Json& value) {
  switch (value.type()) {
    case core::Json::value_t::boolean: return value.get<bool>();
    case core::Json::value_t::number_integer:
    case core::Json::value_t::number_unsigned:
    case core::Json::value_t::number_float: {
      // Integer kinds are read as double too, so 0 and 0.0 are both falsy.
      const double number = value.get<double>();
      return number != 0 && !std::isnan(number);
    }
    case core::Json::value_t::string: return !value.get_ref<const std::string&>().empty();
    case core::Json::value_t::object:
    case core::Json::value_t::array: return true;
    // Null and every other kind count as false.
    default: return false;
  }
}

std::string trim(const std::string& text) { return core::text::trimmedJsWhiteSpace(text); }

}  // namespace

SnippetRequest buildSnippetRequest(const core::records::Request& draft,
                                   const std::optional<core::records::RequestAuth>& collectionAuth) {
  SnippetRequest out;
  out.method = draft.method;
  out.rawLanguage = draft.body.rawLanguage;
  const core::records::RequestAuth auth =
      draft.auth.type == "inherit" ? collectionAuth.value_or(core::records::authOfType("none")) : draft.auth;

  // Headers keep their order and skip disabled rows and keys that are blank under JavaScript's
  // whitespace; the auth header or key below is appended after them.
  for (const KeyValueRow& row : draft.headers)
    if (row.enabled && !core::text::isJsBlank(row.key)) out.headers.emplace_back(row.key, row.value);

  std::string url = startingUrl(draft.url);
  bool rowsApplied = false;
  if (auth.type == "bearer") {
    // A missing token still yields the header, as "Bearer " with nothing after it.
    out.headers.emplace_back("Authorization", "Bearer " + auth.bearerToken.value_or(""));
  } else if (auth.type == "basic") {
    // For username "u" and password "p" the value is "Basic " + base64("u:p"), that is "Basic
    // dTpw".
    out.headers.emplace_back(
        "Authorization", "Basic " + base64(auth.basicUsername.value_or("") + ":" + auth.basicPassword.value_or("")));
  } else if (auth.type == "apikey" && !auth.apiKeyName.value_or("").empty()) {
    // The location defaults to "header"; only the exact value "query" puts the key into the URL.
    if (auth.apiKeyIn.value_or("header") == "query") {
      std::vector<KeyValueRow> rows = draft.queryParams;
      // The key is appended as an enabled row after the draft's own rows, so it is the last query
      // pair.
      rows.push_back(KeyValueRow{"", *auth.apiKeyName, auth.apiKeyValue.value_or(""), true});
      url = withQueryRows(url, rows);
      rowsApplied = true;
    } else {
      out.headers.emplace_back(*auth.apiKeyName, auth.apiKeyValue.value_or(""));
    }
  }
  out.url = rowsApplied ? url : withQueryRows(url, draft.queryParams);

  const core::records::RequestBody& body = draft.body;
  // In raw mode rawBody is always set, to an empty string when there is no raw text; in other
  // modes it stays empty (nullopt).
  if (body.mode == "raw") out.rawBody = body.raw.value_or("");
  if (body.mode == "form-data" && body.formData) {
    for (const core::records::FormDataRow& row : *body.formData) {
      if (!row.enabled || row.key.empty()) continue;
      const bool isFile = row.type == "file";
      std::string value = row.value;
      // A file row's value is its path, else its file name, else empty; the row's text value is
      // ignored.
      if (isFile) {
        value = row.filePath.value_or("");
        if (value.empty()) value = row.fileName.value_or("");
      }
      out.form.push_back(FormRow{row.key, std::move(value), isFile});
    }
  }
  // The body mode chooses exactly one of raw, form or urlencoded, and its rows follow the same
  // skipping rule as query rows.
  if (body.mode == "urlencoded" && body.urlencoded) {
    for (const KeyValueRow& row : *body.urlencoded)
      if (row.enabled && !row.key.empty()) out.urlencoded.emplace_back(row.key, row.value);
  }
  return out;
}

SnippetRequest trimmed(SnippetRequest request) {
  // The comma expression trims key and value in one statement; method, URL, raw language and the
  // isFile flags are left as they are.
  for (auto& [key, value] : request.headers) key = trim(key), value = trim(value);
  if (request.rawBody) request.rawBody = trim(*request.rawBody);
  for (FormRow& row : request.form) row.key = trim(row.key), row.value = trim(row.value);
  for (auto& [key, value] : request.urlencoded) key = trim(key), value = trim(value);
  return request;
}

SnippetSettings normalizeSettings(const core::Json& stored) {
  SnippetSettings settings;
  // Anything but a JSON object, null included, gives all defaults.
  if (!stored.is_object()) return settings;
  // A missing field reads as null, which fails every check below, so that field keeps its default.
  const auto field = [&stored](const char* name) { return stored.contains(name) ? stored.at(name) : core::Json(); };
  // Negative, NaN and infinite counts keep the default 2; fractions are floored and large values
  // capped, so 3.7 gives 3 and 40 gives 16.
  if (const core::Json count = field("indentCount"); count.is_number()) {
    const double number = count.get<double>();
    if (std::isfinite(number) && number >= 0)
      settings.indentCount = static_cast<int>(std::min(std::floor(number), 16.0));
  }
  // Only the exact string "Tab" selects tabs; any other value, or none, means spaces.
  settings.indentTab = field("indentType") == "Tab";
  if (const core::Json timeout = field("requestTimeout"); timeout.is_number()) {
    const double number = timeout.get<double>();
    // Capped where a double still counts whole milliseconds exactly.
    if (number > 0) settings.requestTimeout = static_cast<std::int64_t>(std::floor(std::min(number, 9.0e15)));
  }
  settings.trimRequestBody = !isFalse(field("trimRequestBody"));
  // Unlike the other booleans this follows JavaScript truthiness, so "yes", 1 or {} switch it on
  // and a missing field leaves it off.
  settings.includeBoilerplate = isTruthy(field("includeBoilerplate"));
  settings.followRedirect = !isFalse(field("followRedirect"));
  return settings;
}

core::Json toJson(const SnippetSettings& settings) {
  // Writes all six fields; for any settings that normalizeSettings produced, normalizeSettings of
  // this JSON gives the same settings back.
  return core::Json{{"indentCount", settings.indentCount},
                    {"indentType", settings.indentTab ? "Tab" : "Space"},
                    {"requestTimeout", settings.requestTimeout},
                    {"trimRequestBody", settings.trimRequestBody},
                    {"includeBoilerplate", settings.includeBoilerplate},
                    {"followRedirect", settings.followRedirect}};
}

std::string loadTarget(const core::LocalStorage& storage) {
  const std::optional<QString> stored = storage.getItem(kTargetStorageKey);
  // A stored id is returned only if findTarget knows it, so a stale or edited value falls back to
  // the default.
  if (stored && findTarget(stored->toStdString())) return stored->toStdString();
  return kDefaultTarget;
}

void saveTarget(core::LocalStorage& storage, const std::string& targetId) {
  // Stores the id unchecked; loadTarget filters out unknown ids when reading.
  storage.setItem(kTargetStorageKey, QString::fromStdString(targetId));
}

namespace {
core::Json storedSettingsMap(const core::LocalStorage& storage) {
  const std::optional<QString> stored = storage.getItem(kSettingsStorageKey);
  if (!stored) return core::Json::object();
  core::Json map = core::records::parseJsonText(stored->toStdString());
  // The settings of all targets live in one JSON object keyed by target id; a missing item or a
  // text that does not parse to an object gives an empty one.
  return map.is_object() ? map : core::Json::object();
}
}  // namespace

SnippetSettings loadSettings(const core::LocalStorage& storage, const std::string& targetId) {
  const core::Json map = storedSettingsMap(storage);
  // A target with no entry gets normalizeSettings(null), that is, the defaults.
  return normalizeSettings(map.contains(targetId) ? map.at(targetId) : core::Json());
}

void saveSettings(core::LocalStorage& storage, const std::string& targetId, const SnippetSettings& settings) {
  // Read, modify, write: the other targets' entries are kept, and this target's entry is replaced
  // as a whole.
  core::Json map = storedSettingsMap(storage);
  map[targetId] = toJson(settings);
  // Writes back the whole map under the one settings key.
  storage.setItem(kSettingsStorageKey, QString::fromStdString(core::records::dumpJson(map)));
}

}  // namespace vexlo::interop::snippets
