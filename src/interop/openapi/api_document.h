// Recognising an OpenAPI or Swagger document in a downloaded body or a file, and the loader's notes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace vexlo::interop::openapi {

// A document found for what the user entered.
struct LoadedDocument {
  std::string sourceUrl;    // the address (or file path) as entered, trimmed
  std::string resolvedUrl;  // where the document was found
  core::Json document;
};

// What the loader sends for each candidate location.
inline constexpr const char* kDownloadAccept = "application/json, text/javascript, */*";
inline constexpr const char* kDownloadUserAgent = "Vexlo-Swagger-Import";
inline constexpr int kDownloadTimeoutMs = 30000;

inline constexpr const char* kNoDocumentAtUrl = "Could not load an OpenAPI document from that URL.";
inline constexpr const char* kNoDocumentInFile = "Could not load an OpenAPI document from that file.";
// The failure message lists this many attempts at most.
inline constexpr std::size_t kMaxTriedNotes = 8;

// An object with a `paths` object and either `openapi` text starting with "3" or `swagger` "2.0".
bool isOpenApiDocument(const core::Json& value);

// The document in a body, or why there is none (the reason of the loader's note).
struct BodyVerdict {
  std::optional<core::Json> document;
  std::string reason;  // "empty body", "no swaggerDoc", "JSON is not OpenAPI/Swagger", …
};

// Reads a body fetched from `location`. A script (the location ends in ".js") or a page that
// mentions "swaggerDoc" in double quotes gives the object after that text, found by counting
// braces; anything else is read as JSON, and text that is not JSON as YAML.
BodyVerdict examineDocumentBody(std::string_view location, std::string_view body);

// The braces-balanced object that follows "swaggerDoc" in double quotes, or nothing.
std::optional<std::string_view> swaggerDocSlice(std::string_view body);

// "<location> → <reason>".
std::string triedNote(std::string_view location, std::string_view reason);
// `firstLine`, "Tried:" and the first kMaxTriedNotes notes, one per line.
std::string loadFailureMessage(std::string_view firstLine, const std::vector<std::string>& notes);

}  // namespace vexlo::interop::openapi
