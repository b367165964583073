// Turning a parsed curl command into a request, with its origin and credentials proposed as environment variables.
#include "interop/curl/curl_build.h"

#include <QByteArray>

#include <algorithm>
#include <optional>

#include "core/editor/field_rules.h"
#include "core/json.h"
#include "core/records/ids.h"
#include "core/records/query_string.h"
#include "core/records/record_json.h"
#include "core/records/request_factory.h"
#include "core/text/ascii.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"
#include "core/url/url.h"

namespace vexlo::interop::curl {
namespace {

using core::text::equalsIgnoringAsciiCase;

// JSON bodies deeper than this are kept as typed instead of being re-indented.
constexpr int kMaxPrettyDepth = 512;

// The pieces of a parsed URL that buildCurlImport uses: origin becomes the baseUrl proposal, host
// names the environment, and path, query and fragment are appended after {{baseUrl}} to rebuild a
// templated URL.
struct UrlParts {
  std::string origin;
  std::string host;      // with its port
  std::string path;      // empty for a lone "/"
  std::string query;     // without "?"
  std::string fragment;  // with "#"
};

// Looks at the text as pasted, lower-cased so both %7B and %7b count; a hit means the user escaped
// braces on purpose, and urlParts then leaves the path's escapes alone.
bool hasEscapedBrace(std::string_view text) {
  const std::string lower = core::text::asciiLower(text);
  return lower.find("%7b") != std::string::npos || lower.find("%7d") != std::string::npos;
}

// The URL parser escapes "{" and "}" in a path, which would turn {{id}} into text that no longer
// resolves; when the pasted URL had no escaped braces of its own, every escaped one was a brace.
std::string withPlaceholderBraces(std::string path) {
  // Only the upper-case forms %7B and %7D are turned back, three characters becoming one:
  // "/users/%7B%7Bid%7D%7D" becomes "/users/{{id}}", while "%41" or "%7b" are copied unchanged.
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size() && path[i + 1] == '7' && (path[i + 2] == 'B' || path[i + 2] == 'D')) {
      out.push_back(path[i + 2] == 'B' ? '{' : '}');
      i += 2;
    } else {
      out.push_back(path[i]);
    }
  }
  return out;
}

// Nothing when the core URL parser rejects the text; buildCurlImport then proposes no baseUrl,
// keeps the command's URL even when templated and names the environment "Imported cURL".
std::optional<UrlParts> urlParts(const std::string& text) {
  auto url = core::url::parse(text);
  if (!url) return std::nullopt;
  UrlParts parts;
  parts.origin = url->origin();
  parts.host = url->hostWithPort();
  parts.path = url->pathname();
  // A lone "/" is cleared so a templated URL reads "{{baseUrl}}" rather than "{{baseUrl}}/".
  if (parts.path == "/") parts.path.clear();
  if (!hasEscapedBrace(text)) parts.path = withPlaceholderBraces(std::move(parts.path));
  parts.query = url->query.value_or(std::string());
  parts.fragment = url->hash();
  return parts;
}

// Collects the variables to propose in the order first proposed; an empty key is ignored and a
// repeated key keeps its first value.
class Proposals {
 public:
  void propose(const std::string& key, const std::string& value, bool secret) {
    if (key.empty()) return;
    for (const records::Variable& v : variables_)
      if (v.key == key) return;
    variables_.push_back({records::newId(), key, value, secret, true});
  }
  std::vector<records::Variable> take() { return std::move(variables_); }

 private:
  std::vector<records::Variable> variables_;
};

// "<scheme> <credentials>" with the scheme in any letter case and the credentials not blank.
std::optional<std::string> credentialsAfter(std::string_view value, std::string_view scheme) {
  // The value must be longer than the scheme, start with it in any letter case and then have a
  // space or tab: "bearer abc" gives "abc", while "Bearer", "Bearerabc" and "Bearer   " give
  // nothing, the last because the trimmed rest is empty.
  if (value.size() <= scheme.size() || !equalsIgnoringAsciiCase(value.substr(0, scheme.size()), scheme)) {
    return std::nullopt;
  }
  const char gap = value[scheme.size()];
  if (gap != ' ' && gap != '\t') return std::nullopt;
  const std::string_view rest = core::text::trimJsWhiteSpace(value.substr(scheme.size()));
  if (rest.empty()) return std::nullopt;
  return std::string(rest);
}

// Standard Base64 text as UTF-8, or nothing when it is no Base64 or does not decode to text.
std::optional<std::string> decodedBase64Text(const std::string& text) {
  // With AbortOnBase64DecodingErrors malformed input yields a failed result instead of a partial
  // decode, which the next check turns into nothing.
  const auto decoded =
      QByteArray::fromBase64Encoding(QByteArray::fromStdString(text), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  std::string bytes = decoded.decoded.toStdString();
  // Bytes that are not valid UTF-8 also count as no text, so such a Basic header stays an ordinary
  // header with a warning.
  if (!core::text::isValidUtf8(bytes)) return std::nullopt;
  return bytes;
}

// Splits at the first colon only, so a password may hold colons: "alice:pa:ss" gives ("alice",
// "pa:ss"); text without a colon is all username with an empty password.
std::pair<std::string, std::string> splitCredentials(const std::string& text) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) return {text, ""};
  return {text.substr(0, colon), text.substr(colon + 1)};
}

// Only the first Content-Type header counts; it is lower-cased so buildBody can match media types
// by substring, and an empty result means none was given.
std::string lowerContentType(const std::vector<NameValue>& headers) {
  for (const NameValue& h : headers)
    if (equalsIgnoringAsciiCase(h.key, "Content-Type")) return core::text::asciiLower(h.value);
  return {};
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Text that reads as name=value pairs: it has "=", does not start with "{" or "<", starts with a
// name (no "=", "&" or white space) directly followed by "=", and its first pair holds no white space.
bool looksLikeFormData(std::string_view text) {
  // "a=1&b=2" passes; "=1" fails for lack of a name, "a b=1" for white space before "=", and
  // "a=hello world&b=2" because its first pair holds a space.
  if (text.find('=') == std::string_view::npos || text.starts_with('{') || text.starts_with('<')) return false;
  std::size_t i = 0;
  while (i < text.size() && text[i] != '=' && text[i] != '&' && !isSpace(text[i])) ++i;
  if (i == 0 || i >= text.size() || text[i] != '=') return false;
  const std::string_view first = text.substr(0, text.find('&'));
  for (const char c : first)
    if (isSpace(c)) return false;
  return true;
}

// The body text as JSON written with two-space indentation, or nothing when it is no JSON.
std::optional<std::string> prettyJson(const std::string& text) {
  // The depth is checked before parsing, so a document nested deeper than kMaxPrettyDepth is never
  // parsed and stays as typed.
  if (records::jsonNestingDepth(text, kMaxPrettyDepth) > kMaxPrettyDepth) return std::nullopt;
  const core::Json parsed = records::parseJsonText(text);
  if (parsed.is_discarded()) return std::nullopt;
  // Two-space indentation, non-ASCII characters written as they are rather than escaped, and
  // invalid UTF-8 replaced instead of throwing.
  return parsed.dump(2, ' ', false, core::Json::error_handler_t::replace);
}

records::RequestBody rawBody(std::string text, std::string language) {
  records::RequestBody body;
  body.mode = "raw";
  body.rawLanguage = std::move(language);
  body.raw = std::move(text);
  return body;
}

std::vector<records::KeyValueRow> enabledRows(const std::vector<NameValue>& pairs) {
  std::vector<records::KeyValueRow> rows;
  rows.reserve(pairs.size());
  for (const NameValue& pair : pairs) rows.push_back({records::newId(), pair.key, pair.value, true});
  return rows;
}

records::RequestBody buildBody(const ParsedCurl& parsed) {
  records::RequestBody body;  // "none", "json"
  // Precedence: multipart parts first, then --data-urlencode pairs when there is no body text,
  // then the body text sorted by Content-Type and shape; with none of these the default body is
  // returned.
  if (!parsed.form.empty()) {
    body.mode = "form-data";
    std::vector<records::FormDataRow> rows;
    for (const FormPart& part : parsed.form) {
      records::FormDataRow row;
      row.id = records::newId();
      row.key = part.key;
      if (part.isFile) {
        row.type = "file";
        row.filePath = part.value;
        // The file name follows the last "/" or "\": "C:\tmp\a.png" and "/tmp/a.png" both give
        // "a.png", and a bare "a.png" stays as it is.
        const auto cut = part.value.find_last_of("/\\");
        row.fileName = cut == std::string::npos ? part.value : part.value.substr(cut + 1);
      } else {
        row.type = "text";
        row.value = part.value;
      }
      rows.push_back(std::move(row));
    }
    body.formData = std::move(rows);
    return body;
  }
  if (!parsed.bodyText) {
    if (!parsed.urlencodedPairs.empty()) {
      body.mode = "urlencoded";
      body.urlencoded = enabledRows(parsed.urlencodedPairs);
    }
    return body;
  }

  const std::string& text = *parsed.bodyText;
  const std::string contentType = lowerContentType(parsed.headers);
  const std::string_view start = core::text::trimJsWhiteSpace(text);
  // The text is parsed as JSON only when it starts with "{" or "[" or the Content-Type names
  // application/json, so other bodies never reach the parser.
  const bool looksJson = start.starts_with('{') || start.starts_with('[');
  const std::optional<std::string> pretty =
      looksJson || contains(contentType, "application/json") ? prettyJson(text) : std::nullopt;
  // JSON-looking text that parses is re-indented; an application/json Content-Type forces the json
  // language even when parsing fails, so "a=1" sent that way stays raw json as typed.
  if ((looksJson && pretty) || contains(contentType, "application/json")) return rawBody(pretty.value_or(text), "json");
  if (contains(contentType, "application/xml") || contains(contentType, "text/xml")) return rawBody(text, "xml");
  // Form-encoded text becomes rows only when at least one row has a name; otherwise it falls
  // through to a raw body.
  if (contains(contentType, "application/x-www-form-urlencoded") || looksLikeFormData(text)) {
    std::vector<records::KeyValueRow> rows = records::parseQueryRows(text, {});
    const bool anyKey = std::any_of(rows.begin(), rows.end(), [](const auto& row) { return !row.key.empty(); });
    if (anyKey) {
      body.mode = "urlencoded";
      body.urlencoded = std::move(rows);
      return body;
    }
  }
  // Any other Content-Type containing "json", such as application/problem+json, labels the raw
  // text json; everything else is plain text.
  return rawBody(text, contains(contentType, "json") ? "json" : "text");
}

// The last non-empty "/" segment of `path`, percent-decoded where it decodes.
std::optional<std::string> lastSegment(std::string_view path) {
  // start runs up to and including path.size() so the piece after the last slash is visited; empty
  // pieces are skipped, so "/a/b/" gives "b". A segment that fails to decode is returned
  // undecoded.
  std::optional<std::string_view> last;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto slash = std::min(path.find('/', start), path.size());
    if (slash > start) last = path.substr(start, slash - start);
    start = slash + 1;
  }
  if (!last) return std::nullopt;
  return core::records::decodeUriComponent(*last).value_or(std::string(*last));
}

std::string requestName(const std::optional<UrlParts>& url, const std::string& requestUrl, const std::string& method) {
  std::optional<std::string> segment;
  if (url && !url->path.empty()) {
    segment = lastSegment(url->path);
  } else {
    segment = lastSegment(std::string_view(requestUrl).substr(0, requestUrl.find('?')));
  }
  if (segment && *segment != "{{baseUrl}}") return *segment;
  return method + " request";
}

}  // namespace

CurlImport buildCurlImport(const ParsedCurl& parsed, bool templated) {
  CurlImport out;
  // A copy of the parser's warnings, so warnings added here follow them.
  std::vector<std::string> warnings = parsed.warnings;
  Proposals proposals;

  const std::optional<UrlParts> url = urlParts(parsed.url);
  if (url) proposals.propose("baseUrl", url->origin, false);
  out.environmentName = url ? url->host : "Imported cURL";

  records::Request& request = out.request;
  request.id = records::newId();
  request.method = parsed.method;
  if (templated && url) {
    request.url = "{{baseUrl}}" + url->path + (url->query.empty() ? "" : "?" + url->query) + url->fragment;
  } else {
    request.url = parsed.url;
  }
  // Query rows are read back from the final URL, then a blank row is appended unless the last row
  // already has an empty key.
  request.queryParams = records::rowsFromUrl(request.url, {});
  if (request.queryParams.empty() || !request.queryParams.back().key.empty())
    request.queryParams.push_back(records::emptyRow());

  // Authentication: the first Authorization header, then -u, then an API-key header.
  std::vector<NameValue> headers = parsed.headers;
  // Authorization headers that do not become auth, later written before every other header.
  std::vector<NameValue> keptFirst;  // headers put back in front of the others
  request.auth = records::authOfType("none");
  const auto secretOr = [templated](const char* placeholder, const std::string& value) {
    return templated ? std::string(placeholder) : value;
  };
  // The username is proposed as a plain variable and the password as a secret, in plain mode too.
  const auto basicAuth = [&](const std::string& username, const std::string& password) {
    proposals.propose("username", username, false);
    proposals.propose("password", password, true);
    request.auth = records::authOfType("basic");
    request.auth.basicUsername = secretOr("{{username}}", username);
    request.auth.basicPassword = secretOr("{{password}}", password);
  };

  // Only the first Authorization header is examined; it is copied before erase invalidates the
  // iterator, and any later one stays an ordinary header.
  const auto authorization = std::find_if(headers.begin(), headers.end(), [](const NameValue& h) {
    return equalsIgnoringAsciiCase(h.key, "Authorization");
  });
  if (authorization != headers.end()) {
    const NameValue header = *authorization;
    headers.erase(authorization);
    if (const auto token = credentialsAfter(header.value, "Bearer")) {
      proposals.propose("token", *token, true);
      request.auth = records::authOfType("bearer");
      request.auth.bearerToken = secretOr("{{token}}", *token);
    } else if (const auto encoded = credentialsAfter(header.value, "Basic")) {
      if (const auto decoded = decodedBase64Text(*encoded)) {
        const auto [username, password] = splitCredentials(*decoded);
        basicAuth(username, password);
      } else {
        keptFirst.push_back(header);
        warnings.push_back("Could not decode Basic Authorization; kept it as a header.");
      }
    } else {
      // Any other scheme, such as Digest, stays a header without a warning.
      keptFirst.push_back(header);
    }
  }
  // -u applies only when no Authorization header became auth, including a Basic header that could
  // not be decoded.
  if (parsed.user && request.auth.type == "none") {
    const auto [username, password] = splitCredentials(*parsed.user);
    basicAuth(username, password);
  }
  if (request.auth.type == "none") {
    // X-Api-Key is preferred over Api-Key; only the first match is taken, its name kept as
    // written, and it leaves the header list.
    auto apiKey = std::find_if(headers.begin(), headers.end(),
                               [](const NameValue& h) { return equalsIgnoringAsciiCase(h.key, "X-Api-Key"); });
    if (apiKey == headers.end())
      apiKey = std::find_if(headers.begin(), headers.end(),
                            [](const NameValue& h) { return equalsIgnoringAsciiCase(h.key, "Api-Key"); });
    if (apiKey != headers.end()) {
      proposals.propose("apiKey", apiKey->value, true);
      request.auth = records::authOfType("apikey");
      request.auth.apiKeyName = apiKey->key;
      request.auth.apiKeyValue = secretOr("{{apiKey}}", apiKey->value);
      request.auth.apiKeyIn = "header";
      headers.erase(apiKey);
    }
  }

  for (const NameValue& header : keptFirst)
    request.headers.push_back({records::newId(), header.key, header.value, true});
  for (const NameValue& header : headers) {
    // Content-Length is dropped: the body may be re-indented below, so a pasted length would no
    // longer match it.
    if (equalsIgnoringAsciiCase(header.key, "Content-Length")) continue;
    request.headers.push_back({records::newId(), header.key, header.value, true});
  }
  request.headers.push_back(records::emptyRow());

  request.body = buildBody(parsed);
  request.name = requestName(url, request.url, request.method);
  request.settings = records::RequestSettings{};
  // -k turns TLS verification off; settings and scripts otherwise start from their defaults.
  request.settings.verifyTls = !parsed.insecure;
  request.scripts = records::RequestScripts{};
  request.createdAt = records::nowIso();
  request.updatedAt = request.createdAt;
  request.deletedAt = std::nullopt;

  out.variables = proposals.take();

  CurlPreview& preview = out.preview;
  preview.method = request.method;
  preview.url = request.url;
  preview.name = request.name;
  // Counts only rows with a name, so the blank trailing rows appended above are left out.
  const auto named = [](const auto& rows) {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const auto& row) { return !row.key.empty(); }));
  };
  preview.headerCount = named(request.headers);
  preview.queryCount = named(request.queryParams);
  preview.bodyMode = request.body.mode;
  preview.authType = request.auth.type;
  preview.warnings = std::move(warnings);
  return out;
}

// Plain mode: values stay in the request and the proposed variables are discarded.
std::variant<records::Request, std::string> requestFromPastedCurl(std::string_view text) {
  const ParseResult parsed = parseCurl(text);
  if (parsed) return buildCurlImport(parsed.value(), false).request;
  // A note pasted above the command ("copied from the docs:") is not part of it: the command
  // starts at the first later line that looks like one.
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    const std::string_view rest = text.substr(at + 1);
    const std::string_view line = rest.substr(0, rest.find('\n'));
    if (!core::editor::looksLikeCurlPaste(line)) continue;
    const ParseResult again = parseCurl(rest);
    if (again) return buildCurlImport(again.value(), false).request;
  }
  // When nothing parses, the message is the one for the whole text, not for a later attempt.
  return parsed.error().message;
}

}  // namespace vexlo::interop::curl
