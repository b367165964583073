// JSON codecs of the records; object keys are exactly the field names because they are a storage format.
#pragma once

#include <string>
#include <string_view>

#include "core/json.h"
#include "core/records/records.h"

namespace vexlo::core::records {

// Writing. Optional fields that are absent are left out; absent references are written as null.
Json toJson(const Workspace& v);
Json toJson(const KeyValueRow& v);
Json toJson(const FormDataRow& v);
Json toJson(const RequestBody& v);
Json toJson(const RequestAuth& v);
Json toJson(const RequestSettings& v);
Json toJson(const RequestScripts& v);
Json toJson(const Variable& v);
Json toJson(const Collection& v);
Json toJson(const Folder& v);
Json toJson(const Request& v);
Json toJson(const Environment& v);
Json toJson(const ResponseRecord& v);
Json toJson(const HistoryEntry& v);
Json toJson(const Tab& v);
Json toJson(const UiSession& v);
Json toJson(const std::vector<KeyValueRow>& rows);
Json toJson(const std::vector<Variable>& vars);

// Reading is lenient: a missing or mistyped field takes its default, so stored data from older
// versions or damaged rows still loads. A row without an id gets a fresh one so row ids stay usable.
Workspace workspaceFromJson(const Json& j);
KeyValueRow keyValueRowFromJson(const Json& j);
FormDataRow formDataRowFromJson(const Json& j);
RequestBody requestBodyFromJson(const Json& j);
// `defaultType` is used when the value is no object or has no text `type` ("inherit" for requests,
// "none" for collections).
RequestAuth requestAuthFromJson(const Json& j, std::string_view defaultType = "inherit");
RequestSettings requestSettingsFromJson(const Json& j);
RequestScripts requestScriptsFromJson(const Json& j);
Variable variableFromJson(const Json& j);
Collection collectionFromJson(const Json& j);
Folder folderFromJson(const Json& j);
Request requestFromJson(const Json& j);
Environment environmentFromJson(const Json& j);
// Applies the arrival normalisation: "base64" stays, any other encoding becomes "utf8";
// `bodyTruncated` only for a literal true; a timestamp without "T" is seconds since the epoch.
// Anything missing takes the empty response's value (timestamp now).
ResponseRecord responseRecordFromJson(const Json& j);
HistoryEntry historyEntryFromJson(const Json& j);
Tab tabFromJson(const Json& j);
// A session whose `version` is not 1 is reported as nothing: stored sessions of another shape are ignored.
std::optional<UiSession> uiSessionFromJson(const Json& j);
std::vector<KeyValueRow> keyValueRowsFromJson(const Json& j);
std::vector<FormDataRow> formDataRowsFromJson(const Json& j);
std::vector<Variable> variablesFromJson(const Json& j);

// The empty response: status 0, no headers, empty body, "utf8", timestamp now.
ResponseRecord emptyResponse();

// Parses JSON text; text that does not parse gives a discarded value (is_discarded()).
Json parseJsonText(std::string_view text);
// The depth of the deepest array or object in JSON text (0 for a scalar), read without parsing
// and without recursion; counting stops once it passes `limit`. Outside text is checked with it
// before parsing: the parser copes with any depth, but writing or copying a value recurses.
int jsonNestingDepth(std::string_view text, int limit);
// Compact JSON text; invalid UTF-8 inside strings is replaced rather than throwing.
std::string dumpJson(const Json& j);

// The value of a variable list as stored: every secret variable's value blanked.
std::vector<Variable> blankSecretValues(std::vector<Variable> vars);

}  // namespace vexlo::core::records
