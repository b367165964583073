// The basic URL parser of the URL Standard (no state override), as a state machine over code points.
#include <cstdint>
#include <optional>

#include "core/text/ascii.h"
#include "core/text/utf8.h"
#include "core/url/internal/host.h"
#include "core/url/percent_encoding.h"
#include "core/url/url.h"

namespace vexlo::core::url {

namespace {

// The sentinel at() answers outside the input; it lies above the Unicode range.
constexpr char32_t kEof = 0xFFFFFFFF;

enum class State {
  SchemeStart,
  Scheme,
  NoScheme,
  SpecialRelativeOrAuthority,
  PathOrAuthority,
  Relative,
  RelativeSlash,
  SpecialAuthoritySlashes,
  SpecialAuthorityIgnoreSlashes,
  Authority,
  Host,
  Port,
  File,
  FileSlash,
  FileHost,
  PathStart,
  Path,
  OpaquePath,
  Query,
  Fragment,
};

bool isAsciiAlpha(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }

// Both "C:" and "C|" count here; the normalised form kept in stored segments has ':' only.
bool isWindowsDriveLetter(std::u32string_view s) {
  return s.size() == 2 && isAsciiAlpha(s[0]) && (s[1] == ':' || s[1] == '|');
}
bool isNormalizedWindowsDriveLetter(std::string_view s) {
  return s.size() == 2 && isAsciiAlpha(static_cast<unsigned char>(s[0])) && s[1] == ':';
}
// A drive letter at the start of the rest of the input: "c:", "c:/x" or "c:?q" qualify, "c:x" does
// not.
bool startsWithWindowsDriveLetter(std::u32string_view s) {
  if (s.size() < 2 || !isWindowsDriveLetter(s.substr(0, 2))) return false;
  if (s.size() == 2) return true;
  const char32_t c = s[2];
  return c == '/' || c == '\\' || c == '?' || c == '#';
}

// "%2e" matches in any case, so "%2E" is also a single dot.
bool isSingleDotSegment(std::string_view s) { return s == "." || core::text::equalsIgnoringAsciiCase(s, "%2e"); }
bool isDoubleDotSegment(std::string_view s) {
  return s == ".." || core::text::equalsIgnoringAsciiCase(s, ".%2e") ||
         core::text::equalsIgnoringAsciiCase(s, "%2e.") || core::text::equalsIgnoringAsciiCase(s, "%2e%2e");
}

// Drops the last segment, except when a file path is only a drive letter, so ".." cannot climb
// above "C:".
void shortenPath(Url& url) {
  if (url.scheme == "file" && url.pathSegments.size() == 1 && isNormalizedWindowsDriveLetter(url.pathSegments[0])) {
    return;
  }
  if (!url.pathSegments.empty()) url.pathSegments.pop_back();
}

void copyAuthority(Url& url, const Url& base) {
  url.username = base.username;
  url.password = base.password;
  url.hostKind = base.hostKind;
  url.host = base.host;
  url.port = base.port;
}

std::u32string preprocess(std::string_view input) {
  std::u32string codePoints = core::text::decodeUtf8(input);
  std::size_t begin = 0, end = codePoints.size();
  while (begin < end && codePoints[begin] <= 0x20) ++begin;
  while (end > begin && codePoints[end - 1] <= 0x20) --end;
  std::u32string out;
  out.reserve(end - begin);
  for (std::size_t i = begin; i < end; ++i) {
    const char32_t c = codePoints[i];
    if (c != 0x09 && c != 0x0A && c != 0x0D) out += c;
  }
  return out;
}

class Parser {
 public:
  Parser(std::u32string input, const Url* base) : input_(std::move(input)), base_(base) {}

  Result<Url> run();

 private:
  std::int64_t size() const { return static_cast<std::int64_t>(input_.size()); }
  // Answers kEof before the start and at or past the end, so states read the end of input like any
  // code point.
  char32_t at(std::int64_t i) const { return i >= 0 && i < size() ? input_[static_cast<std::size_t>(i)] : kEof; }
  // "remaining starts with": the code points after the current one.
  bool remainingStartsWith(char32_t c) const { return at(pointer_ + 1) == c; }
  // The rest of the input from the current code point, or empty past the end.
  std::u32string_view fromPointer() const {
    return pointer_ >= 0 && pointer_ < size() ? std::u32string_view(input_).substr(static_cast<std::size_t>(pointer_))
                                              : std::u32string_view();
  }
  // Follows url_.scheme, which is empty and not special until the scheme is known, and is taken
  // from the base in relative states.
  bool special() const { return isSpecialScheme(url_.scheme); }
  bool isSlashOrSpecialBackslash(char32_t c) const { return c == '/' || (special() && c == '\\'); }
  bool setHostFromBuffer(bool opaque);

  std::u32string input_;
  const Url* base_;
  Url url_;
  std::int64_t pointer_ = 0;  // may step to -1 before the loop's increment
  std::u32string buffer_;
  std::string error_;
};

// Keeps the failure text in error_ so the calling state can return it.
bool Parser::setHostFromBuffer(bool opaque) {
  Result<ParsedHost> host = parseHost(buffer_, opaque);
  if (!host) {
    error_ = host.error();
    return false;
  }
  url_.hostKind = host->kind;
  url_.host = host->serialized;
  return true;
}

Result<Url> Parser::run() {
  State state = State::SchemeStart;
  // atSignSeen and passwordTokenSeen carry credential parsing across '@' signs; insideBrackets
  // keeps IPv6 colons from ending the host.
  bool atSignSeen = false, insideBrackets = false, passwordTokenSeen = false;

  // Each pass reads one code point; a state that decrements pointer_ has the same code point read
  // again by its next state.
  for (;; ++pointer_) {
    const char32_t c = at(pointer_);
    switch (state) {
      case State::SchemeStart:
        // A scheme must start with an ASCII letter; otherwise the whole input is reread as
        // relative.
        if (isAsciiAlpha(c)) {
          buffer_ += core::text::toAsciiLower(c);
          state = State::Scheme;
        } else {
          state = State::NoScheme;
          --pointer_;
        }
        break;

      case State::Scheme:
        if (isAsciiAlpha(c) || isAsciiDigit(c) || c == '+' || c == '-' || c == '.') {
          buffer_ += core::text::toAsciiLower(c);
        } else if (c == ':') {
          url_.scheme = core::text::encodeUtf8(buffer_);
          buffer_.clear();
          // The scheme picks the next state: "http:foo" against an http base is relative, other
          // special schemes go to the authority even with fewer than two slashes, a non-special
          // scheme followed by '/' may have an authority, and anything else, such as "mailto:x",
          // has an opaque path.
          if (url_.scheme == "file") {
            state = State::File;
          } else if (special() && base_ && base_->scheme == url_.scheme) {
            state = State::SpecialRelativeOrAuthority;
          } else if (special()) {
            state = State::SpecialAuthoritySlashes;
          } else if (remainingStartsWith('/')) {
            state = State::PathOrAuthority;
            // The first '/' is consumed here.
            ++pointer_;
          } else {
            url_.hasOpaquePath = true;
            url_.pathSegments = {std::string()};
            state = State::OpaquePath;
          }
        } else {
          buffer_.clear();
          state = State::NoScheme;
          // No ':' ended the scheme, as in "foo/bar": the buffer is dropped and, since the loop
          // increments first, parsing restarts at index 0.
          pointer_ = -1;
        }
        break;

      case State::NoScheme:
        // A relative input needs a base, and a base with an opaque path accepts only a fragment
        // such as "#x", which copies the base and replaces its fragment.
        if (!base_ || (base_->hasOpaquePath && c != '#')) return fail("relative URL without a base");
        if (base_->hasOpaquePath && c == '#') {
          url_.scheme = base_->scheme;
          url_.hasOpaquePath = true;
          url_.pathSegments = base_->pathSegments;
          url_.query = base_->query;
          url_.fragment = std::string();
          state = State::Fragment;
        } else if (base_->scheme != "file") {
          state = State::Relative;
          --pointer_;
        } else {
          state = State::File;
          --pointer_;
        }
        break;

      case State::SpecialRelativeOrAuthority:
        // "//" after "http:" against an http base starts an authority; anything else is a path
        // relative to the base.
        if (c == '/' && remainingStartsWith('/')) {
          state = State::SpecialAuthorityIgnoreSlashes;
          ++pointer_;
        } else {
          state = State::Relative;
          --pointer_;
        }
        break;

      case State::PathOrAuthority:
        if (c == '/') {
          state = State::Authority;
        } else {
          state = State::Path;
          --pointer_;
        }
        break;

      case State::Relative:
        // The scheme, and with it special(), now comes from the base.
        url_.scheme = base_->scheme;
        if (c == '/') {
          state = State::RelativeSlash;
        } else if (special() && c == '\\') {
          state = State::RelativeSlash;
        } else {
          copyAuthority(url_, *base_);
          url_.pathSegments = base_->pathSegments;
          url_.query = base_->query;
          if (c == '?') {
            url_.query = std::string();
            state = State::Query;
          } else if (c == '#') {
            url_.fragment = std::string();
            state = State::Fragment;
          } else if (c != kEof) {
            url_.query.reset();
            shortenPath(url_);
            state = State::Path;
            --pointer_;
          }
        }
        break;

      case State::RelativeSlash:
        // Special schemes take two slashes or backslashes as an authority and ignore further ones;
        // otherwise a single slash starts an absolute path on the base's authority.
        if (special() && (c == '/' || c == '\\')) {
          state = State::SpecialAuthorityIgnoreSlashes;
        } else if (c == '/') {
          state = State::Authority;
        } else {
          copyAuthority(url_, *base_);
          state = State::Path;
          --pointer_;
        }
        break;

      case State::SpecialAuthoritySlashes:
        state = State::SpecialAuthorityIgnoreSlashes;
        if (c == '/' && remainingStartsWith('/')) {
          ++pointer_;
        } else {
          --pointer_;
        }
        break;

      case State::SpecialAuthorityIgnoreSlashes:
        if (c != '/' && c != '\\') {
          state = State::Authority;
          --pointer_;
        }
        break;

      case State::Authority:
        // Each '@' turns the buffer into credentials; a later '@' means the earlier one belonged
        // to them, so "%40" is prefixed and "a@b@host" gives the username "a%40b".
        if (c == '@') {
          if (atSignSeen) buffer_.insert(0, U"%40");
          atSignSeen = true;
          for (char32_t b : buffer_) {
            // Only the first ':' over all credential text separates the password; later colons are
            // encoded into it.
            if (b == ':' && !passwordTokenSeen) {
              passwordTokenSeen = true;
              continue;
            }
            appendPercentEncoded(passwordTokenSeen ? url_.password : url_.username, b, EncodeSet::Userinfo);
          }
          buffer_.clear();
        } else if (c == kEof || c == '/' || c == '?' || c == '#' || (special() && c == '\\')) {
          if (atSignSeen && buffer_.empty()) return fail("credentials without a host");
          pointer_ -= static_cast<std::int64_t>(buffer_.size()) + 1;
          buffer_.clear();
          state = State::Host;
        } else {
          buffer_ += c;
        }
        break;

      case State::Host:
        // A colon outside brackets ends the host and starts the port.
        if (c == ':' && !insideBrackets) {
          if (buffer_.empty()) return fail("missing host");
          if (!setHostFromBuffer(!special())) return fail(error_);
          buffer_.clear();
          state = State::Port;
        } else if (c == kEof || c == '/' || c == '?' || c == '#' || (special() && c == '\\')) {
          --pointer_;
          if (special() && buffer_.empty()) return fail("missing host");
          if (!setHostFromBuffer(!special())) return fail(error_);
          buffer_.clear();
          state = State::PathStart;
        } else {
          if (c == '[') insideBrackets = true;
          if (c == ']') insideBrackets = false;
          buffer_ += c;
        }
        break;

      case State::Port:
        if (isAsciiDigit(c)) {
          buffer_ += c;
        } else if (c == kEof || c == '/' || c == '?' || c == '#' || (special() && c == '\\')) {
          if (!buffer_.empty()) {
            std::uint32_t port = 0;
            // The limit is checked after every digit, so no number of digits can overflow; "65536"
            // fails.
            for (char32_t digit : buffer_) {
              port = port * 10 + static_cast<std::uint32_t>(digit - '0');
              if (port > 65535) return fail("port out of range");
            }
            const std::optional<std::uint16_t> fallback = defaultPort(url_.scheme);
            if (fallback && *fallback == port) {
              url_.port.reset();
            } else {
              url_.port = static_cast<std::uint16_t>(port);
            }
            buffer_.clear();
          }
          state = State::PathStart;
          --pointer_;
        } else {
          return fail("invalid port");
        }
        break;

      case State::File:
        url_.scheme = "file";
        // A file URL has at least an empty host; the base's host may replace it below.
        url_.hostKind = HostKind::Empty;
        url_.host.clear();
        if (c == '/' || c == '\\') {
          state = State::FileSlash;
        } else if (base_ && base_->scheme == "file") {
          url_.hostKind = base_->hostKind;
          url_.host = base_->host;
          url_.pathSegments = base_->pathSegments;
          url_.query = base_->query;
          if (c == '?') {
            url_.query = std::string();
            state = State::Query;
          } else if (c == '#') {
            url_.fragment = std::string();
            state = State::Fragment;
          } else if (c != kEof) {
            url_.query.reset();
            if (!startsWithWindowsDriveLetter(fromPointer())) {
              shortenPath(url_);
            } else {
              url_.pathSegments.clear();
            }
            state = State::Path;
            --pointer_;
          }
        } else {
          state = State::Path;
          --pointer_;
        }
        break;

      case State::FileSlash:
        // A second slash starts the host; otherwise the path is absolute on the base's host.
        if (c == '/' || c == '\\') {
          state = State::FileHost;
        } else {
          if (base_ && base_->scheme == "file") {
            url_.hostKind = base_->hostKind;
            url_.host = base_->host;
            if (!startsWithWindowsDriveLetter(fromPointer()) && !base_->pathSegments.empty() &&
                isNormalizedWindowsDriveLetter(base_->pathSegments[0])) {
              url_.pathSegments.push_back(base_->pathSegments[0]);
            }
          }
          state = State::Path;
          --pointer_;
        }
        break;

      case State::FileHost:
        if (c == kEof || c == '/' || c == '\\' || c == '?' || c == '#') {
          --pointer_;
          if (isWindowsDriveLetter(buffer_)) {
            state = State::Path;  // the buffer is kept and becomes the first path segment
          } else if (buffer_.empty()) {
            url_.hostKind = HostKind::Empty;
            url_.host.clear();
            state = State::PathStart;
          } else {
            if (!setHostFromBuffer(false)) return fail(error_);
            // "localhost" means the empty host for file URLs.
            if (url_.host == "localhost") {
              url_.hostKind = HostKind::Empty;
              url_.host.clear();
            }
            buffer_.clear();
            state = State::PathStart;
          }
        } else {
          buffer_ += c;
        }
        break;

      case State::PathStart:
        if (special()) {
          state = State::Path;
          if (c != '/' && c != '\\') --pointer_;
        } else if (c == '?') {
          url_.query = std::string();
          state = State::Query;
        } else if (c == '#') {
          url_.fragment = std::string();
          state = State::Fragment;
        } else if (c != kEof) {
          state = State::Path;
          if (c != '/') --pointer_;
        }
        break;

      case State::Path:
        if (c == kEof || isSlashOrSpecialBackslash(c) || c == '?' || c == '#') {
          // The buffer holds already-encoded text (ASCII), so a byte copy is exact.
          const std::string segment = core::text::encodeUtf8(buffer_);
          // A ".." segment removes the previous one; at the end of the path it leaves an empty
          // segment so the trailing '/' remains: "/a/b/.." gives "/a/".
          if (isDoubleDotSegment(segment)) {
            shortenPath(url_);
            if (!isSlashOrSpecialBackslash(c)) url_.pathSegments.emplace_back();
          } else if (isSingleDotSegment(segment) && !isSlashOrSpecialBackslash(c)) {
            url_.pathSegments.emplace_back();
          } else if (!isSingleDotSegment(segment)) {
            std::string value = segment;
            // The first segment of a file path is normalised from "C|" to "C:"; '|' is not in the
            // path encode set, so the buffer still holds it.
            if (url_.scheme == "file" && url_.pathSegments.empty() && isWindowsDriveLetter(buffer_)) value[1] = ':';
            url_.pathSegments.push_back(std::move(value));
          }
          buffer_.clear();
          if (c == '?') {
            url_.query = std::string();
            state = State::Query;
          } else if (c == '#') {
            url_.fragment = std::string();
            state = State::Fragment;
          }
        } else {
          std::string encoded;
          // Code points are encoded into the path set as they arrive, so the buffer holds only
          // ASCII.
          appendPercentEncoded(encoded, c, EncodeSet::Path);
          for (unsigned char byte : encoded) buffer_ += byte;
        }
        break;

      case State::OpaquePath:
        if (c == '?' || c == '#') {
          // Spaces that end an opaque path do not survive a round trip, so they are dropped.
          std::string& path = url_.pathSegments[0];
          while (!path.empty() && path.back() == ' ') path.pop_back();
          if (c == '?') {
            url_.query = std::string();
            state = State::Query;
          } else {
            url_.fragment = std::string();
            state = State::Fragment;
          }
        } else if (c != kEof) {
          // Only C0 controls and non-ASCII are encoded; spaces stay raw until trimmed at '?' or
          // '#'.
          appendPercentEncoded(url_.pathSegments[0], c, EncodeSet::C0Control);
        }
        break;

      case State::Query:
        if (c == '#') {
          url_.fragment = std::string();
          state = State::Fragment;
        } else if (c != kEof) {
          // Special schemes also encode the apostrophe in queries.
          appendPercentEncoded(*url_.query, c, special() ? EncodeSet::SpecialQuery : EncodeSet::Query);
        }
        break;

      case State::Fragment:
        // Every later '#' stays literal in the fragment.
        if (c != kEof) appendPercentEncoded(*url_.fragment, c, EncodeSet::Fragment);
        break;
    }
    // Stops only after the end of input was read without a step back, so a state that steps back
    // at kEof hands it to the next state.
    if (pointer_ >= size()) break;
  }
  return std::move(url_);
}

}  // namespace

// Every input is preprocessed before the state machine sees it.
Result<Url> parse(std::string_view input, const Url* base) { return Parser(preprocess(input), base).run(); }

Result<Url> parse(std::string_view input, std::string_view base) {
  Result<Url> parsedBase = parse(base);
  // A base that does not parse fails the whole call, with its reason prefixed.
  if (!parsedBase) return fail("invalid base URL: " + parsedBase.error());
  return parse(input, &*parsedBase);
}

}  // namespace vexlo::core::url
