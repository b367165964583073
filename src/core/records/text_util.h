// Small text helpers on UTF-8 strings: trimming the way scripts trim, ASCII lower-casing, UTF-16 lengths.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vexlo::core {

// Removes leading and trailing white space: ASCII white space and the Unicode space separators,
// line and paragraph separators, no-break spaces and the byte-order mark.
std::string_view trimView(std::string_view text);
inline std::string trimmed(std::string_view text) { return std::string(trimView(text)); }
inline bool isBlank(std::string_view text) { return trimView(text).empty(); }

std::string asciiLower(std::string_view text);
std::string asciiUpper(std::string_view text);

// Number of UTF-16 code units the UTF-8 text occupies (what script string lengths count).
std::size_t utf16Length(std::string_view utf8);
// The longest prefix of `utf8` that holds at most `units` UTF-16 code units, cut at a character boundary.
std::string_view utf16Prefix(std::string_view utf8, std::size_t units);

}  // namespace vexlo::core
