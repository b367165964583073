// The two decoders of each flat JSON column side by side (flat reader, JSON codec), for the checks that they agree.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/internal/flat_columns.h"
#include "core/db/sqlite_database.h"
#include "core/json.h"
#include "core/records/record_json.h"

namespace vexlo::testing {

using core::db::Row;
using core::db::SqlValue;

// One column the flat reader can take. Both decoders give the record as JSON so that columns of
// every record type fit one table; `fast` answers nothing when the flat reader declines the value.
struct ColumnDecoders {
  std::string name;    // what the column holds, for messages
  std::string column;  // the column's name in a row
  std::function<std::optional<core::Json>(const Row&)> fast;
  std::function<core::Json(std::string_view text)> codec;  // what row mapping falls back to
};

// A row holding one column.
inline Row columnRow(const std::string& column, SqlValue value) {
  return Row(std::make_shared<const std::vector<std::string>>(std::vector<std::string>{column}),
             std::vector<SqlValue>{std::move(value)});
}

// A list row without an id gets a fresh one, different in every decoding: ids that do not occur in
// the column text are replaced by one marker so that two decodings can be compared.
inline core::Json maskFreshIds(core::Json decoded, std::string_view text) {
  if (!decoded.is_array()) return decoded;
  for (core::Json& item : decoded) {
    auto id = item.find("id");
    if (id != item.end() && id->is_string() && text.find(id->get_ref<const std::string&>()) == std::string_view::npos)
      *id = "<fresh>";
  }
  return decoded;
}

inline const std::vector<ColumnDecoders>& columnDecoders() {
  using namespace core;
  using namespace core::db;
  auto toJsonOpt = [](const auto& record) -> std::optional<core::Json> {
    if (!record) return std::nullopt;
    return core::records::toJson(*record);
  };
  static const std::vector<ColumnDecoders> all{
      {"headers", "headers", [=](const Row& r) { return toJsonOpt(fastKeyValueRows(r, "headers")); },
       [](std::string_view t) {
         return core::records::toJson(core::records::keyValueRowsFromJson(core::records::parseJsonText(t)));
       }},
      {"variables", "variables", [=](const Row& r) { return toJsonOpt(fastVariables(r, "variables")); },
       [](std::string_view t) {
         return core::records::toJson(core::records::variablesFromJson(core::records::parseJsonText(t)));
       }},
      {"request auth", "auth", [=](const Row& r) { return toJsonOpt(fastAuth(r, "inherit")); },
       [](std::string_view t) {
         return core::records::toJson(core::records::requestAuthFromJson(core::records::parseJsonText(t), "inherit"));
       }},
      {"collection auth", "auth", [=](const Row& r) { return toJsonOpt(fastAuth(r, "none")); },
       [](std::string_view t) {
         return core::records::toJson(core::records::requestAuthFromJson(core::records::parseJsonText(t), "none"));
       }},
      {"settings", "settings", [=](const Row& r) { return toJsonOpt(fastSettings(r)); },
       [](std::string_view t) {
         return core::records::toJson(core::records::requestSettingsFromJson(core::records::parseJsonText(t)));
       }},
      {"scripts", "scripts", [=](const Row& r) { return toJsonOpt(fastScripts(r)); },
       [](std::string_view t) {
         return core::records::toJson(core::records::requestScriptsFromJson(core::records::parseJsonText(t)));
       }},
      {"body", "body", [=](const Row& r) { return toJsonOpt(fastBody(r)); },
       [](std::string_view t) {
         return core::records::toJson(core::records::requestBodyFromJson(core::records::parseJsonText(t)));
       }},
  };
  return all;
}

}  // namespace vexlo::testing
