// UTF-8 validation, decoding with replacement, encoding and UTF-16 lengths.
#include "core/text/utf8.h"

#include <cstdint>
#include <cstring>

namespace vexlo::core::text {
namespace {

// What a byte above 0x7F announces: the length of its sequence (0 when it starts none) and the
// range its first continuation byte must lie in, which rules out overlong forms, surrogates and
// code points above U+10FFFF (Unicode's table of well-formed byte sequences).
struct LeadByte {
  std::size_t length = 0;
  // The defaults are the plain continuation range; only some lead bytes narrow it, and only for
  // their first continuation byte.
  unsigned char lower = 0x80;
  unsigned char upper = 0xBF;
};

constexpr LeadByte leadByte(unsigned char b) {
  // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms.
  if (b >= 0xC2 && b <= 0xDF) return {2};
  // E0 needs A0 or more to rule out overlong three-byte forms. ED stops at 9F to rule out
  // surrogates, since ED A0 80 would be U+D800.
  if (b >= 0xE0 && b <= 0xEF)
    return {3, static_cast<unsigned char>(b == 0xE0 ? 0xA0 : 0x80),
            static_cast<unsigned char>(b == 0xED ? 0x9F : 0xBF)};
  // F0 needs 90 or more to rule out overlong forms, and F4 stops at 8F to stay at or below
  // U+10FFFF. F5 to FF fall through to length 0.
  if (b >= 0xF0 && b <= 0xF4)
    return {4, static_cast<unsigned char>(b == 0xF0 ? 0x90 : 0x80),
            static_cast<unsigned char>(b == 0xF4 ? 0x8F : 0xBF)};
  return {};
}

}  // namespace

std::size_t utf8SequenceLength(std::string_view bytes, std::size_t i, std::size_t& invalidLength) {
  const auto b0 = static_cast<unsigned char>(bytes[i]);
  // ASCII also sets invalidLength to 1, so a caller can always advance by invalidLength.
  if (b0 < 0x80) return invalidLength = 1;
  const LeadByte lead = leadByte(b0);
  if (lead.length == 0) {
    invalidLength = 1;
    return 0;
  }
  const std::size_t length = lead.length;
  unsigned char lower = lead.lower, upper = lead.upper;
  std::size_t k = 1;
  // The loop also stops at the end of `bytes`. A sequence cut off by the end therefore returns 0,
  // with invalidLength counting the bytes that are present.
  for (; k < length && i + k < bytes.size(); ++k) {
    const auto b = static_cast<unsigned char>(bytes[i + k]);
    if (b < lower || b > upper) break;
    lower = 0x80;
    upper = 0xBF;
  }
  // Counts the lead byte plus the continuation bytes that matched. For E2 82 41, k stops at 2, so
  // E2 82 become one U+FFFD and 41 is read next.
  invalidLength = k;
  return k == length ? length : 0;
}

// Precondition: i < bytes.size(); every caller below loops under that bound.
char32_t decodeUtf8At(std::string_view bytes, std::size_t i, std::size_t& length) {
  const auto b0 = static_cast<unsigned char>(bytes[i]);
  if (b0 < 0x80) {
    length = 1;
    return b0;
  }
  std::size_t invalid = 0;
  const std::size_t valid = utf8SequenceLength(bytes, i, invalid);
  if (valid == 0) {
    length = invalid;
    return U'\uFFFD';
  }
  length = valid;
  // The mask keeps the lead byte's payload bits: 0x7F >> 2 = 0x1F for two bytes, 0x0F for three,
  // 0x07 for four. For example, C3 A9 gives (0x03 << 6) | 0x29 = U+00E9.
  char32_t c = b0 & (0x7F >> valid);
  for (std::size_t k = 1; k < valid; ++k) c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
  return c;
}

bool isValidUtf8(std::string_view bytes) {
  // Feeding the whole text as a single piece reuses the streaming rules, so valid() also rejects a
  // sequence left open at the end.
  Utf8StreamValidator validator;
  validator.feed(bytes);
  return validator.valid();
}

std::string decodeUtf8Lossy(std::string_view bytes, std::size_t maxChars) {
  std::string out;
  // Output bytes need not equal input bytes, so this is only an initial capacity.
  out.reserve(std::min(bytes.size(), maxChars));
  std::size_t chars = 0;
  std::size_t i = 0;
  while (i < bytes.size() && chars < maxChars) {
    // Copy a run of ASCII at once: most bodies are mostly ASCII.
    std::size_t run = i;
    while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80 && chars + (run - i) < maxChars) ++run;
    if (run > i) {
      out.append(bytes.data() + i, run - i);
      chars += run - i;
      i = run;
      continue;
    }
    std::size_t consumed = 0;
    const std::size_t length = utf8SequenceLength(bytes, i, consumed);
    // A valid sequence is copied byte for byte. An invalid one becomes a single 3-byte U+FFFD for
    // its maximal invalid subpart. `consumed` is at least 1, so the loop always advances.
    if (length) {
      out.append(bytes.data() + i, length);
    } else {
      out += "\xEF\xBF\xBD";
    }
    ++chars;
    i += consumed;
  }
  return out;
}

std::string toValidUtf8(std::string text) {
  // Valid input is handed back as the moved-in string, with no rebuild.
  if (isValidUtf8(text)) return text;
  return decodeUtf8Lossy(text);
}

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  // There are never more code points than bytes, so this capacity always suffices.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 0;
    out += decodeUtf8At(text, i, length);
    i += length;
  }
  return out;
}

void appendUtf8(std::string& out, char32_t codePoint) {
  // The thresholds pick the shortest form: U+20AC is at least 0x800 and below 0x10000, so it
  // becomes E2 82 AC.
  const auto cp = static_cast<std::uint32_t>(codePoint);
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string encodeUtf8(std::u32string_view text) {
  std::string out;
  // Reserves one byte per code point, a lower bound, since each code point takes one to four
  // bytes.
  out.reserve(text.size());
  for (char32_t c : text) appendUtf8(out, c);
  return out;
}

std::size_t utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t length = 0;
    // Code points from U+10000 take a surrogate pair, which is two units. An invalid sequence
    // counts as one unit for its U+FFFD.
    units += decodeUtf8At(utf8, i, length) >= 0x10000 ? 2 : 1;
    i += length;
  }
  return units;
}

std::string_view utf16Prefix(std::string_view utf8, std::size_t units) {
  // A sequence never yields more UTF-16 units than it has bytes (a 4-byte sequence gives 2), so
  // when size <= units the whole text fits.
  if (utf8.size() <= units) return utf8;  // never more UTF-16 units than UTF-8 bytes
  std::size_t used = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t length = 0;
    const std::size_t width = decodeUtf8At(utf8, i, length) >= 0x10000 ? 2 : 1;
    // Stops before a character that would overflow. With units = 1, a leading 4-byte character
    // yields an empty prefix, never half a surrogate pair.
    if (used + width > units) break;
    used += width;
    i += length;
  }
  return utf8.substr(0, i);
}

void Utf8StreamValidator::feed(std::string_view bytes) {
  // Once a piece is invalid, later pieces are ignored and valid() stays false.
  if (!valid_) return;
  const char* data = bytes.data();
  const std::size_t size = bytes.size();
  for (std::size_t i = 0; i < size; ++i) {
    // Bodies are mostly ASCII: skip eight ASCII bytes at a time between sequences.
    if (pending_ == 0) {
      while (i + 8 <= size) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        // Any byte with its high bit set ends the skip, and the bytes from there on are checked
        // one at a time.
        if (word & 0x8080808080808080ULL) break;
        i += 8;
      }
      // Skipping can leave i equal to size, and reading data[i] then would go past the piece.
      if (i >= size) break;
    }
    const auto b = static_cast<unsigned char>(data[i]);
    if (pending_ > 0) {
      // Checks the byte against the range for its position. Only the first continuation after E0,
      // ED, F0 or F4 has narrowed bounds.
      if (b < lower_ || b > upper_) {
        valid_ = false;
        return;
      }
      lower_ = 0x80;
      upper_ = 0xBF;
      --pending_;
      continue;
    }
    if (b < 0x80) continue;
    const LeadByte lead = leadByte(b);
    if (lead.length == 0) {
      valid_ = false;
      return;
    }
    // pending_ and the bounds survive the end of this call, so a sequence split between two pieces
    // is finished by the next feed.
    pending_ = static_cast<int>(lead.length) - 1;
    lower_ = lead.lower;
    upper_ = lead.upper;
  }
}

}  // namespace vexlo::core::text
