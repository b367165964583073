// Record factories and the normalisation a request goes through before it is edited.
#pragma once

#include <string>

#include "core/json.h"
#include "core/records/records.h"

namespace vexlo::core::records {

// A row with a fresh id, empty key and value, enabled.
KeyValueRow emptyRow();

// A request at every default (fresh id, one empty header row and one empty query row, "GET",
// body "none"/"json", auth "inherit", both timestamps the same instant). Each field named in
// `overrides` (an object keyed by field name, e.g. {"name": "x", "collectionId": "c1"}) replaces
// its default.
Request newRequestRecord(const Json& overrides = Json::object());

// "urlencoded" bodies become "form-data" with the rows copied as text rows; other bodies unchanged.
RequestBody urlencodedToFormData(RequestBody body);
// The mode derived from content: raw text wins, then form rows with content, else "none".
RequestBody normalizeBodyForEditing(RequestBody body);
// A copy with its body normalised for editing.
Request normalizeDraft(Request request);

// The row after the user chose a file for it: type "file", `filePath`, `value` = path, and
// `fileName` = last component of the path (split at "/" or "\").
FormDataRow withChosenFile(FormDataRow row, const std::string& path);

}  // namespace vexlo::core::records
