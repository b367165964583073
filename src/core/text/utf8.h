// UTF-8 rules shared by every layer: validation, decoding with replacement, encoding, UTF-16 lengths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vexlo::core::text {

// Length of the well-formed UTF-8 sequence (no overlong forms, no surrogates, nothing above
// U+10FFFF) that starts at `bytes[i]`, or 0 when none does. On 0, `invalidLength` receives the
// length of the maximal invalid subpart that one U+FFFD replaces.
std::size_t utf8SequenceLength(std::string_view bytes, std::size_t i, std::size_t& invalidLength);

// The code point that starts at `bytes[i]` and, in `length`, how many bytes it takes; U+FFFD for
// an invalid sequence, which then takes its maximal invalid subpart.
char32_t decodeUtf8At(std::string_view bytes, std::size_t i, std::size_t& length);

// True when every byte belongs to a well-formed UTF-8 sequence.
bool isValidUtf8(std::string_view bytes);

// The text decoded with each invalid sequence replaced by U+FFFD, as UTF-8; stops after
// `maxChars` Unicode scalar values.
std::string decodeUtf8Lossy(std::string_view bytes, std::size_t maxChars = SIZE_MAX);
// The text itself when it is valid UTF-8, else its lossy decoding: for texts that may hold bytes
// from a server or the operating system and must leave as text.
std::string toValidUtf8(std::string text);

// Code points of UTF-8 text (invalid sequences as U+FFFD) and back.
std::u32string decodeUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t codePoint);
std::string encodeUtf8(std::u32string_view text);

// Number of UTF-16 code units the UTF-8 text occupies (what script string lengths count).
std::size_t utf16Length(std::string_view utf8);
// The longest prefix of `utf8` that holds at most `units` UTF-16 code units, cut at a character boundary.
std::string_view utf16Prefix(std::string_view utf8, std::size_t units);

// Validates UTF-8 arriving in pieces (a sequence may be split between two pieces).
class Utf8StreamValidator {
 public:
  void feed(std::string_view bytes);
  // Valid so far and no sequence left open at the end.
  bool valid() const { return valid_ && pending_ == 0; }

 private:
  bool valid_ = true;
  int pending_ = 0;                            // continuation bytes still expected
  unsigned char lower_ = 0x80, upper_ = 0xBF;  // range of the next continuation byte
};

}  // namespace vexlo::core::text
