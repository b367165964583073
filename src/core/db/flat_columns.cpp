// Reading the flat JSON shapes of columns straight into record parts, without a JSON tree.
#include "core/db/flat_columns.h"

#include <cmath>

#include "core/db/flat_json.h"
#include "core/records/ids.h"

namespace vexlo::core::db {
namespace {

const std::string* textColumn(const Row& row, std::string_view column) {
  const SqlValue* v = row.find(column);
  return v ? std::get_if<std::string>(v) : nullptr;
}

std::string flatText(const FlatObject& o, std::string_view key, std::string_view fallback = {}) {
  const FlatValue* v = flatMember(o, key);
  return std::string(v && v->kind == FlatValue::Kind::String ? v->str() : fallback);
}

OptString flatOptText(const FlatObject& o, std::string_view key) {
  const FlatValue* v = flatMember(o, key);
  if (v && v->kind == FlatValue::Kind::String) return std::string(v->str());
  return std::nullopt;
}

bool flatFlag(const FlatObject& o, std::string_view key, bool fallback) {
  const FlatValue* v = flatMember(o, key);
  if (!v) return fallback;
  if (v->kind == FlatValue::Kind::Bool) return v->boolean;
  if (v->kind == FlatValue::Kind::Number) return v->number != 0;
  return fallback;
}

std::string flatId(const FlatObject& o) {
  std::string id = flatText(o, "id");
  return id.empty() ? newId() : id;
}

}  // namespace

std::optional<std::vector<KeyValueRow>> fastKeyValueRows(const Row& row, std::string_view column) {
  const std::string* text = textColumn(row, column);
  if (!text) return std::nullopt;
  auto list = parseFlatObjectList(*text);
  if (!list) return std::nullopt;
  std::vector<KeyValueRow> out;
  out.reserve(list->size());
  for (const FlatObject& o : *list)
    out.push_back(KeyValueRow{flatId(o), flatText(o, "key"), flatText(o, "value"), flatFlag(o, "enabled", true)});
  return out;
}

std::optional<std::vector<Variable>> fastVariables(const Row& row, std::string_view column) {
  const std::string* text = textColumn(row, column);
  if (!text) return std::nullopt;
  auto list = parseFlatObjectList(*text);
  if (!list) return std::nullopt;
  std::vector<Variable> out;
  out.reserve(list->size());
  for (const FlatObject& o : *list)
    out.push_back(Variable{flatId(o), flatText(o, "key"), flatText(o, "value"), flatFlag(o, "secret", false),
                           flatFlag(o, "enabled", true)});
  return out;
}

std::optional<RequestAuth> fastAuth(const Row& row, std::string_view defaultType) {
  const std::string* text = textColumn(row, "auth");
  if (!text) return std::nullopt;
  auto o = parseFlatObject(*text);
  if (!o) return std::nullopt;
  RequestAuth a;
  a.type = flatText(*o, "type", defaultType);
  a.bearerToken = flatOptText(*o, "bearerToken");
  a.basicUsername = flatOptText(*o, "basicUsername");
  a.basicPassword = flatOptText(*o, "basicPassword");
  a.apiKeyName = flatOptText(*o, "apiKeyName");
  a.apiKeyValue = flatOptText(*o, "apiKeyValue");
  a.apiKeyIn = flatOptText(*o, "apiKeyIn");
  return a;
}

std::optional<RequestSettings> fastSettings(const Row& row) {
  const std::string* text = textColumn(row, "settings");
  if (!text) return std::nullopt;
  auto o = parseFlatObject(*text);
  if (!o) return std::nullopt;
  RequestSettings s;
  s.followRedirects = flatFlag(*o, "followRedirects", true);
  s.verifyTls = flatFlag(*o, "verifyTls", true);
  const FlatValue* timeout = flatMember(*o, "timeoutMs");
  // Only plain whole numbers take the fast path; anything else is left to the full parser.
  if (timeout && timeout->kind == FlatValue::Kind::Number) {
    if (!std::isfinite(timeout->number) || std::abs(timeout->number) > 9e15) return std::nullopt;
    const auto ms = static_cast<std::int64_t>(std::llround(timeout->number));
    s.timeoutMs = ms >= 1 ? ms : 30000;
  }
  return s;
}

std::optional<RequestScripts> fastScripts(const Row& row) {
  const std::string* text = textColumn(row, "scripts");
  if (!text) return std::nullopt;
  auto o = parseFlatObject(*text);
  if (!o) return std::nullopt;
  return RequestScripts{flatText(*o, "preRequest"), flatText(*o, "postResponse")};
}

std::optional<RequestBody> fastBody(const Row& row) {
  const std::string* text = textColumn(row, "body");
  if (!text) return std::nullopt;
  auto o = parseFlatObject(*text);  // bodies with form rows hold arrays: full parser
  if (!o) return std::nullopt;
  RequestBody b;
  b.mode = flatText(*o, "mode", "none");
  b.rawLanguage = flatText(*o, "rawLanguage", "json");
  b.raw = flatOptText(*o, "raw");
  return b;
}

}  // namespace vexlo::core::db
