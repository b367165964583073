// Mapping between database rows and records, and the cloud payloads built from records.
#include "core/db/internal/row_mapping.h"

#include "core/db/internal/flat_columns.h"
#include "core/records/record_json.h"
#include "core/text/utf8.h"

namespace vexlo::core::db {
namespace {

// A JSON column: absent, NULL or unparsable → discarded value (the codecs read their defaults).
Json jsonColumn(const Row& row, std::string_view column) {
  const SqlValue* v = row.find(column);
  if (!v) return Json(Json::value_t::discarded);
  // Only text values are parsed; any other stored type falls through to the discarded value.
  if (const auto* s = std::get_if<std::string>(v)) {
    // Most list columns of a request hold no rows; skip the parser for them.
    if (*s == "[]") return Json::array();
    if (*s == "{}") return Json::object();
    return records::parseJsonText(*s);
  }
  return Json(Json::value_t::discarded);
}

// A JSON column as the flat reader gave it or, when it declined, as the codec reads the parsed text.
// Both read with the same field tables, and a codec given no object answers the record's defaults,
// which is also what an absent, NULL or damaged column reads as.
template <class T, class Codec>
T fastOrCodec(std::optional<T> fast, const Row& row, std::string_view column, Codec&& codec) {
  // The codec is only called when the fast reader returned nullopt.
  return fast ? std::move(*fast) : codec(jsonColumn(row, column));
}

records::OptString nullableText(const Row& row, std::string_view column) { return row.text(column); }

// An absent value becomes JSON null, so payload fields built with it are present as null rather
// than left out.
Json nullable(const records::OptString& v) { return v ? Json(*v) : Json(nullptr); }

}  // namespace

std::vector<records::Variable> variablesFromColumn(const Row& row, std::string_view column) {
  return fastOrCodec(fastVariables(row, column), row, column, records::variablesFromJson);
}

// Text columns fall back to empty strings and integers to 0 through textOr and value_or, so a row
// maps without an error.
records::Workspace workspaceFromRow(const Row& row) {
  records::Workspace w;
  w.id = row.textOr("id", "");
  w.name = row.textOr("name", "");
  // Any non-zero integer reads as true.
  w.isPersonal = row.integer("is_personal").value_or(0) != 0;
  w.createdBy = nullableText(row, "created_by");
  w.createdAt = row.textOr("created_at", "");
  return w;
}

records::Collection collectionFromRow(const Row& row) {
  records::Collection c;
  c.id = row.textOr("id", "");
  c.workspaceId = nullableText(row, "workspace_id");
  c.ownerId = nullableText(row, "owner_id");
  c.name = row.textOr("name", "");
  c.description = row.textOr("description", "");
  // Collections read auth with DEFAULT_COLLECTION_AUTH and requests with DEFAULT_REQUEST_AUTH.
  // Each lambda hands the codec the same default as the fast reader.
  c.auth = fastOrCodec(fastAuth(row, records::DEFAULT_COLLECTION_AUTH), row, "auth",
                       [](const Json& j) { return records::requestAuthFromJson(j, records::DEFAULT_COLLECTION_AUTH); });
  c.variables = variablesFromColumn(row);
  c.sortOrder = row.integer("sort_order").value_or(0);
  c.favorite = row.integer("favorite").value_or(0) != 0;
  c.createdBy = nullableText(row, "created_by");
  c.updatedBy = nullableText(row, "updated_by");
  c.createdAt = row.textOr("created_at", "");
  c.updatedAt = row.textOr("updated_at", "");
  c.deletedAt = nullableText(row, "deleted_at");
  return c;
}

records::Folder folderFromRow(const Row& row) {
  records::Folder f;
  f.id = row.textOr("id", "");
  f.workspaceId = nullableText(row, "workspace_id");
  f.ownerId = nullableText(row, "owner_id");
  f.collectionId = row.textOr("collection_id", "");
  f.parentFolderId = nullableText(row, "parent_folder_id");
  f.name = row.textOr("name", "");
  f.sortOrder = row.integer("sort_order").value_or(0);
  f.createdBy = nullableText(row, "created_by");
  f.updatedBy = nullableText(row, "updated_by");
  f.createdAt = row.textOr("created_at", "");
  f.updatedAt = row.textOr("updated_at", "");
  f.deletedAt = nullableText(row, "deleted_at");
  return f;
}

// Every JSON column goes through fastOrCodec, so a damaged column yields only that field's default
// while the rest of the row still maps.
records::Request requestFromRow(const Row& row) {
  records::Request r;
  r.id = row.textOr("id", "");
  r.workspaceId = nullableText(row, "workspace_id");
  r.ownerId = nullableText(row, "owner_id");
  r.collectionId = row.textOr("collection_id", "");
  r.folderId = nullableText(row, "folder_id");
  r.name = row.textOr("name", "");
  r.method = row.textOr("method", "");
  r.url = row.textOr("url", "");
  r.headers = fastOrCodec(fastKeyValueRows(row, "headers"), row, "headers", records::keyValueRowsFromJson);
  r.queryParams =
      fastOrCodec(fastKeyValueRows(row, "query_params"), row, "query_params", records::keyValueRowsFromJson);
  r.body = fastOrCodec(fastBody(row), row, "body", records::requestBodyFromJson);
  r.auth = fastOrCodec(fastAuth(row, records::DEFAULT_REQUEST_AUTH), row, "auth",
                       [](const Json& j) { return records::requestAuthFromJson(j, records::DEFAULT_REQUEST_AUTH); });
  r.settings = fastOrCodec(fastSettings(row), row, "settings", records::requestSettingsFromJson);
  r.scripts = fastOrCodec(fastScripts(row), row, "scripts", records::requestScriptsFromJson);
  r.sortOrder = row.integer("sort_order").value_or(0);
  r.createdBy = nullableText(row, "created_by");
  r.updatedBy = nullableText(row, "updated_by");
  r.createdAt = row.textOr("created_at", "");
  r.updatedAt = row.textOr("updated_at", "");
  r.deletedAt = nullableText(row, "deleted_at");
  return r;
}

records::Environment environmentFromRow(const Row& row) {
  records::Environment e;
  e.id = row.textOr("id", "");
  e.collectionId = row.textOr("collection_id", "");
  e.name = row.textOr("name", "");
  e.variables = variablesFromColumn(row);
  e.isActive = row.integer("is_active").value_or(0) != 0;
  // When this is null, environmentPayload falls back to the user id passed to it.
  e.cloudUserId = nullableText(row, "cloud_user_id");
  e.createdAt = row.textOr("created_at", "");
  e.updatedAt = row.textOr("updated_at", "");
  return e;
}

records::HistoryEntry historyFromRow(const Row& row) {
  records::HistoryEntry h;
  h.id = row.textOr("id", "");
  h.method = row.textOr("method", "");
  h.url = row.textOr("url", "");
  // The listed history reads no request (Repository::loadHistory): the record stays empty.
  if (row.has("request_json")) {
    const Json request = jsonColumn(row, "request_json");
    // A value that is not an object, such as an array or damaged text, is read as an empty object,
    // which gives a request of defaults.
    h.request = records::requestFromJson(request.is_object() ? request : Json::object());
  }
  // Unlike request_json, the response is always read; a missing or damaged column gives a default
  // response.
  const Json response = jsonColumn(row, "response_json");
  h.response = records::responseRecordFromJson(response.is_object() ? response : Json::object());
  h.createdAt = row.textOr("created_at", "");
  return h;
}

// Builds the collection's cloud payload. Variables go with secret values blanked, favorite as 1 or
// 0, and optional fields as null.
Json collectionPayload(const records::Collection& c) {
  return Json{{"id", c.id},
              {"workspace_id", nullable(c.workspaceId)},
              {"name", c.name},
              {"description", c.description},
              {"auth", records::toJson(c.auth)},
              {"variables", records::toJson(records::blankSecretValues(c.variables))},
              {"sort_order", c.sortOrder},
              {"favorite", c.favorite ? 1 : 0},
              {"created_by", nullable(c.createdBy)},
              {"updated_by", nullable(c.updatedBy)},
              {"created_at", c.createdAt},
              {"deleted_at", nullable(c.deletedAt)}};
}

Json folderPayload(const records::Folder& f) {
  return Json{{"id", f.id},
              {"workspace_id", nullable(f.workspaceId)},
              {"collection_id", f.collectionId},
              {"parent_folder_id", nullable(f.parentFolderId)},
              {"name", f.name},
              {"sort_order", f.sortOrder},
              {"created_by", nullable(f.createdBy)},
              {"updated_by", nullable(f.updatedBy)},
              {"created_at", f.createdAt},
              {"deleted_at", nullable(f.deletedAt)}};
}

// Structured fields are sent as nested JSON values, not as the text stored in the local columns.
Json requestPayload(const records::Request& r) {
  return Json{{"id", r.id},
              {"workspace_id", nullable(r.workspaceId)},
              {"collection_id", r.collectionId},
              {"folder_id", nullable(r.folderId)},
              {"name", r.name},
              {"method", r.method},
              {"url", r.url},
              {"headers", records::toJson(r.headers)},
              {"query_params", records::toJson(r.queryParams)},
              {"body", records::toJson(r.body)},
              {"auth", records::toJson(r.auth)},
              {"settings", records::toJson(r.settings)},
              {"scripts", records::toJson(r.scripts)},
              {"sort_order", r.sortOrder},
              {"created_by", nullable(r.createdBy)},
              {"updated_by", nullable(r.updatedBy)},
              {"created_at", r.createdAt},
              {"deleted_at", nullable(r.deletedAt)}};
}

// user_id is the environment's own cloud user when set, else userId. deleted_at comes from the
// caller, since the environments table has no such column.
Json environmentPayload(const records::Environment& e, const std::optional<std::string>& userId,
                        const std::optional<std::string>& workspaceId, const std::optional<std::string>& deletedAt) {
  return Json{{"id", e.id},
              {"user_id", nullable(e.cloudUserId ? std::optional<std::string>(e.cloudUserId) : userId)},
              {"collection_id", e.collectionId},
              {"workspace_id", nullable(workspaceId)},
              {"name", e.name},
              {"variables", records::toJson(records::blankSecretValues(e.variables))},
              {"is_active", e.isActive},
              {"created_at", e.createdAt},
              {"updated_at", e.updatedAt},
              {"deleted_at", nullable(deletedAt)}};
}

// Copies the response for upload, dropping the local spill path and capping the body at
// HISTORY_CLOUD_BODY_CHARS UTF-16 units.
Json cappedHistoryResponse(const records::ResponseRecord& response) {
  records::ResponseRecord capped = response;
  capped.bodySpillPath.reset();
  // A body already marked truncated is re-cut even when short, so its bodyBytes is recomputed as
  // well.
  if (capped.bodyTruncated || text::utf16Length(capped.body) > HISTORY_CLOUD_BODY_CHARS) {
    capped.body = std::string(text::utf16Prefix(capped.body, HISTORY_CLOUD_BODY_CHARS));
    capped.bodyTruncated = true;
    // bodyBytes then counts UTF-16 units of the kept body. Example: were the cap 2,000, a
    // 5,000-unit body keeps 2,000 units and bodyBytes becomes 2,000.
    capped.bodyBytes = static_cast<std::int64_t>(text::utf16Length(capped.body));
  }
  return records::toJson(capped);
}

// The request is sent whole; only the response goes through the cap.
Json historyPayload(const records::HistoryEntry& entry, const std::string& userId) {
  return Json{{"id", entry.id},
              {"user_id", userId},
              {"method", entry.method},
              {"url", entry.url},
              {"request_json", records::toJson(entry.request)},
              {"response_json", cappedHistoryResponse(entry.response)},
              {"created_at", entry.createdAt}};
}

}  // namespace vexlo::core::db
