// White-space trimming by the Unicode and the JavaScript sets.
#include "core/text/white_space.h"

#include "core/text/utf8.h"

namespace vexlo::core::text {
namespace {

// The characters both sets share.
bool isCommonWhiteSpace(char32_t c) {
  switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000: return true;
    // Covers the run of spaces U+2000 to U+200A without listing each one.
    default: return c >= 0x2000 && c <= 0x200A;
  }
}

// Only U+0085 separates the two sets on this side: it is White_Space but not trimmed by
// JavaScript.
bool isUnicodeWhiteSpace(char32_t c) { return isCommonWhiteSpace(c) || c == 0x85; }
// U+FEFF is trimmed by JavaScript but is not White_Space.
bool isJsWhiteSpace(char32_t c) { return isCommonWhiteSpace(c) || c == 0xFEFF; }

// Invalid bytes decode to U+FFFD, which is no white space, so they are never trimmed.
template <bool (*IsSpace)(char32_t)>
std::string_view trim(std::string_view text) {
  // begin = text.size() marks that no non-space character has been seen yet. end stays just past
  // the last non-space character. For " a ", begin = 1 and end = 2, which gives "a".
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 0;
    const char32_t c = decodeUtf8At(text, i, length);
    if (!IsSpace(c)) {
      if (begin == text.size()) begin = i;
      end = i + length;
    }
    i += length;
  }
  // Empty or all-white text yields an empty view at the start of `text`.
  if (begin == text.size()) return text.substr(0, 0);
  return text.substr(begin, end - begin);
}

template <bool (*IsSpace)(char32_t)>
bool blank(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 0;
    // Empty text has nothing to reject, so it counts as blank.
    if (!IsSpace(decodeUtf8At(text, i, length))) return false;
    i += length;
  }
  return true;
}

}  // namespace

bool isUnicodeBlank(std::string_view text) { return blank<isUnicodeWhiteSpace>(text); }

bool isJsBlank(std::string_view text) { return blank<isJsWhiteSpace>(text); }

std::string_view trimUnicodeWhiteSpace(std::string_view text) { return trim<isUnicodeWhiteSpace>(text); }

std::string_view trimJsWhiteSpace(std::string_view text) { return trim<isJsWhiteSpace>(text); }

}  // namespace vexlo::core::text
