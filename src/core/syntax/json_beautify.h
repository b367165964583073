// Re-indenting a JSON text with two spaces, keeping every literal, key and {{name}} placeholder as written.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vexlo::core::syntax {

// The text laid out as JSON.stringify(value, null, 2) lays out a value: one member per line,
// "key": value, empty objects and arrays as {} and []. Unlike a parse and rewrite, numbers
// (1.0, 64-bit and longer integers), string escapes, key order and repeated keys stay exactly as
// written, and placeholders standing as values or inside strings come back untouched.
// Nothing when the text, without a leading byte-order mark, is blank or fails checkJson, or when
// the result would exceed kMaxBeautifiedBytes.
std::optional<std::string> beautifyJson(std::string_view utf8);

// Indentation grows with depth on every line, so a few megabytes of hostile nesting would
// beautify to terabytes: past this size the text is left as it is.
inline constexpr std::size_t kMaxBeautifiedBytes = std::size_t{256} << 20;

}  // namespace vexlo::core::syntax
