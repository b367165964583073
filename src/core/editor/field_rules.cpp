// The timeout text, cURL paste detection and Beautify's availability.
#include "core/editor/field_rules.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace vexlo::core::editor {

namespace {

// The six C-locale white-space characters. Only these count as the break after the word curl.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Largest integer a double holds exactly: beyond it "whole" stops meaning anything.
constexpr double kMaxExactInteger = 9007199254740991.0;

// A plain decimal number: optional sign, digits with an optional fraction, optional exponent.
bool isDecimalNumber(std::string_view text) {
  // Walks the text once, position by position. "+.5", "1.", "-3e2" and "1e3" pass. ".", "e5",
  // "1e", "0x10" and "12ms" fail.
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  // Integer and fraction digits are counted together, so a lone "." or a bare sign is rejected
  // here.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  // Any character left over fails the number. In "12ms" the walk stops at 'm'.
  return i == text.size();
}

// "curl" or "curl.exe" (any case) at `at`, and where the word ends.
std::size_t curlWordEnd(std::string_view text, std::size_t at) {
  // The length check comes before substr, so a word that would run past the end never matches.
  auto matches = [&](std::string_view word) {
    return text.size() - at >= word.size() && text::equalsIgnoringAsciiCase(text.substr(at, word.size()), word);
  };
  // "curl.exe" is tried first. Otherwise "curl.exe -X" would match "curl" and then fail, because
  // '.' is not white space.
  if (matches("curl.exe")) return at + 8;
  if (matches("curl")) return at + 4;
  return std::string_view::npos;
}

// The word needs a white-space character after it. A line ending in "curl" does not count here,
// unlike the whole-text check in looksLikeCurlPaste.
bool curlWordFollowedBySpace(std::string_view line, std::size_t at) {
  const std::size_t end = curlWordEnd(line, at);
  return end != std::string_view::npos && end < line.size() && isSpace(line[end]);
}

bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool lineLooksLikeCurl(std::string_view line) {
  if (curlWordFollowedBySpace(line, 0)) return true;
  if (line.empty() || (line[0] != '%' && line[0] != '$' && line[0] != '#' && line[0] != '>')) return false;
  // A shell prompt: the marker, up to 24 characters, then the word curl.
  for (std::size_t at = 1; at <= 25 && at < line.size(); ++at) {
    // Skips positions inside a word, so curl must start right after the marker or after a non-word
    // character. "$ curl x" matches at 2, "$mycurl x" is skipped, and "$curl x" matches at 1.
    if (isWordChar(line[at - 1]) && at > 1) continue;
    if (curlWordFollowedBySpace(line, at)) return true;
  }
  return false;
}

}  // namespace

// The checks run in order: blank, then decimal syntax, then whole and finite, then at least 1.
// "1e3" gives 1000, "1.0" gives 1, "1.5" is not whole, "0" and "-5" are below 1, and "1e400" is
// infinite.
std::variant<std::int64_t, TimeoutError> parseTimeoutText(std::string_view text) {
  const std::string_view trimmed = text::trimJsWhiteSpace(text);
  if (trimmed.empty()) return TimeoutError{"Enter a timeout in milliseconds"};
  if (!isDecimalNumber(trimmed)) return TimeoutError{"Use a whole number of milliseconds"};
  // strtod needs a NUL-terminated copy, because a string_view is not terminated.
  const double value = std::strtod(std::string(trimmed).c_str(), nullptr);
  // The size bound rejects large values before the cast, so the conversion to int64 cannot
  // overflow.
  if (!std::isfinite(value) || std::trunc(value) != value || std::fabs(value) > kMaxExactInteger)
    return TimeoutError{"Use a whole number of milliseconds"};
  if (value < 1) return TimeoutError{"Timeout must be at least 1 ms"};
  return static_cast<std::int64_t>(value);
}

// First tests the whole trimmed text, where a bare "curl" is enough. Then it scans each raw line
// with lineLooksLikeCurl.
bool looksLikeCurlPaste(std::string_view text) {
  const std::string_view trimmed = text::trimJsWhiteSpace(text);
  if (trimmed.empty()) return false;
  const std::size_t end = curlWordEnd(trimmed, 0);
  if (end != std::string_view::npos && (end == trimmed.size() || isSpace(trimmed[end]))) return true;
  std::size_t start = 0;
  // Using "<=" also visits a final empty line. Setting start to stop + 1 then goes past the size
  // and ends the loop.
  while (start <= text.size()) {
    std::size_t stop = text.find('\n', start);
    if (stop == std::string_view::npos) stop = text.size();
    std::string_view line = text.substr(start, stop - start);
    // Drops the CR of CRLF line ends, so "curl \r" is judged like "curl ".
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lineLooksLikeCurl(line)) return true;
    start = stop + 1;
  }
  return false;
}

// The mode must be "raw" and the body must not be blank. A "json" language is enough whatever the
// body starts with. Any other language falls back to checking the first character.
bool canBeautify(std::string_view mode, std::string_view language, std::string_view raw) {
  if (mode != "raw" || text::isJsBlank(raw)) return false;
  if (language == "json") return true;
  if (raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);
  const std::string_view trimmed = text::trimJsWhiteSpace(raw);
  return trimmed.starts_with('{') || trimmed.starts_with('[');
}

}  // namespace vexlo::core::editor
