// ASCII case folding and comparison.
#include "core/text/ascii.h"

namespace vexlo::core::text {

std::string asciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = toAsciiLower(c);
  return out;
}

// Only the bytes a to z change; bytes at or above 0x80 pass through untouched, so UTF-8 sequences
// keep their bytes.
std::string asciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // Folding maps each byte to exactly one byte, so texts of different lengths can never match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (toAsciiLower(a[i]) != toAsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace vexlo::core::text
