// Record factories and the normalisation a request goes through before it is edited.
#include "core/records/request_factory.h"

#include "core/records/ids.h"
#include "core/records/record_json.h"
#include "core/text/white_space.h"

namespace vexlo::core::records {

KeyValueRow emptyRow() { return KeyValueRow{newId(), "", "", true}; }

// Builds the defaults first; only when `overrides` is a non-empty object does it serialise them
// and replace each key the serialised record already has, so unknown keys are dropped, and
// `requestFromJson` rebuilds the record from the merged object.
Request newRequestRecord(const Json& overrides) {
  Request r;
  r.id = newId();
  r.headers = {emptyRow()};
  r.queryParams = {emptyRow()};
  r.createdAt = nowIso();
  r.updatedAt = r.createdAt;
  if (!overrides.is_object() || overrides.empty()) return r;
  Json merged = toJson(r);
  for (const auto& [key, value] : overrides.items())
    if (merged.contains(key)) merged[key] = value;
  return requestFromJson(merged);
}

// The urlencoded rows are left in place beside the new form rows; with no urlencoded rows the form
// data becomes an empty list, not absent.
RequestBody urlencodedToFormData(RequestBody body) {
  if (body.mode != "urlencoded") return body;
  std::vector<FormDataRow> rows;
  if (body.urlencoded) {
    rows.reserve(body.urlencoded->size());
    for (const KeyValueRow& row : *body.urlencoded) {
      FormDataRow copy;
      copy.id = row.id;
      copy.key = row.key;
      copy.value = row.value;
      copy.enabled = row.enabled;
      // Urlencoded rows hold no files, so every copy is a text row.
      copy.type = "text";
      rows.push_back(std::move(copy));
    }
  }
  body.formData = std::move(rows);
  body.mode = "form-data";
  return body;
}

// Converting first lets urlencoded content count as form rows. Non-blank raw text wins: raw "{}"
// with form rows gives "raw", while raw "  " with a row keyed "a" gives "form-data".
RequestBody normalizeBodyForEditing(RequestBody body) {
  body = urlencodedToFormData(std::move(body));
  if (body.raw && !text::isJsBlank(*body.raw)) {
    body.mode = "raw";
    return body;
  }
  bool formHasContent = false;
  if (body.formData) {
    for (const FormDataRow& row : *body.formData) {
      // A row counts if its key or value is non-blank, or it has a non-empty file path.
      if (!text::isJsBlank(row.key) || !text::isJsBlank(row.value) || (row.filePath && !row.filePath->empty())) {
        formHasContent = true;
        break;
      }
    }
  }
  body.mode = formHasContent ? "form-data" : "none";
  return body;
}

Request normalizeDraft(Request request) {
  request.body = normalizeBodyForEditing(std::move(request.body));
  return request;
}

FormDataRow withChosenFile(FormDataRow row, const std::string& path) {
  row.type = "file";
  row.filePath = path;
  row.value = path;
  // For "C:\\docs/a.txt" the cut falls at the last separator, giving "a.txt"; a path with no
  // separator is kept whole.
  const auto cut = path.find_last_of("/\\");
  row.fileName = cut == std::string::npos ? path : path.substr(cut + 1);
  return row;
}

}  // namespace vexlo::core::records
