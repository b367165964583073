// Host parsing: IPv6 and IPv4 literals, IDNA domains through libidn2, opaque hosts.
#include "core/url/internal/host.h"

#include <idn2.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/text/utf8.h"
#include "core/url/percent_encoding.h"

namespace vexlo::core::url {

namespace {

bool isAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool isAsciiHexDigit(char32_t c) { return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// The caller checks the digit first: any code point that is neither a decimal digit nor a
// lower-case hex letter is read as an upper-case letter.
int hexDigitValue(char32_t c) {
  if (isAsciiDigit(c)) return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  return static_cast<int>(c - 'A' + 10);
}

// The code points that break a host in every URL; '%' is absent, so percent escapes survive in
// opaque hosts, which are checked against this set alone.
bool isForbiddenHostCodePoint(char32_t c) {
  switch (c) {
    case 0x00:
    case 0x09:
    case 0x0A:
    case 0x0D:
    case ' ':
    case '#':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|': return true;
    default: return false;
  }
}

// Domains are stricter: beyond the host set, C0 controls, '%' and DEL are refused; domainToAscii
// applies this to the bytes of its ASCII result.
bool isForbiddenDomainCodePoint(char32_t c) {
  return isForbiddenHostCodePoint(c) || c <= 0x1F || c == '%' || c == 0x7F;
}

// ---- IPv6 ----

Result<std::array<std::uint16_t, 8>> parseIpv6(std::u32string_view input) {
  // Eight 16-bit pieces, zero-initialised so any piece never written stays 0; compress holds the
  // piece index where "::" stood.
  std::array<std::uint16_t, 8> address{};
  int pieceIndex = 0;
  std::optional<int> compress;
  std::size_t p = 0;
  // Reads past the end as the sentinel eof, so lookahead such as at(p + 1) needs no bounds check.
  const auto at = [&](std::size_t i) -> char32_t { return i < input.size() ? input[i] : 0xFFFFFFFF; };
  const char32_t eof = 0xFFFFFFFF;

  // A leading colon must be "::"; it counts as one piece and marks compression at index 1, so
  // "::1" leaves p at '1' with pieceIndex 1.
  if (at(p) == ':') {
    if (at(p + 1) != ':') return fail("invalid IPv6 address");
    p += 2;
    ++pieceIndex;
    compress = pieceIndex;
  }
  while (at(p) != eof) {
    // A ninth piece fails.
    if (pieceIndex == 8) return fail("invalid IPv6 address");
    // A colon here follows the one already eaten after the previous piece, so together they are
    // "::"; only one is allowed.
    if (at(p) == ':') {
      if (compress) return fail("invalid IPv6 address");
      ++p;
      ++pieceIndex;
      compress = pieceIndex;
      continue;
    }
    int value = 0, length = 0;
    // Up to four hex digits form one piece; a fifth digit is left for the checks below, which fail
    // since it is neither ':' nor '.' nor the end.
    while (length < 4 && isAsciiHexDigit(at(p))) {
      value = value * 0x10 + hexDigitValue(at(p));
      ++p;
      ++length;
    }
    if (at(p) == '.') {
      if (length == 0) return fail("invalid IPv6 address");
      p -= static_cast<std::size_t>(length);
      if (pieceIndex > 6) return fail("invalid IPv6 address");
      int numbersSeen = 0;
      while (at(p) != eof) {
        int ipv4Piece = -1;
        // Numbers after the first must follow a dot, and there are at most four.
        if (numbersSeen > 0) {
          if (at(p) == '.' && numbersSeen < 4) {
            ++p;
          } else {
            return fail("invalid IPv6 address");
          }
        }
        if (!isAsciiDigit(at(p))) return fail("invalid IPv6 address");
        while (isAsciiDigit(at(p))) {
          const int number = static_cast<int>(at(p) - '0');
          if (ipv4Piece == -1) {
            ipv4Piece = number;
          } else if (ipv4Piece == 0) {
            return fail("invalid IPv6 address");
          } else {
            ipv4Piece = ipv4Piece * 10 + number;
          }
          if (ipv4Piece > 255) return fail("invalid IPv6 address");
          ++p;
        }
        address[static_cast<std::size_t>(pieceIndex)] =
            static_cast<std::uint16_t>(address[static_cast<std::size_t>(pieceIndex)] * 0x100 + ipv4Piece);
        ++numbersSeen;
        if (numbersSeen == 2 || numbersSeen == 4) ++pieceIndex;
      }
      if (numbersSeen != 4) return fail("invalid IPv6 address");
      // The inner loop ran to the end of input, so the IPv4 tail must come last.
      break;
    }
    // A colon after a piece must be followed by more; "1:" fails.
    if (at(p) == ':') {
      ++p;
      if (at(p) == eof) return fail("invalid IPv6 address");
    } else if (at(p) != eof) {
      return fail("invalid IPv6 address");
    }
    address[static_cast<std::size_t>(pieceIndex)] = static_cast<std::uint16_t>(value);
    ++pieceIndex;
  }
  // Moves the pieces written after compress to the end: for "1::2" the pieces are [1,0,2,...] with
  // compress 2 and pieceIndex 3, so one swap puts 2 at index 7, giving 1:0:0:0:0:0:0:2.
  if (compress) {
    int swaps = pieceIndex - *compress;
    pieceIndex = 7;
    while (pieceIndex != 0 && swaps > 0) {
      std::swap(address[static_cast<std::size_t>(pieceIndex)],
                address[static_cast<std::size_t>(*compress + swaps - 1)]);
      --pieceIndex;
      --swaps;
    }
  } else if (pieceIndex != 8) {
    return fail("invalid IPv6 address");
  }
  return address;
}

// Writes the bracketed lower-case hex form with each piece's leading zeros dropped, so
// 2001:db8:0:0:0:0:0:1 becomes "[2001:db8::1]".
std::string serializeIpv6(const std::array<std::uint16_t, 8>& address) {
  // Compress the first longest run of two or more zero pieces.
  int bestStart = -1, bestLength = 1;
  for (int i = 0; i < 8;) {
    if (address[static_cast<std::size_t>(i)] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && address[static_cast<std::size_t>(j)] == 0) ++j;
    // bestLength starts at 1, so only a run of two or more zero pieces sets bestStart; the strict
    // comparison keeps the earlier of two equal runs.
    if (j - i > bestLength) {
      bestStart = i;
      bestLength = j - i;
    }
    i = j;
  }
  std::string out = "[";
  // ignore0 skips the zero pieces of the compressed run that follow its start.
  bool ignore0 = false;
  static constexpr char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 8; ++i) {
    if (ignore0 && address[static_cast<std::size_t>(i)] == 0) continue;
    ignore0 = false;
    // The previous piece already ended in ':', so one more colon makes "::"; at index 0 both
    // colons are written.
    if (i == bestStart) {
      out += i == 0 ? "::" : ":";
      ignore0 = true;
      continue;
    }
    const std::uint16_t piece = address[static_cast<std::size_t>(i)];
    std::string hex;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const int digit = (piece >> shift) & 0xF;
      // Leading zero digits are skipped but the last digit is always written, so a zero piece
      // prints as "0".
      if (hex.empty() && digit == 0 && shift != 0) continue;
      hex += kHex[digit];
    }
    out += hex;
    // No colon after the last piece; when the compressed run reaches the end, the output ends in
    // "::".
    if (i != 7) out += ':';
  }
  out += ']';
  return out;
}

// ---- IPv4 ----

// Parses one dotted part ("0x" hex, leading-zero octal, decimal). Saturates far above 2^32.
std::optional<std::uint64_t> parseIpv4Number(std::string_view input) {
  // An empty part is not a number.
  if (input.empty()) return std::nullopt;
  int radix = 10;
  // "0x" selects hex and any longer part with a leading zero octal, so "010" is 8 and "0x" alone
  // is 0.
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    input.remove_prefix(1);
    radix = 8;
  }
  if (input.empty()) return 0;
  std::uint64_t value = 0;
  for (char c : input) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (radix == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      digit = hexDigitValue(static_cast<char32_t>(c));
    } else {
      return std::nullopt;
    }
    // A digit outside the radix fails, such as 8 or 9 in octal.
    if (digit >= radix) return std::nullopt;
    value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
    if (value > (std::uint64_t{1} << 40)) value = std::uint64_t{1} << 40;  // already invalid; keep it so
  }
  return value;
}

// Always answers at least one part: "" gives [""] and "a." gives ["a", ""].
std::vector<std::string_view> splitDots(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(text.substr(start));
      break;
    }
    parts.push_back(text.substr(start, dot - start));
    start = dot + 1;
  }
  return parts;
}

// Decides whether the host must be read as IPv4: one trailing dot is ignored, then the last label
// counts when it is all digits or parses as a number, so "a.0x1f" is true and "a.1b" false.
bool endsInANumber(std::string_view domain) {
  std::vector<std::string_view> parts = splitDots(domain);
  if (parts.back().empty()) {
    // The empty host ends in no number.
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  const std::string_view last = parts.back();
  if (!last.empty()) {
    bool allDigits = true;
    for (char c : last) allDigits = allDigits && c >= '0' && c <= '9';
    if (allDigits) return true;
  }
  return parseIpv4Number(last).has_value();
}

Result<std::string> parseIpv4(std::string_view input) {
  std::vector<std::string_view> parts = splitDots(input);
  // One trailing dot is allowed: "1.2.3.4." has four parts.
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return fail("invalid IPv4 address");
  std::vector<std::uint64_t> numbers;
  for (std::string_view part : parts) {
    std::optional<std::uint64_t> number = parseIpv4Number(part);
    if (!number) return fail("invalid IPv4 address");
    numbers.push_back(*number);
  }
  // Every part but the last must fit one byte.
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) return fail("invalid IPv4 address");
  }
  // The last part fills every byte not given before it: with three parts the limit is 256^2, so
  // "192.168.1" reads 192, 168 and 1 into 192.168.0.1.
  const std::uint64_t limit = std::uint64_t{1} << (8 * (5 - numbers.size()));
  if (numbers.back() >= limit) return fail("invalid IPv4 address");
  std::uint64_t ipv4 = numbers.back();
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) ipv4 += numbers[i] << (8 * (3 - i));
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    if (!out.empty()) out += '.';
    out += std::to_string((ipv4 >> shift) & 0xFF);
  }
  return out;
}

// ---- domains ----

bool isLabelSeparator(char32_t c) { return c == '.' || c == 0x3002 || c == 0xFF0E || c == 0xFF61; }

// Converts one label: plain ASCII that does not start with "xn--" is only lower-cased; anything
// else, punycode labels included, goes to libidn2 with NFC input and non-transitional processing,
// and its error text is passed on.
Result<std::string> labelToAscii(std::u32string_view label) {
  bool ascii = true;
  for (char32_t c : label) ascii = ascii && c < 0x80;
  std::string text = core::text::encodeUtf8(label);
  const bool punycode = text.size() >= 4 && (text[0] == 'x' || text[0] == 'X') && (text[1] == 'n' || text[1] == 'N') &&
                        text[2] == '-' && text[3] == '-';
  if (ascii && !punycode) {
    for (char& c : text) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
  }
  char* output = nullptr;
  const int rc = idn2_to_ascii_8z(text.c_str(), &output, IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL);
  if (rc != IDN2_OK) return fail(std::string("invalid international domain name: ") + idn2_strerror(rc));
  std::string result(output);
  // libidn2 allocated the output; it is copied before being released.
  idn2_free(output);
  return result;
}

}  // namespace

Result<std::string> domainToAscii(std::string_view domain) {
  // Labels are converted one at a time: the URL Standard checks neither hyphen positions nor
  // DNS lengths, which libidn2 would enforce on a whole name.
  const std::u32string codePoints = core::text::decodeUtf8(domain);
  std::string result;
  std::size_t start = 0;
  // The loop runs one past the end so the last label is flushed; each of the four separators is
  // written as '.'.
  for (std::size_t i = 0; i <= codePoints.size(); ++i) {
    if (i < codePoints.size() && !isLabelSeparator(codePoints[i])) continue;
    const std::u32string_view label(codePoints.data() + start, i - start);
    // Empty labels are skipped but their dot is kept, so "a..b" stays "a..b".
    if (!label.empty()) {
      Result<std::string> ascii = labelToAscii(label);
      if (!ascii) return ascii;
      result += *ascii;
    }
    if (i < codePoints.size()) result += '.';
    start = i + 1;
  }
  // Only an empty domain fails here; "." gives "." because its dot is kept.
  if (result.empty()) return fail("empty host");
  // The libidn2 output is checked as well as the fast-path result.
  for (unsigned char c : result) {
    if (isForbiddenDomainCodePoint(c)) return fail("forbidden host code point");
  }
  return result;
}

Result<ParsedHost> parseHost(std::u32string_view input, bool isOpaque) {
  // Brackets mark IPv6 for both kinds of scheme; the text inside is parsed and stored
  // re-serialised, brackets included.
  if (!input.empty() && input.front() == '[') {
    if (input.back() != ']') return fail("invalid IPv6 address");
    return parseIpv6(input.substr(1, input.size() - 2)).transform([](const std::array<std::uint16_t, 8>& address) {
      return ParsedHost{HostKind::Ipv6, serializeIpv6(address)};
    });
  }
  // Non-special hosts are kept as written apart from C0 percent-encoding, so "ex%41mple" stays
  // unchanged; nothing written gives the Empty kind.
  if (isOpaque) {
    std::string out;
    for (char32_t c : input) {
      if (isForbiddenHostCodePoint(c)) return fail("forbidden host code point");
      appendPercentEncoded(out, c, EncodeSet::C0Control);
    }
    return ParsedHost{out.empty() ? HostKind::Empty : HostKind::Opaque, out};
  }
  // Special hosts are percent-decoded as bytes and passed through UTF-8 decoding and encoding
  // before IDNA, so "%65x.com" is handled as "ex.com".
  const std::string domain =
      core::text::encodeUtf8(core::text::decodeUtf8(percentDecode(core::text::encodeUtf8(input))));
  VEXLO_TRY_ASSIGN(std::string ascii, domainToAscii(domain));
  if (endsInANumber(ascii)) {
    return parseIpv4(ascii).transform([](std::string ipv4) { return ParsedHost{HostKind::Ipv4, std::move(ipv4)}; });
  }
  return ParsedHost{HostKind::Domain, std::move(ascii)};
}

}  // namespace vexlo::core::url
