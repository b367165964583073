// Percent-encoding sets, percent-decoding, UTF-8 conversion and form-urlencoded pairs.
#include "core/url/percent_encoding.h"

#include "core/text/utf8.h"

namespace vexlo::core::url {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Answers -1 for a non-hex character, which lets percentDecode leave malformed escapes alone.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two upper-case hex digits, high nibble first: 0xE9 gives "%E9".
void appendByteEscape(std::string& out, unsigned char byte) {
  out += '%';
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

}  // namespace

bool inEncodeSet(char32_t c, EncodeSet set) {
  // Everything outside printable ASCII is in every set, so non-ASCII code points always leave as
  // UTF-8 escapes.
  if (c < 0x20 || c > 0x7E) return true;  // C0 control set: every set contains it
  switch (set) {
    case EncodeSet::C0Control: return false;
    case EncodeSet::Fragment: return c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
    case EncodeSet::Query: return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
    case EncodeSet::SpecialQuery: return inEncodeSet(c, EncodeSet::Query) || c == '\'';
    case EncodeSet::Path:
      return inEncodeSet(c, EncodeSet::Query) || c == '?' || c == '^' || c == '`' || c == '{' || c == '}';
    case EncodeSet::Userinfo:
      // The range '[' to '^' covers '[', backslash, ']' and '^'.
      return inEncodeSet(c, EncodeSet::Path) || c == '/' || c == ':' || c == ';' || c == '=' || c == '@' ||
             (c >= '[' && c <= '^') || c == '|';
    case EncodeSet::Component:
      // '$' to '&' adds '$', '%' and '&'.
      return inEncodeSet(c, EncodeSet::Userinfo) || (c >= '$' && c <= '&') || c == '+' || c == ',';
    case EncodeSet::FormUrlencoded:
      // The apostrophe-to-')' range adds the apostrophe and both parentheses.
      return inEncodeSet(c, EncodeSet::Component) || c == '!' || (c >= '\'' && c <= ')') || c == '~';
  }
  // Reached only for a value outside the enumerators, which is then treated as encoded.
  return true;
}

void appendPercentEncoded(std::string& out, char32_t c, EncodeSet set) {
  // Outside the set the code point is printable ASCII, so one char holds it exactly.
  if (!inEncodeSet(c, set)) {
    out += static_cast<char>(c);
    return;
  }
  std::string bytes;
  // Encoded by bytes: U+00E9 gives "%C3%A9".
  core::text::appendUtf8(bytes, c);
  for (unsigned char byte : bytes) appendByteEscape(out, byte);
}

std::string percentEncode(std::string_view text, EncodeSet set) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : core::text::decodeUtf8(text)) appendPercentEncoded(out, c, set);
  return out;
}

std::string percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape needs two hex digits after the '%'; "%4" or "%zz" are copied as they are, and
    // decoded bytes need not form valid UTF-8.
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string formUrlencode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Works on bytes, so each byte of a multi-byte character gets its own escape.
  for (unsigned char byte : text) {
    if (byte == ' ') {
      out += '+';
    } else if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
               byte == '*' || byte == '-' || byte == '.' || byte == '_') {
      out += static_cast<char>(byte);
    } else {
      appendByteEscape(out, byte);
    }
  }
  return out;
}

std::string serializeFormUrlencoded(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out;
  for (const auto& [name, value] : pairs) {
    if (!out.empty()) out += '&';
    out += formUrlencode(name);
    out += '=';
    out += formUrlencode(value);
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> parseFormUrlencoded(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  // '+' becomes a space before percent-decoding, so "%2B" still yields a literal '+'.
  auto decode = [](std::string_view part) {
    std::string plus(part);
    for (char& c : plus) {
      if (c == '+') c = ' ';
    }
    return core::text::encodeUtf8(core::text::decodeUtf8(percentDecode(plus)));
  };
  std::size_t start = 0;
  // The <= lets the sequence after the last '&' be read; empty sequences, as in "a&&b" or an empty
  // text, add no pair.
  while (start <= text.size()) {
    std::size_t end = text.find('&', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view sequence = text.substr(start, end - start);
    if (!sequence.empty()) {
      const std::size_t equals = sequence.find('=');
      if (equals == std::string_view::npos) {
        // A name without '=' gets an empty value: "a&b=1" gives (a, "") and (b, 1).
        pairs.emplace_back(decode(sequence), std::string());
      } else {
        pairs.emplace_back(decode(sequence.substr(0, equals)), decode(sequence.substr(equals + 1)));
      }
    }
    start = end + 1;
  }
  return pairs;
}

}  // namespace vexlo::core::url
