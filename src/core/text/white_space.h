// Trimming white space from UTF-8 text, by one of two sets that differ on purpose:
// - Unicode's White_Space property: request ids and header names, as a native string trim does;
// - the set JavaScript's String.prototype.trim removes (White_Space less U+0085, plus the
//   byte-order mark U+FEFF): variable names and everything scripts compare with their own trim.
#pragma once

#include <string>
#include <string_view>

namespace vexlo::core::text {

std::string_view trimUnicodeWhiteSpace(std::string_view text);
// Blank tests stop at the first character that is not white space (bodies may be megabytes long).
bool isUnicodeBlank(std::string_view text);

std::string_view trimJsWhiteSpace(std::string_view text);
inline std::string trimmedJsWhiteSpace(std::string_view text) { return std::string(trimJsWhiteSpace(text)); }
bool isJsBlank(std::string_view text);

}  // namespace vexlo::core::text
