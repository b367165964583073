// Validation and normalisation of cloud rows of the data tables (collections, folders, requests).
#include "core/db/internal/cloud_row.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/records/ids.h"
#include "core/records/record_json.h"
#include "core/records/records.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace vexlo::core::db {
namespace {

// A missing key yields a shared default-constructed Json, which is null, so callers can test the
// value without checking presence.
const Json& member(const Json& row, const std::string& key) {
  static const Json kAbsent;
  auto it = row.find(key);
  return it == row.end() ? kAbsent : *it;
}

// Non-strings, empty strings and whitespace-only strings all count as blank.
bool nonBlankText(const Json& v) { return v.is_string() && !text::isJsBlank(v.get_ref<const std::string&>()); }

// Converts any scalar to text: null gives "", true gives "true", 42 gives "42", 1.5 gives its JSON
// form "1.5"; arrays and objects give "".
Json asText(const Json& v) {
  if (v.is_string()) return v;
  if (v.is_null()) return "";
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
  if (v.is_number()) return v.dump();
  return "";
}

// Numbers are true when non-zero; of strings only "1" and "true" are true, so "TRUE" or "yes" give
// false.
Json asBoolean(const Json& v) {
  if (v.is_boolean()) return v;
  if (v.is_number()) return v.get<double>() != 0;
  if (v.is_string()) return v == "1" || v == "true";
  return false;
}

// Integers pass through; other numbers and trimmed numeric strings are parsed, so " 2.5 " gives
// 2.5 and "3.0" gives 3, while "12px", "", "abc", NaN and infinities give 0.
Json asNumber(const Json& v) {
  if (v.is_number_integer()) return v;
  double d = std::nan("");
  if (v.is_number()) {
    d = v.get<double>();
  } else if (v.is_string()) {
    const std::string s = text::trimmedJsWhiteSpace(v.get_ref<const std::string&>());
    char* end = nullptr;
    if (!s.empty()) d = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use, so a leftover character means only part
    // of the text was numeric and the whole value is rejected.
    if (s.empty() || *end != '\0') d = std::nan("");
  }
  if (!std::isfinite(d)) return 0;
  // Whole values below 9e15 become integers; that bound stays under 2^53, the range where a double
  // holds every integer exactly.
  if (d == std::floor(d) && std::abs(d) < 9e15) return static_cast<std::int64_t>(d);
  return d;
}

// A JSON part: text is parsed; what is not of the wanted shape takes the fallback.
Json parsedPart(const Json& v, bool wantArray, const Json& fallback) {
  // A string is parsed as JSON text; whatever comes back that is not an array (or object, when
  // wantArray is false) is replaced by the fallback.
  Json value = v.is_string() ? records::parseJsonText(v.get_ref<const std::string&>()) : v;
  if (wantArray ? value.is_array() : value.is_object()) return value;
  return fallback;
}

// Blank or non-string values are stored as JSON null rather than as empty text.
Json nullableText(const Json& v) { return nonBlankText(v) ? v : Json(nullptr); }

// The value is upper-cased before the lookup, so "get" becomes "GET"; anything not in the method
// list, non-strings included, becomes the default method.
Json method(const Json& v) {
  const std::string upper = v.is_string() ? text::asciiUpper(v.get_ref<const std::string&>()) : std::string();
  const auto& methods = records::httpMethods();
  return std::find(methods.begin(), methods.end(), upper) != methods.end() ? upper
                                                                           : std::string(records::DEFAULT_METHOD);
}

// The result always has both script keys; a missing, non-string or unparsable part becomes "".
Json scripts(const Json& v) {
  Json parsed = v.is_string() ? records::parseJsonText(v.get_ref<const std::string&>()) : v;
  auto part = [&](const char* key) -> Json {
    if (!parsed.is_object()) return "";
    auto it = parsed.find(key);
    return it != parsed.end() && it->is_string() ? *it : Json("");
  };
  return Json{{"preRequest", part("preRequest")}, {"postResponse", part("postResponse")}};
}

// The secret flag goes through asBoolean, so true, 1, "1" and "true" all mark a variable secret;
// its value is emptied only where a value key is present.
Json blankedVariables(Json list) {
  for (Json& v : list)
    if (v.is_object() && asBoolean(v.value("secret", Json(false))).get<bool>() && v.contains("value")) v["value"] = "";
  return list;
}

}  // namespace

// An unknown table answers the empty list, which isDataTable reads as not a data table.
const std::vector<std::string>& cloudColumns(std::string_view table) {
  static const std::vector<std::string> kCollections{"id",         "workspace_id", "name",       "description",
                                                     "auth",       "variables",    "sort_order", "favorite",
                                                     "created_by", "updated_by",   "created_at", "deleted_at"};
  static const std::vector<std::string> kFolders{"id",         "workspace_id", "collection_id", "parent_folder_id",
                                                 "name",       "sort_order",   "created_by",    "updated_by",
                                                 "created_at", "deleted_at"};
  static const std::vector<std::string> kRequests{
      "id",      "workspace_id", "collection_id", "folder_id",  "name",       "method",
      "url",     "headers",      "query_params",  "body",       "auth",       "settings",
      "scripts", "sort_order",   "created_by",    "updated_by", "created_at", "deleted_at"};
  static const std::vector<std::string> kNone;
  if (table == "collections") return kCollections;
  if (table == "folders") return kFolders;
  if (table == "requests") return kRequests;
  return kNone;
}

bool isDataTable(std::string_view table) { return !cloudColumns(table).empty(); }

// The output holds exactly the table's cloud columns, each coerced to one type; input keys outside
// that list are dropped.
Result<Json> normalizeCloudRow(std::string_view table, const Json& input) {
  const std::string name(table);
  if (!isDataTable(table)) return fail("Unknown sync table " + name);
  // A non-object input is treated as an empty object, so it fails on the missing id below.
  const Json row = input.is_object() ? input : Json::object();
  if (!nonBlankText(member(row, "id"))) return fail(name + " sync is missing id");
  if (!nonBlankText(member(row, "workspace_id"))) return fail(name + " sync is missing workspace_id");
  // Folders and requests must belong to a collection; a collection row has no collection_id
  // column.
  if (table != "collections" && !nonBlankText(member(row, "collection_id")))
    return fail(name + " sync is missing collection_id");

  const bool collections = table == "collections";
  Json out = Json::object();
  for (const std::string& column : cloudColumns(table)) {
    const Json& v = member(row, column);
    // These key columns were checked as non-blank text above and are copied unchanged.
    if (column == "id" || column == "workspace_id" || column == "collection_id") {
      out[column] = v;
    } else if (column == "favorite") {
      out[column] = asBoolean(v);
    } else if (column == "sort_order") {
      out[column] = asNumber(v);
    } else if (column == "name" || column == "description" || column == "url") {
      out[column] = asText(v);
    } else if (column == "method") {
      out[column] = method(v);
    } else if (column == "auth") {
      // The default auth differs by table: collections and requests each fall back to their own
      // default type.
      const std::string_view type = collections ? records::DEFAULT_COLLECTION_AUTH : records::DEFAULT_REQUEST_AUTH;
      out[column] = parsedPart(v, false, records::toJson(records::authOfType(type)));
    } else if (column == "variables") {
      Json list = parsedPart(v, true, Json::array());
      // Only collection variables have secret values blanked.
      out[column] = collections ? blankedVariables(std::move(list)) : std::move(list);
    } else if (column == "headers" || column == "query_params") {
      out[column] = parsedPart(v, true, Json::array());
    } else if (column == "body") {
      out[column] = parsedPart(v, false, records::toJson(records::RequestBody{}));
    } else if (column == "settings") {
      out[column] = parsedPart(v, false, records::toJson(records::RequestSettings{}));
    } else if (column == "scripts") {
      out[column] = scripts(v);
    } else if (column == "created_at") {
      // A missing or empty creation time is replaced by the current time, so every normalised row
      // carries one.
      out[column] = v.is_string() && !v.get_ref<const std::string&>().empty() ? v : Json(records::nowIso());
    } else {  // created_by, updated_by, folder_id, parent_folder_id, deleted_at
      out[column] = nullableText(v);
    }
  }
  return out;
}

}  // namespace vexlo::core::db
