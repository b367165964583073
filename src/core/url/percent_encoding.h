// Percent-encoding sets, percent-decoding and the application/x-www-form-urlencoded format.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexlo::core::url {

// The encode sets of the URL Standard; each contains the ones above it.
enum class EncodeSet {
  C0Control,
  Fragment,
  Query,
  SpecialQuery,
  Path,
  Userinfo,
  Component,
  FormUrlencoded,
};

bool inEncodeSet(char32_t codePoint, EncodeSet set);
// Appends `codePoint` to `out`, percent-encoding its UTF-8 bytes when it is in `set`.
void appendPercentEncoded(std::string& out, char32_t codePoint, EncodeSet set);
// Percent-encodes every code point of UTF-8 `text` that is in `set`.
std::string percentEncode(std::string_view text, EncodeSet set);
// Replaces each "%" followed by two hex digits with that byte; anything else is kept.
std::string percentDecode(std::string_view text);

// application/x-www-form-urlencoded: alphanumerics and "*-._" kept, space as "+", every other
// byte as "%XX" (upper-case hex); pairs joined by "&", name and value by "=".
std::string formUrlencode(std::string_view text);
std::string serializeFormUrlencoded(const std::vector<std::pair<std::string, std::string>>& pairs);
// The reverse: splits on "&", the first "=" separates name and value, "+" is a space.
std::vector<std::pair<std::string, std::string>> parseFormUrlencoded(std::string_view text);

}  // namespace vexlo::core::url
