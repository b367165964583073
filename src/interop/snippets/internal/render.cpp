// Shared rendering rules of the snippet targets: lines, indentation, quoting, JSON bodies, URL split.
#include "interop/snippets/internal/render.h"

#include <cmath>
#include <cstdio>

#include "core/records/query_string.h"
#include "core/records/record_json.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"
#include "core/url/url.h"
#include "core/variables/substitute.h"

namespace vexlo::interop::snippets {
namespace {

// Gives two hex digits of a byte, lower case unless `upper`. The buffer holds two digits and the
// terminating NUL, e.g. 0x1b gives "1b".
std::string hex2(unsigned char c, bool upper = false) {
  char buf[3];
  std::snprintf(buf, sizeof buf, upper ? "%02X" : "%02x", c);
  return buf;
}

// Double-quoted literal in the common C-like form: quote and backslash escaped, the usual short
// escapes, every other control character through `control`; everything else as it is.
template <class Control>
std::string cLikeQuote(std::string_view text, std::string_view b, std::string_view f, Control control) {
  std::string out = "\"";
  out.reserve(text.size() + 2);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      // `b` and `f` are the target language's spelling of backspace and form feed, since not every
      // language has \b and \f.
      case '\b': out += b; break;
      case '\f': out += f; break;
      default:
        // Bytes of 0x80 and above are not below 0x20 once unsigned, so UTF-8 sequences are copied
        // unchanged.
        if (c < 0x20)
          out += control(c);
        else
          out.push_back(ch);
    }
  }
  out.push_back('"');
  return out;
}

std::string jsonControl(unsigned char c) { return "\\u00" + hex2(c); }

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  // Searching resumes after the inserted text, so a replacement that contains `from` (as "'"
  // inside "'\''") is not replaced again.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool survivesAsLiteral(const core::Json& value) {
  // 2^53 is 9007199254740992. Every integer within ±2^53 is exact in a double.
  constexpr std::int64_t kSafeInteger = std::int64_t{1} << 53;  // larger integers lose digits in a double
  switch (value.type()) {
    case core::Json::value_t::number_integer: {
      const std::int64_t n = value.get<std::int64_t>();
      return n >= -kSafeInteger && n <= kSafeInteger;
    }
    case core::Json::value_t::number_unsigned:
      return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kSafeInteger);
    // NaN and infinities have no JSON literal.
    case core::Json::value_t::number_float: return std::isfinite(value.get<double>());
    case core::Json::value_t::object:
      for (const auto& [key, item] : value.items())
        if (key == "__proto__" || !survivesAsLiteral(item)) return false;
      return true;
    case core::Json::value_t::array:
      for (const auto& item : value)
        if (!survivesAsLiteral(item)) return false;
      return true;
    // Strings, booleans and null are emitted as they parsed.
    default: return true;
  }
}

}  // namespace

// A letter, then letters, digits, "+", "." or "-", then ":" not followed by a digit ("localhost:3000"
// is a host and port, not a scheme).
bool hasUrlScheme(std::string_view url) {
  if (url.empty() || !isAsciiLetter(url[0])) return false;
  std::size_t i = 1;
  while (i < url.size() &&
         (isAsciiLetter(url[i]) || isAsciiDigit(url[i]) || url[i] == '+' || url[i] == '.' || url[i] == '-'))
    ++i;
  if (i >= url.size() || url[i] != ':') return false;
  return i + 1 >= url.size() || !isAsciiDigit(url[i + 1]);
}

// Lines added this way are code layout, never verbatim.
void add(Block& block, std::string text) { block.push_back(Line{std::move(text), false}); }

void append(Block& block, const Block& more) { block.insert(block.end(), more.begin(), more.end()); }

Block indented(Block block, std::string_view prefix) {
  for (Line& line : block)
    if (!line.verbatim) line.text.insert(0, prefix);
  return block;
}

Block nestedAfter(const std::string& head, Block nested, std::string_view prefix, std::string_view tail) {
  Block out;
  for (std::size_t i = 0; i < nested.size(); ++i) {
    Line line = std::move(nested[i]);
    // The first line gets `head` whatever its verbatim flag. Later lines get `prefix` unless they
    // are verbatim.
    if (i == 0)
      line.text.insert(0, head);
    else if (!line.verbatim)
      line.text.insert(0, prefix);
    out.push_back(std::move(line));
  }
  // An empty nested block still yields the head, so head and tail share one line, e.g. "xhr.send("
  // plus ");".
  if (out.empty()) add(out, head);
  out.back().text += tail;
  return out;
}

std::string joinLines(const Block& block) {
  std::string out;
  for (std::size_t i = 0; i < block.size(); ++i) {
    // Lines are separated by '\n' with none after the last. An empty block gives an empty string.
    if (i > 0) out.push_back('\n');
    out += block[i].text;
  }
  return out;
}

Block joinedWith(std::vector<Block> items, std::string_view separator) {
  Block out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Empty items are skipped before any separator is written. Items [a], [], [b] give "a," then
    // "b", with no dangling separator.
    if (items[i].empty()) continue;
    if (!out.empty()) out.back().text += separator;
    append(out, items[i]);
  }
  return out;
}

std::string indentUnit(std::string_view targetId, const SnippetSettings& settings) {
  int count = settings.indentCount;
  // With no count chosen, a target id starting with "python" or "rust" gets 4 and any other gets
  // 2.
  if (count == 0) count = targetId.starts_with("python") || targetId.starts_with("rust") ? 4 : 2;
  // `indentTab` picks the character: a count of 2 with tabs gives two tabs.
  return std::string(static_cast<std::size_t>(count), settings.indentTab ? '\t' : ' ');
}

Block reindented(Block block, const SnippetSettings& settings, std::string_view unit) {
  // With no count chosen, the block stays as generated whatever `unit` is. With a two-space unit,
  // the layout already matches.
  if (settings.indentCount == 0 || unit == "  ") return block;
  for (Line& line : block) {
    if (line.verbatim) continue;
    const std::size_t spaces = line.text.find_first_not_of(' ');
    // A line made only of spaces counts all of them as leading.
    const std::size_t n = spaces == std::string::npos ? line.text.size() : spaces;
    std::string lead;
    // With unit "\t", the line "    x" has n = 4 and becomes two units, "\t\tx".
    for (std::size_t k = 0; k < n / 2; ++k) lead += unit;
    line.text = lead + line.text.substr(n);
  }
  return block;
}

std::string jsonQuote(std::string_view text) { return cLikeQuote(text, "\\b", "\\f", jsonControl); }

// Each single quote closes the literal, adds an escaped quote and reopens it: it's becomes
// 'it'\''s'.
std::string shellQuote(std::string_view text) { return "'" + replaceAll(std::string(text), "'", "'\\''") + "'"; }

std::string jsSingleQuote(std::string_view text) {
  // A raw line break would end the literal with a SyntaxError, so line breaks are escaped too.
  std::string out = "'";
  for (const char ch : text) {
    switch (ch) {
      case '\\': out += "\\\\"; break;
      case '\'': out += "\\'"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      // Only backslash, single quote and the two line breaks are escaped. Tabs and everything else
      // are copied raw.
      default: out.push_back(ch);
    }
  }
  return out + "'";
}

std::string dartEscaped(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    switch (ch) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\'': out += "\\'"; break;
      // "$" starts interpolation in Dart strings, so it is escaped.
      case '$': out += "\\$"; break;
      default: out.push_back(ch);
    }
  }
  return out;
}

std::string dartQuote(std::string_view text, bool trim) {
  // With `trim`, the text first goes through trimJsWhiteSpace, then is escaped.
  return "'" + dartEscaped(trim ? core::text::trimJsWhiteSpace(text) : text) + "'";
}

// PHP double quotes interpolate "$name" and know no "\b" or "\u00XX": the dollar is escaped and
// control characters are written as "\xHH".
std::string phpQuote(std::string_view text) {
  // The "$" replacement runs after quoting. The quoting itself never writes "$", so each one
  // replaced came from the text. Control characters come out as upper-case hex: 0x01 as \x01,
  // backspace as \x08.
  return replaceAll(cLikeQuote(text, "\\x08", "\\f", [](unsigned char c) { return "\\x" + hex2(c, true); }), "$",
                    "\\$");
}

// Ruby double quotes interpolate "#{…}", "#@x" and "#$x": such a "#" is escaped.
std::string rubyQuote(std::string_view text) {
  // jsonQuote writes no "#" of its own, so each one checked comes from the text. "#{x}" becomes
  // "\#{x}", while a lone "#" stays as it is.
  const std::string quoted = jsonQuote(text);
  std::string out;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    if (quoted[i] == '#' && i + 1 < quoted.size() &&
        (quoted[i + 1] == '{' || quoted[i + 1] == '@' || quoted[i + 1] == '$'))
      out += "\\";
    out.push_back(quoted[i]);
  }
  return out;
}

// Kotlin templates start with "$" and it has no "\f".
std::string kotlinQuote(std::string_view text) {
  return replaceAll(cLikeQuote(text, "\\b", "\\u000C", jsonControl), "$", "\\$");
}

std::string rustQuote(std::string_view text) {
  return cLikeQuote(text, "\\u{8}", "\\u{c}", [](unsigned char c) { return "\\u{" + hex2(c) + "}"; });
}

std::string swiftQuote(std::string_view text) { return rustQuote(text); }

// C allows no universal character names below U+00A0; octal escapes stop after three digits.
std::string cQuote(std::string_view text) {
  return cLikeQuote(text, "\\b", "\\f", [](unsigned char c) {
    char buf[5];
    // The escape always has three octal digits, so a control byte followed by a digit stays apart:
    // 0x01 then '7' gives \0017, read as \001 and 7. The buffer holds the backslash, three digits
    // and NUL.
    std::snprintf(buf, sizeof buf, "\\%03o", c);
    return std::string(buf);
  });
}

// OCaml has no "\f"; decimal escapes are exactly three digits.
std::string ocamlQuote(std::string_view text) {
  const auto decimal = [](unsigned char c) {
    char buf[5];
    std::snprintf(buf, sizeof buf, "\\%03u", static_cast<unsigned>(c));
    return std::string(buf);
  };
  // Form feed goes through the same decimal escape, \012. 0x01 becomes \001.
  return cLikeQuote(text, "\\b", decimal('\f'), decimal);
}

// PowerShell double quotes escape with a backtick and interpolate "$": text that needs any escaping
// goes into single quotes, where only the quote (and its typographic forms) is doubled.
std::string powershellQuote(std::string_view text) {
  const std::string json = jsonQuote(text);
  // The text counts as plain when jsonQuote added only the two quotes, so nothing needed escaping,
  // and it holds no "$", backtick or typographic double quote. Plain text keeps the double-quoted
  // form as it is.
  const bool plain = json.size() == text.size() + 2 && text.find_first_of("$`") == std::string_view::npos &&
                     text.find("\u201c") == std::string_view::npos && text.find("\u201d") == std::string_view::npos &&
                     text.find("\u201e") == std::string_view::npos;
  if (plain) return json;
  std::string out = "'";
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\'') {
      out += "''";
      continue;
    }
    // U+2018..U+201B are single quotes to PowerShell as well.
    if (text.substr(i, 2) == "\xE2\x80" && i + 2 < text.size()) {
      const auto third = static_cast<unsigned char>(text[i + 2]);
      if (third >= 0x98 && third <= 0x9B) {
        const std::string quote(text.substr(i, 3));
        out += quote + quote;
        i += 2;
        continue;
      }
    }
    // All other bytes, line breaks included, are copied as they are, since single quotes interpret
    // no escapes.
    out.push_back(text[i]);
  }
  return out + "'";
}

std::string capitalizedMethod(std::string_view method) {
  std::string out = core::text::asciiLower(method);
  // Only an ASCII letter is raised. A method starting with anything else is returned fully
  // lower-cased.
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

std::string lowerMethod(std::string_view method) { return core::text::asciiLower(method); }

std::optional<std::string> headerValue(const SnippetRequest& request, std::string_view name) {
  for (const auto& [key, value] : request.headers)
    if (core::text::equalsIgnoringAsciiCase(key, name)) return value;
  return std::nullopt;
}

std::vector<Pair> headersBesideLibraryForm(const SnippetRequest& request) {
  std::vector<Pair> headers = request.headers;
  // The library builds the body only in the form case: no non-empty raw body and no urlencoded
  // rows, but form rows present.
  const bool form =
      (!request.rawBody || request.rawBody->empty()) && request.urlencoded.empty() && !request.form.empty();
  if (form)
    std::erase_if(headers, [](const Pair& header) {
      // Only a Content-Type starting with "multipart/" is dropped, compared without regard to
      // case. Any other Content-Type stays.
      return core::text::equalsIgnoringAsciiCase(header.first, "Content-Type") &&
             core::text::asciiLower(header.second).starts_with("multipart/");
    });
  return headers;
}

bool countsAsJson(const SnippetRequest& request) {
  for (const auto& [key, value] : request.headers)
    if (core::text::equalsIgnoringAsciiCase(key, "content-type") &&
        core::text::asciiLower(value).find("json") != std::string::npos)
      return true;
  // The checks run in this order: header, raw language, then a parse of the body. A body that
  // parses to a scalar such as 1 does not count.
  if (request.rawLanguage == "json") return true;
  if (!request.rawBody) return false;
  const core::Json parsed = core::records::parseJsonText(*request.rawBody);
  return !parsed.is_discarded() && (parsed.is_object() || parsed.is_array());
}

std::optional<core::Json> parsedJsonBody(std::string_view raw) {
  core::Json parsed = core::records::parseJsonText(raw);
  // A body that parses but fails survivesAsLiteral is treated the same as one that does not parse.
  if (parsed.is_discarded() || !survivesAsLiteral(parsed)) return std::nullopt;
  return parsed;
}

std::vector<std::string> jsonLines(const core::Json& value, std::string_view unit, bool escapeDollar) {
  // The indentation is unit.size() copies of the unit's first character, so "\t" gives one tab per
  // level and "    " four spaces. Invalid UTF-8 is replaced rather than failing the dump.
  std::string text = value.dump(static_cast<int>(unit.size()), unit.empty() ? ' ' : unit[0], false,
                                core::Json::error_handler_t::replace);
  // The replacement also reaches "$" inside string values, where a template would interpolate.
  if (escapeDollar) text = replaceAll(std::move(text), "$", "\\$");
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The dump escapes line breaks inside strings, so each '\n' found ends a structural line.
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

Block jsonStringifyExpression(std::string_view raw, std::string_view unit) {
  const std::optional<core::Json> parsed = parsedJsonBody(raw);
  // A body that does not parse safely goes out as one quoted string literal.
  if (!parsed) return Block{Line{jsonQuote(raw)}};
  Block out;
  const std::vector<std::string> lines = jsonLines(*parsed, unit);
  for (std::size_t i = 0; i < lines.size(); ++i)
    add(out, i == 0 ? "JSON.stringify(" + lines[i] : std::string(unit) + lines[i]);
  out.back().text += ")";
  return out;
}

UrlSplit splitForConnection(std::string_view url) {
  // Placeholders become neutral host-name tokens (lower case: hosts are lower-cased) for parsing.
  std::string lowered = core::text::asciiLower(url);
  // The stem grows by "q" until the lower-cased URL no longer contains it, so no token collides
  // with text already present.
  std::string stem = "vxph";
  while (lowered.find(stem) != std::string::npos) stem += "q";
  std::vector<std::pair<std::string, std::string>> swaps;  // token, placeholder
  std::string neutral;
  for (const core::variables::TextToken& token : core::variables::splitTokens(url)) {
    if (token.kind == core::variables::TextToken::Kind::Placeholder) {
      // Each token is the stem, a counter and "z", e.g. vxph0z and vxph1z. The closing "z" keeps
      // vxph1z from matching inside vxph10z when the placeholders are restored.
      swaps.emplace_back(stem + std::to_string(swaps.size()) + "z", token.text);
      neutral += swaps.back().first;
    } else {
      neutral += token.text;
    }
  }
  // A URL without a scheme, such as "localhost:3000/a", is parsed as https.
  if (!hasUrlScheme(neutral)) neutral.insert(0, "https://");
  const auto restore = [&swaps](std::string text) {
    for (const auto& [token, placeholder] : swaps) text = replaceAll(std::move(text), token, placeholder);
    return text;
  };
  const core::Result<core::url::Url> parsed = core::url::parse(neutral);
  // When parsing fails, the whole URL stands as the host, with protocol https, no port and path
  // "/".
  if (!parsed) return UrlSplit{"https", std::string(url), "", "/"};
  UrlSplit split;
  // Any scheme other than http is reported as https.
  split.protocol = parsed->scheme == "http" ? "http" : "https";
  split.host = restore(parsed->hostname());
  split.port = parsed->portText();
  // The query stays with the path, e.g. "/a?b=1".
  split.path = restore(parsed->pathname() + parsed->search());
  if (split.path.empty()) split.path = "/";
  return split;
}

std::string formUrlencoded(const std::vector<Pair>& pairs) {
  std::vector<core::records::KeyValueRow> rows;
  // Each pair becomes one row, and buildQueryString joins and encodes all of them.
  for (const auto& [key, value] : pairs) rows.push_back({"", key, value, true});
  return core::records::buildQueryString(rows);
}

std::string multipartName(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    // Only the double quote, CR and LF are percent-encoded, since they would end the quoted
    // parameter or the header line. a"b becomes a%22b.
    if (ch == '"')
      out += "%22";
    else if (ch == '\r')
      out += "%0D";
    else if (ch == '\n')
      out += "%0A";
    else
      out.push_back(ch);
  }
  return out;
}

std::string multipartPartHead(const FormRow& row, std::string_view fileName) {
  std::string head =
      "--" + std::string(kFormBoundary) + "\r\nContent-Disposition: form-data; name=\"" + multipartName(row.key) + "\"";
  // A file row named f with file name a.txt gives the delimiter line, then Content-Disposition:
  // form-data; name="f"; filename="a.txt", then CRLF CRLF.
  if (row.isFile) head += "; filename=\"" + multipartName(fileName) + "\"";
  return head + "\r\n\r\n";
}

std::string secondsText(std::int64_t milliseconds) {
  std::string out = std::to_string(milliseconds / 1000);
  std::int64_t fraction = milliseconds % 1000;
  if (fraction == 0) return out;
  std::string digits = std::to_string(fraction);
  // The fraction is padded to three digits before the trailing zeros go: 1500 gives "1.5", 40
  // gives "0.04" and 2000 gives "2".
  digits.insert(0, 3 - digits.size(), '0');
  while (digits.back() == '0') digits.pop_back();
  return out + "." + digits;
}

std::string baseName(std::string_view path) {
  const std::size_t at = path.find_last_of("/\\");
  // A path without a separator is returned whole. A path ending in a separator gives an empty
  // name.
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

}  // namespace vexlo::interop::snippets
