// Small rules of the request editor's fields: the timeout text, cURL paste detection, Beautify's availability.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace vexlo::core::editor {

// The timeout in milliseconds the text names, or the message shown under the field: "Enter a timeout
// in milliseconds" (blank), "Use a whole number of milliseconds" (not a finite whole number),
// "Timeout must be at least 1 ms" (below 1).
struct TimeoutError {
  std::string message;
};
std::variant<std::int64_t, TimeoutError> parseTimeoutText(std::string_view text);

// Whether pasted text is a cURL command to import rather than text to insert: trimmed, it starts with
// the word curl or curl.exe (any case) followed by white space or the end; or a line starts with
// one of % $ # > and at most 24 characters, then curl/curl.exe and white space; or a line starts with
// curl/curl.exe and white space.
bool looksLikeCurlPaste(std::string_view text);

// Beautify is offered for raw bodies that are not blank and are JSON by language, or that start
// with "{" or "[" (leading byte-order mark dropped, trimmed).
bool canBeautify(std::string_view mode, std::string_view language, std::string_view raw);

}  // namespace vexlo::core::editor
