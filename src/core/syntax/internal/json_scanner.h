// The validating JSON scanner under the check and the beautifier: one pass, an explicit stack, exact failure kinds.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/text/utf8.h"

namespace vexlo::core::syntax::internal {

enum class JsonFailure {
  UnclosedString,
  EndsEarly,
  ExpectedKey,
  MissingCommaOrBrace,
  MissingCommaOrBracket,
  MissingColon,
  ExtraText,  // text after the value, or a bare word where a value belongs
  ControlInString,
  BadEscape,
  UnexpectedCharacter,
  NotValid,  // bytes that are not UTF-8 inside a string
  Stopped,   // the sink asked to stop
};

struct JsonScanFailure {
  JsonFailure kind;
  std::size_t offset;  // byte offset where the failure was found
};

namespace detail {

constexpr std::array<bool, 256> makeTable(bool (*pick)(unsigned char)) {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = pick(static_cast<unsigned char>(c));
  return table;
}
// Bytes a string may hold as they are: printable ASCII other than the quote and the backslash.
inline constexpr auto kPlainStringByte =
    makeTable([](unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; });
inline constexpr auto kWordByte = makeTable([](unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
});

inline bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool isHex(unsigned char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
inline bool isJsonSpace(unsigned char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// A string from its opening quote at `pos`; on success `pos` is one past the closing quote.
inline std::optional<JsonScanFailure> scanString(std::string_view s, std::size_t& pos) {
  const auto* d = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  std::size_t p = pos + 1;
  while (true) {
    while (p < n && kPlainStringByte[d[p]]) ++p;
    if (p == n) return JsonScanFailure{JsonFailure::UnclosedString, n};
    const unsigned char c = d[p];
    if (c == '"') {
      pos = p + 1;
      return std::nullopt;
    }
    if (c == '\\') {
      if (p + 1 == n) return JsonScanFailure{JsonFailure::UnclosedString, n};
      switch (d[p + 1]) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't': p += 2; continue;
        case 'u':
          for (std::size_t k = p + 2; k < p + 6; ++k) {
            if (k == n) return JsonScanFailure{JsonFailure::UnclosedString, n};
            if (!isHex(d[k])) return JsonScanFailure{JsonFailure::BadEscape, p};
          }
          p += 6;
          continue;
        default: return JsonScanFailure{JsonFailure::BadEscape, p};
      }
    }
    if (c < 0x20) return JsonScanFailure{JsonFailure::ControlInString, p};
    std::size_t invalid = 0;
    const std::size_t length = text::utf8SequenceLength(s, p, invalid);
    if (length == 0) return JsonScanFailure{JsonFailure::NotValid, p};
    p += length;
  }
}

inline std::size_t skipDigits(const unsigned char* d, std::size_t p, std::size_t n) {
  while (p < n && isDigit(d[p])) ++p;
  return p;
}

// A number from its first character at `pos`; on success `pos` is one past it. A number cut short by
// the end of the text is reported as such, a wrong character at the character.
inline std::optional<JsonScanFailure> scanNumber(std::string_view s, std::size_t& pos) {
  const auto* d = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  std::size_t p = pos;
  auto digitsRequired = [&](std::size_t at) -> std::optional<JsonScanFailure> {
    if (at == n) return JsonScanFailure{JsonFailure::EndsEarly, n};
    if (!isDigit(d[at])) return JsonScanFailure{JsonFailure::UnexpectedCharacter, at};
    return std::nullopt;
  };
  if (d[p] == '-') ++p;
  if (auto failure = digitsRequired(p)) return failure;
  if (d[p] == '0') {
    ++p;
    if (p < n && isDigit(d[p])) return JsonScanFailure{JsonFailure::UnexpectedCharacter, p};  // leading zero
  } else {
    p = skipDigits(d, p, n);
  }
  if (p < n && d[p] == '.') {
    if (auto failure = digitsRequired(++p)) return failure;
    p = skipDigits(d, p, n);
  }
  if (p < n && (d[p] == 'e' || d[p] == 'E')) {
    ++p;
    if (p < n && (d[p] == '+' || d[p] == '-')) ++p;
    if (auto failure = digitsRequired(p)) return failure;
    p = skipDigits(d, p, n);
  }
  pos = p;
  return std::nullopt;
}

}  // namespace detail

// Walks `s` as one JSON text, telling `sink` each token by its byte range:
//   bool open(char bracket)                     "{" or "["
//   bool close(char bracket, bool empty)        "}" or "]"; empty when the container had no member
//   bool key(std::size_t begin, std::size_t end)    a member name, quotes included
//   bool value(std::size_t begin, std::size_t end)  a string, number, true, false or null
//   bool comma()
// A sink answering false stops the scan with JsonFailure::Stopped. Nesting lives on a heap-allocated
// stack, so hostile depth costs memory, never the call stack.
template <class Sink>
std::optional<JsonScanFailure> scanJson(std::string_view s, Sink& sink) {
  using namespace detail;
  enum class Expect { Value, ValueOrClose, Key, KeyOrClose, Colon, CommaOrClose, End };
  const auto* d = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  std::vector<char> stack;  // the closing bracket of each open container
  Expect expect = Expect::Value;
  std::size_t p = 0;
  const auto stopped = [&p] { return JsonScanFailure{JsonFailure::Stopped, p}; };
  while (true) {
    while (p < n && isJsonSpace(d[p])) ++p;
    if (p == n) {
      if (expect == Expect::End) return std::nullopt;
      return JsonScanFailure{JsonFailure::EndsEarly, n};
    }
    const unsigned char c = d[p];
    bool closes = false;
    switch (expect) {
      case Expect::End: return JsonScanFailure{JsonFailure::ExtraText, p};
      case Expect::Colon:
        if (c != ':') return JsonScanFailure{JsonFailure::MissingColon, p};
        ++p;
        expect = Expect::Value;
        continue;
      case Expect::CommaOrClose:
        if (c == ',') {
          if (!sink.comma()) return stopped();
          ++p;
          expect = stack.back() == '}' ? Expect::Key : Expect::Value;
          continue;
        }
        if (c != static_cast<unsigned char>(stack.back()))
          return JsonScanFailure{
              stack.back() == '}' ? JsonFailure::MissingCommaOrBrace : JsonFailure::MissingCommaOrBracket, p};
        closes = true;
        break;
      case Expect::KeyOrClose:
      case Expect::Key:
        if (expect == Expect::KeyOrClose && c == '}') {
          closes = true;
          break;
        }
        if (c != '"') return JsonScanFailure{JsonFailure::ExpectedKey, p};
        {
          const std::size_t begin = p;
          if (auto failure = scanString(s, p)) return failure;
          if (!sink.key(begin, p)) return stopped();
        }
        expect = Expect::Colon;
        continue;
      case Expect::ValueOrClose:
        if (c == ']') {
          closes = true;
          break;
        }
        [[fallthrough]];
      case Expect::Value: {
        const std::size_t begin = p;
        if (c == '{' || c == '[') {
          if (!sink.open(static_cast<char>(c))) return stopped();
          stack.push_back(c == '{' ? '}' : ']');
          expect = c == '{' ? Expect::KeyOrClose : Expect::ValueOrClose;
          ++p;
          continue;
        }
        if (c == '"') {
          if (auto failure = scanString(s, p)) return failure;
        } else if (c == '-' || isDigit(c)) {
          if (auto failure = scanNumber(s, p)) return failure;
        } else if (kWordByte[c]) {
          while (p < n && kWordByte[d[p]]) ++p;
          const std::string_view word = s.substr(begin, p - begin);
          // A bare word other than the three literals reads as stray text, not as a stray character.
          if (word != "true" && word != "false" && word != "null")
            return JsonScanFailure{JsonFailure::ExtraText, begin};
        } else {
          return JsonScanFailure{JsonFailure::UnexpectedCharacter, p};
        }
        if (!sink.value(begin, p)) return stopped();
        expect = stack.empty() ? Expect::End : Expect::CommaOrClose;
        continue;
      }
    }
    if (closes) {
      const bool empty = expect != Expect::CommaOrClose;
      if (!sink.close(static_cast<char>(c), empty)) return stopped();
      stack.pop_back();
      ++p;
      expect = stack.empty() ? Expect::End : Expect::CommaOrClose;
    }
  }
}

}  // namespace vexlo::core::syntax::internal
