// Keeping a URL's query string and a request's query rows in step: splitting, encoding, building, parsing.
#include "core/records/query_string.h"

#include <cstdint>
#include <map>
#include <optional>

#include "core/records/ids.h"

namespace vexlo::core::records {
namespace {

// Returns -1 for any character that is not a hex digit, and callers test for that.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The size test makes sure s[i + 2] exists: a trailing "%4" gives nothing, and "%41" gives 0x41.
std::optional<std::uint8_t> escapedByte(std::string_view s, std::size_t i) {
  if (i + 3 > s.size() || s[i] != '%') return std::nullopt;
  const int hi = hexValue(s[i + 1]);
  const int lo = hexValue(s[i + 2]);
  if (hi < 0 || lo < 0) return std::nullopt;
  return static_cast<std::uint8_t>(hi * 16 + lo);
}

// Percent-decoding with the strictness of the URI decoding functions of scripts: a byte of 0x80
// or more must start a complete, shortest-form UTF-8 sequence whose bytes are all escapes.
std::optional<std::string> percentDecode(std::string_view s) {
  // The output is never longer than the input, because each escape shrinks three characters to one
  // byte.
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] != '%') {
      out.push_back(s[i++]);
      continue;
    }
    const auto first = escapedByte(s, i);
    // A lone '%' or an escape with bad hex digits makes the whole decode fail, not just that
    // escape.
    if (!first) return std::nullopt;
    i += 3;
    if (*first < 0x80) {
      out.push_back(static_cast<char>(*first));
      continue;
    }
    // The lead byte gives the sequence length (110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4); a
    // continuation byte or 0xF8 and above in lead position fails.
    int n = 0;
    std::uint32_t cp = 0;
    if ((*first & 0xE0) == 0xC0) {
      n = 2;
      cp = *first & 0x1F;
    } else if ((*first & 0xF0) == 0xE0) {
      n = 3;
      cp = *first & 0x0F;
    } else if ((*first & 0xF8) == 0xF0) {
      n = 4;
      cp = *first & 0x07;
    } else
      return std::nullopt;
    std::string seq(1, static_cast<char>(*first));
    for (int k = 1; k < n; ++k) {
      const auto next = escapedByte(s, i);
      // Every continuation byte must itself be an escape of the form 10xxxxxx; "%C3%A9" decodes to
      // U+00E9, but "%C3" followed by a literal character fails.
      if (!next || (*next & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (*next & 0x3F);
      seq.push_back(static_cast<char>(*next));
      i += 3;
    }
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin, indexed by length, rejects overlong forms: "%C0%AF" yields 0x2F, which is below 0x80,
    // so it fails. Surrogates and values past 0x10FFFF fail too.
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    // The checked bytes are appended unchanged, so the output is the UTF-8 the escapes spelled.
    out += seq;
  }
  return out;
}

bool isUnreserved(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-':
    case '_':
    case '.':
    case '!':
    case '~':
    case '*':
    case '\'':
    case '(':
    case ')': return true;
    default: return false;
  }
}

}  // namespace

UrlParts splitUrl(std::string_view url) {
  UrlParts parts;
  // The hash is cut off first, so a '?' inside the fragment stays in it: "a#b?c" gives base "a"
  // and hash "#b?c".
  const auto hashAt = url.find('#');
  std::string_view beforeHash = url;
  if (hashAt != std::string_view::npos) {
    parts.hash = std::string(url.substr(hashAt));
    beforeHash = url.substr(0, hashAt);
  }
  const auto queryAt = beforeHash.find('?');
  if (queryAt == std::string_view::npos) {
    parts.base = std::string(beforeHash);
  } else {
    parts.base = std::string(beforeHash.substr(0, queryAt));
    parts.query = std::string(beforeHash.substr(queryAt + 1));
  }
  return parts;
}

std::string encodeQueryComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3 / 2 + 4);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // Non-ASCII text is encoded byte by byte: "é" (UTF-8 C3 A9) becomes "%C3%A9".
    if (isUnreserved(c)) {
      out.push_back(ch);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::string decodeQueryComponent(std::string_view text) {
  // '+' is replaced before decoding, so an escaped "%2B" still comes out as a literal '+'.
  std::string spaced(text);
  for (char& c : spaced)
    if (c == '+') c = ' ';
  auto decoded = percentDecode(spaced);
  // If decoding fails, the original text is returned, not the copy with spaces.
  return decoded ? std::move(*decoded) : std::string(text);
}

std::string encodeUriComponent(std::string_view text) {
  std::string encoded = encodeQueryComponent(text);
  // encodeQueryComponent writes a space as "+" and a "+" as "%2B", so every "+" left is a space.
  std::string out;
  out.reserve(encoded.size());
  for (const char c : encoded) {
    if (c == '+') {
      out += "%20";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::optional<std::string> decodeUriComponent(std::string_view text) { return percentDecode(text); }

std::string buildQueryString(const std::vector<KeyValueRow>& rows) {
  std::string out;
  for (const KeyValueRow& row : rows) {
    // An empty value still writes "key=", but rows that are disabled or have an empty key write
    // nothing.
    if (!row.enabled || row.key.empty()) continue;
    if (!out.empty()) out.push_back('&');
    out += encodeQueryComponent(row.key);
    out.push_back('=');
    out += encodeQueryComponent(row.value);
  }
  return out;
}

std::string applyQueryRows(std::string_view url, const std::vector<KeyValueRow>& rows) {
  UrlParts parts = splitUrl(url);
  const std::string query = buildQueryString(rows);
  // With no rows to write, the '?' is dropped as well and the hash is kept.
  if (query.empty()) return parts.base + parts.hash;
  return parts.base + "?" + query + parts.hash;
}

std::vector<KeyValueRow> parseQueryRows(std::string_view query, const std::vector<KeyValueRow>& previous) {
  std::vector<std::string_view> pieces;
  // An empty query gives no pieces, but "a&" gives "a" and "", and the empty piece becomes a row
  // with an empty key.
  if (!query.empty()) {
    std::size_t start = 0;
    while (true) {
      const auto amp = query.find('&', start);
      pieces.push_back(query.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start));
      if (amp == std::string_view::npos) break;
      start = amp + 1;
    }
  }

  // Enabled previous rows by key, in order; each can be claimed once.
  std::map<std::string, std::vector<const KeyValueRow*>, std::less<>> byKey;
  for (const KeyValueRow& row : previous)
    if (row.enabled) byKey[row.key].push_back(&row);
  // Counts, per key, how many previous rows have been reused, so that each one is reused only
  // once.
  std::map<std::string, std::size_t, std::less<>> claimed;

  std::vector<KeyValueRow> rows;
  rows.reserve(pieces.size() + previous.size());
  for (const std::string_view piece : pieces) {
    const auto eq = piece.find('=');
    KeyValueRow row;
    row.key = decodeQueryComponent(piece.substr(0, eq));
    row.value = eq == std::string_view::npos ? std::string() : decodeQueryComponent(piece.substr(eq + 1));
    auto candidates = byKey.find(row.key);
    // operator[] creates a count of zero the first time a key is seen.
    std::size_t& used = claimed[row.key];
    // Matches repeated keys in order: with previous enabled rows a(id1) and a(id2), "a=1&a=2&a=3"
    // reuses id1 and id2, then makes a new id.
    if (candidates != byKey.end() && used < candidates->second.size()) {
      row.id = candidates->second[used]->id;
      row.enabled = true;
      ++used;
    } else {
      row.id = newId();
      row.enabled = true;
    }
    rows.push_back(std::move(row));
  }
  for (const KeyValueRow& row : previous)
    if (!row.enabled && !row.key.empty()) rows.push_back(row);
  return rows;
}

std::vector<KeyValueRow> rowsFromUrl(std::string_view url, const std::vector<KeyValueRow>& previous) {
  // Only the query part is read; the base and the hash are ignored.
  return parseQueryRows(splitUrl(url).query, previous);
}

}  // namespace vexlo::core::records
