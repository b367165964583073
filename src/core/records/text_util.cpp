// Small text helpers on UTF-8 strings: trimming the way scripts trim, ASCII lower-casing, UTF-16 lengths.
#include "core/records/text_util.h"

#include <cstdint>

namespace vexlo::core {
namespace {

bool isSpaceCodePoint(std::uint32_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

// Decodes the code point starting at `i`; `len` receives its byte length (1 for invalid bytes).
std::uint32_t decodeAt(std::string_view s, std::size_t i, std::size_t& len) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) { len = 1; return b0; }
  std::size_t n = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 1;
  if (n == 1 || i + n > s.size()) { len = 1; return 0xFFFD; }
  std::uint32_t c = b0 & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) { len = 1; return 0xFFFD; }
    c = (c << 6) | (b & 0x3F);
  }
  len = n;
  return c;
}

// Byte length of the code point that ends at `end` (exclusive), or 1 for a stray byte.
std::size_t lengthEndingAt(std::string_view s, std::size_t end) {
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
  std::size_t len = 0;
  decodeAt(s, start, len);
  return start + len == end ? len : 1;
}

}  // namespace

std::string_view trimView(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t len = 0;
    if (!isSpaceCodePoint(decodeAt(text, begin, len))) break;
    begin += len;
  }
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t len = lengthEndingAt(text, end);
    std::size_t decoded = 0;
    if (!isSpaceCodePoint(decodeAt(text, end - len, decoded))) break;
    end -= len;
  }
  return text.substr(begin, end - begin);
}

std::string asciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string asciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::size_t utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t len = 0;
    const std::uint32_t c = decodeAt(utf8, i, len);
    units += c >= 0x10000 ? 2 : 1;
    i += len;
  }
  return units;
}

std::string_view utf16Prefix(std::string_view utf8, std::size_t units) {
  if (utf8.size() <= units) return utf8;  // never more UTF-16 units than UTF-8 bytes
  std::size_t used = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t len = 0;
    const std::uint32_t c = decodeAt(utf8, i, len);
    const std::size_t width = c >= 0x10000 ? 2 : 1;
    if (used + width > units) break;
    used += width;
    i += len;
  }
  return utf8.substr(0, i);
}

}  // namespace vexlo::core
