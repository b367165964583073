// UTF-8 rules shared by every layer: validation and encoding of code points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vexlo::core::text {

// Length of the well-formed UTF-8 sequence (Unicode's table 3-7: no overlong forms, no surrogates,
// nothing above U+10FFFF) that starts at `bytes[i]`, or 0 when none does. On 0, `invalidLength`
// receives the length of the maximal invalid subpart that one U+FFFD replaces.
std::size_t utf8SequenceLength(std::string_view bytes, std::size_t i, std::size_t& invalidLength);

// True when every byte belongs to a well-formed UTF-8 sequence.
bool isValidUtf8(std::string_view bytes);

// Appends the UTF-8 form of a Unicode scalar value.
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace vexlo::core::text
