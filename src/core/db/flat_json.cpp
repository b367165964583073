// A fast reader for the flat JSON shapes most columns hold (lists of rows, small objects of scalars).
#include "core/db/internal/flat_json.h"

#include <charconv>
#include <cstdint>
#include <system_error>

#include "core/text/utf8.h"

namespace vexlo::core::db {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}

  void skipSpace() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
  }
  bool eat(char c) {
    skipSpace();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool atEnd() {
    skipSpace();
    return i_ == s_.size();
  }

  // A string; `raw` is set when it has no escapes, otherwise `decoded` receives it and `escaped` is set.
  bool string(std::string_view& raw, std::string* decoded, bool* escaped = nullptr) {
    if (!eat('"')) return false;
    const std::size_t start = i_;
    while (i_ < s_.size()) {
      const char c = s_[i_];
      if (c == '"') {
        raw = s_.substr(start, i_ - start);
        ++i_;
        return text::isValidUtf8(raw);
      }
      if (c == '\\') break;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      ++i_;
    }
    if (!decoded || i_ >= s_.size()) return false;
    decoded->assign(s_.substr(start, i_ - start));
    while (i_ < s_.size()) {
      const char c = s_[i_++];
      if (c == '"') {
        raw = {};
        if (escaped) *escaped = true;
        // Escapes only add whole characters, so the text is valid exactly when its raw runs are.
        return text::isValidUtf8(*decoded);
      }
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        decoded->push_back(c);
        continue;
      }
      if (i_ >= s_.size()) return false;
      const char e = s_[i_++];
      switch (e) {
        case '"': decoded->push_back('"'); break;
        case '\\': decoded->push_back('\\'); break;
        case '/': decoded->push_back('/'); break;
        case 'b': decoded->push_back('\b'); break;
        case 'f': decoded->push_back('\f'); break;
        case 'n': decoded->push_back('\n'); break;
        case 'r': decoded->push_back('\r'); break;
        case 't': decoded->push_back('\t'); break;
        case 'u': {
          std::uint32_t cp = 0;
          if (!hex4(cp)) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            std::uint32_t low = 0;
            if (i_ + 1 >= s_.size() || s_[i_] != '\\' || s_[i_ + 1] != 'u') return false;
            i_ += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return false;
          }
          text::appendUtf8(*decoded, static_cast<char32_t>(cp));
          break;
        }
        default: return false;
      }
    }
    return false;
  }

  bool value(FlatValue& out) {
    skipSpace();
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    if (c == '"') {
      out.kind = FlatValue::Kind::String;
      return string(out.raw, &out.decoded, &out.escaped);
    }
    if (literal("true")) {
      out.kind = FlatValue::Kind::Bool;
      out.boolean = true;
      return true;
    }
    if (literal("false")) {
      out.kind = FlatValue::Kind::Bool;
      out.boolean = false;
      return true;
    }
    if (literal("null")) {
      out.kind = FlatValue::Kind::Null;
      return true;
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      const std::size_t start = i_;
      bool integral = true;
      if (!numberToken(integral)) return false;
      const char* first = s_.data() + start;
      const char* last = s_.data() + i_;
      out.kind = FlatValue::Kind::Number;
      if (integral) {
        // Beyond 64 signed bits the full parser reads an unsigned or a floating value: its call.
        const auto [end, error] = std::from_chars(first, last, out.integer);
        if (error != std::errc() || end != last) return false;
        out.integral = true;
        out.number = static_cast<double>(out.integer);
        return true;
      }
      // The full parser refuses numbers that overflow a double (1e400), which damages the whole
      // text; out-of-range values of either kind are therefore declined, never read as infinite.
      // from_chars, unlike strtod, also ignores the C locale's decimal point.
      const auto [end, error] = std::from_chars(first, last, out.number);
      return error == std::errc() && end == last;
    }
    return false;  // nested object or array: not flat
  }

  bool object(FlatObject& out) {
    if (!eat('{')) return false;
    if (eat('}')) return true;
    // The stored objects have three to seven members: one allocation instead of up to four.
    out.reserve(8);
    do {
      std::string_view key;
      if (!string(key, nullptr)) return false;  // escaped keys are left to the full parser
      if (!eat(':')) return false;
      FlatValue v;
      if (!value(v)) return false;
      out.emplace_back(key, std::move(v));
    } while (eat(','));
    return eat('}');
  }

 private:
  // A number exactly as JSON writes it: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
  // `integral` is cleared when the number has a fraction or an exponent.
  bool numberToken(bool& integral) {
    auto digit = [this] { return i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9'; };
    auto digits = [&] {
      if (!digit()) return false;
      while (digit()) ++i_;
      return true;
    };
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    if (i_ < s_.size() && s_[i_] == '0') {
      ++i_;
    } else if (!digits()) {
      return false;
    }
    if (i_ < s_.size() && s_[i_] == '.') {
      ++i_;
      integral = false;
      if (!digits()) return false;
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      integral = false;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (!digits()) return false;
    }
    return true;
  }
  bool literal(std::string_view word) {
    if (s_.substr(i_, word.size()) != word) return false;
    i_ += word.size();
    return true;
  }
  bool hex4(std::uint32_t& cp) {
    if (i_ + 4 > s_.size()) return false;
    cp = 0;
    for (int k = 0; k < 4; ++k) {
      const char h = s_[i_++];
      cp <<= 4;
      if (h >= '0' && h <= '9')
        cp |= static_cast<std::uint32_t>(h - '0');
      else if (h >= 'a' && h <= 'f')
        cp |= static_cast<std::uint32_t>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        cp |= static_cast<std::uint32_t>(h - 'A' + 10);
      else
        return false;
    }
    return true;
  }
  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

std::optional<FlatObject> parseFlatObject(std::string_view text) {
  Reader r(text);
  FlatObject out;
  if (!r.object(out) || !r.atEnd()) return std::nullopt;
  return out;
}

std::optional<std::vector<FlatObject>> parseFlatObjectList(std::string_view text) {
  Reader r(text);
  std::vector<FlatObject> out;
  if (!r.eat('[')) return std::nullopt;
  if (!r.eat(']')) {
    do {
      FlatObject item;
      if (!r.object(item)) return std::nullopt;
      out.push_back(std::move(item));
    } while (r.eat(','));
    if (!r.eat(']')) return std::nullopt;
  }
  if (!r.atEnd()) return std::nullopt;
  return out;
}

}  // namespace vexlo::core::db
