// Reading a pasted curl command line (POSIX shell or Windows) into the parts of a request.
#include "interop/curl/curl_parse.h"

#include <algorithm>
#include <map>

#include "core/records/query_string.h"
#include "core/records/records.h"
#include "core/text/ascii.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"
#include "core/url/url.h"

namespace vexlo::interop::curl {
namespace {

using core::text::asciiLower;
using core::text::asciiUpper;
using core::text::equalsIgnoringAsciiCase;

// ---- texts ----

std::string example() { return std::string(kExampleUrl); }
// Wraps a word in curly quotation marks for warning texts.
std::string quoted(std::string_view text) { return "\u201c" + std::string(text) + "\u201d"; }

// A word quoted in a warning: at most 40 characters, longer ones cut to 39 and "…".
std::string shortened(std::string_view word) {
  // Length is counted in decoded code points, so a multi-byte character counts once: a
  // 50-character word becomes its first 39 characters and "…", 40 in all.
  std::u32string chars = core::text::decodeUtf8(word);
  if (chars.size() <= 40) return std::string(word);
  chars.resize(39);
  return core::text::encodeUtf8(chars) + "\u2026";
}

// ---- characters ----

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
// Decides whether "curl" after a prompt is a whole word, so "curly" does not match.
bool isWordChar(char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '_'; }

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

std::string_view trimmed(std::string_view text) { return core::text::trimJsWhiteSpace(text); }

std::size_t skipSpaces(std::string_view text, std::size_t i) {
  while (i < text.size() && isSpace(text[i])) ++i;
  return i;
}

// ---- normalising the pasted text ----

// The first word of a command names curl when its last path component is curl or curl.exe.
bool isCurlWord(std::string_view word) {
  // Backslashes count as path separators and case is ignored, so "curl", "/usr/bin/curl" and
  // "C:\Tools\CURL.EXE" all name curl, while "curlx" does not.
  std::string path(word);
  for (char& c : path)
    if (c == '\\') c = '/';
  const auto slash = path.rfind('/');
  const std::string last = asciiLower(slash == std::string::npos ? path : path.substr(slash + 1));
  return last == "curl" || last == "curl.exe";
}

// Removes a PowerShell ("PS>") or Windows path prompt ("C:\Users\x>") at the very start, and a
// shell prompt (text ending in %, $, # or > and white space) before the word curl on the first line.
std::string withoutPrompt(std::string text) {
  // "PS>" in any letter case is removed together with the white space after it.
  if (startsWithIgnoringCase(text, "PS>")) {
    text.erase(0, skipSpaces(text, 3));
  } else if (text.size() >= 3 && isAsciiLetter(text[0]) && text[1] == ':' && text[2] == '\\') {
    // A Windows path cannot hold ">", so the first one ends the prompt; a later one belongs to
    // the command (a redirection, or a header value).
    const std::size_t lineEnd = std::min(text.find('\n'), text.size());
    const std::size_t close = text.find('>');
    if (close != std::string::npos && close < lineEnd) text.erase(0, skipSpaces(text, close + 1));
  }

  const std::size_t lineEnd = std::min(text.find('\n'), text.size());
  std::size_t firstWordEnd = 0;
  while (firstWordEnd < lineEnd && !isSpace(text[firstWordEnd])) ++firstWordEnd;
  // A line that already starts with curl has no prompt: a later "# curl" is part of the command.
  if (isCurlWord(std::string_view(text).substr(0, firstWordEnd))) return text;
  for (std::size_t i = 0; i + 1 < lineEnd; ++i) {
    const char c = text[i];
    if (c != '%' && c != '$' && c != '#' && c != '>') continue;
    std::size_t j = i + 1;
    while (j < lineEnd && (text[j] == ' ' || text[j] == '\t')) ++j;
    if (j == i + 1) continue;
    if (j + 4 <= text.size() && equalsIgnoringAsciiCase(std::string_view(text).substr(j, 4), "curl") &&
        (j + 4 == text.size() || !isWordChar(text[j + 4]))) {
      text.erase(0, j);
      break;
    }
  }
  return text;
}

// Strips a UTF-8 byte order mark and turns CRLF into LF; a lone CR is kept.
std::string normalised(std::string_view input) {
  if (input.starts_with("\xEF\xBB\xBF")) input.remove_prefix(3);
  std::string text;
  text.reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n') continue;
    text.push_back(input[i]);
  }
  text = std::string(trimmed(text));
  text = withoutPrompt(std::move(text));
  return std::string(trimmed(text));
}

// A backslash (POSIX) or caret (Windows), optional spaces or tabs and a line break become a space.
std::string joinedLines(std::string_view text) {
  // "curl \" then a line break then "  -H x" joins to "curl" and "-H x" with several spaces
  // between, which the tokeniser skips. A caret not before a line break is copied unchanged, and
  // line breaks not continued stay as white space for the tokeniser.
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' || c == '^') {
      std::size_t j = i + 1;
      while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
      if (j < text.size() && text[j] == '\n') {
        out.push_back(' ');
        i = j;
        continue;
      }
      if (c == '\\' && i + 1 < text.size()) {
        // An escape: keep it with the character it escapes, so that "\\" followed by a line
        // break stays an escaped backslash and not a continuation.
        out.push_back(c);
        out.push_back(text[++i]);
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

// ---- words ----

struct Words {
  // words is meaningful only when error is empty; parseCurl checks error first.
  std::vector<std::string> words;
  std::optional<std::pair<std::string, std::string>> error;  // message, hint
};

// Splits as a shell does: quoted and unquoted pieces that touch form one word ("--data='{…}'",
// "-H\"X: y\""); inside single quotes nothing is special; inside double quotes and outside quotes a
// backslash takes the next character as it is.
Words tokenised(std::string_view text) {
  // The quoted flag lets '' or "" produce an empty word, which an unquoted run never does.
  Words out;
  std::size_t i = 0;
  while (true) {
    i = skipSpaces(text, i);
    if (i >= text.size()) break;
    std::string word;
    bool quoted = false;
    while (i < text.size() && !isSpace(text[i])) {
      const char c = text[i];
      if (c == '\'') {
        // Inside single quotes there are no escapes: everything up to the next single quote is
        // taken literally, line breaks included.
        const std::size_t close = text.find('\'', i + 1);
        if (close == std::string_view::npos) {
          out.error = {"Unclosed single quote in the cURL command.",
                       "Add the missing ' or paste the command again from your browser."};
          return out;
        }
        word.append(text.substr(i + 1, close - i - 1));
        i = close + 1;
        quoted = true;
      } else if (c == '"') {
        ++i;
        bool closed = false;
        while (i < text.size()) {
          // Inside double quotes any character after a backslash is taken as it is and the
          // backslash dropped.
          if (text[i] == '\\' && i + 1 < text.size()) {
            word.push_back(text[i + 1]);
            i += 2;
          } else if (text[i] == '"') {
            ++i;
            closed = true;
            break;
          } else {
            word.push_back(text[i++]);
          }
        }
        // An unclosed quote stops tokenising; parseCurl reports the error and ignores the words
        // gathered so far.
        if (!closed) {
          out.error = {"Unclosed double quote in the cURL command.",
                       "Add the missing \" \u2014 Chrome\u2019s \u201cCopy as cURL\u201d should already be balanced."};
          return out;
        }
        quoted = true;
      } else if (c == '\\' && i + 1 < text.size()) {
        word.push_back(text[i + 1]);
        i += 2;
      } else {
        word.push_back(c);
        ++i;
      }
    }
    if (!word.empty() || quoted) out.words.push_back(std::move(word));
  }
  return out;
}

// ---- options ----

// Options that take a value come first (takesValue relies on the order).
enum class Opt {
  Method,
  Header,
  Data,
  DataRaw,
  DataUrlencode,
  Form,
  FormString,
  User,
  UserAgent,
  Cookie,
  Referer,
  Url,
  // Takes a value that is consumed and dropped with a warning.
  IgnoredValue,
  Head,
  Get,
  Insecure,
  Location,
  Silent,
};

bool takesValue(Opt opt) { return opt < Opt::Head; }

// std::less<> lets optionNamed look names up by string_view without building a std::string; the
// static table is built on first use.
const std::map<std::string, Opt, std::less<>>& optionTable() {
  static const std::map<std::string, Opt, std::less<>> table{
      {"-X", Opt::Method},
      {"--request", Opt::Method},
      {"-H", Opt::Header},
      {"--header", Opt::Header},
      {"-d", Opt::Data},
      {"--data", Opt::Data},
      {"--data-raw", Opt::DataRaw},
      {"--data-binary", Opt::Data},
      {"--data-ascii", Opt::Data},
      {"--data-urlencode", Opt::DataUrlencode},
      {"-F", Opt::Form},
      {"--form", Opt::Form},
      {"--form-string", Opt::FormString},
      {"-u", Opt::User},
      {"--user", Opt::User},
      {"-A", Opt::UserAgent},
      {"--user-agent", Opt::UserAgent},
      {"-b", Opt::Cookie},
      {"--cookie", Opt::Cookie},
      {"-e", Opt::Referer},
      {"--referer", Opt::Referer},
      {"--url", Opt::Url},
      {"-o", Opt::IgnoredValue},
      {"--output", Opt::IgnoredValue},
      {"-m", Opt::IgnoredValue},
      {"--max-time", Opt::IgnoredValue},
      {"-w", Opt::IgnoredValue},
      {"--write-out", Opt::IgnoredValue},
      {"-x", Opt::IgnoredValue},
      {"--proxy", Opt::IgnoredValue},
      {"-I", Opt::Head},
      {"--head", Opt::Head},
      {"-G", Opt::Get},
      {"--get", Opt::Get},
      {"-k", Opt::Insecure},
      {"--insecure", Opt::Insecure},
      {"-L", Opt::Location},
      {"--location", Opt::Location},
      // Accepted and ignored: they change how curl reports, not what it sends.
      {"-s", Opt::Silent},
      {"--silent", Opt::Silent},
      {"-S", Opt::Silent},
      {"--show-error", Opt::Silent},
      {"-v", Opt::Silent},
      {"--verbose", Opt::Silent},
      {"-#", Opt::Silent},
      {"--progress-bar", Opt::Silent},
      {"--compressed", Opt::Silent},
      {"-i", Opt::Silent},
      {"--include", Opt::Silent},
      {"-f", Opt::Silent},
      {"--fail", Opt::Silent},
      {"--fail-with-body", Opt::Silent},
      {"-n", Opt::Silent},
      {"--netrc", Opt::Silent},
      {"--http1.1", Opt::Silent},
      {"--http2", Opt::Silent},
      {"--http2-prior-knowledge", Opt::Silent},
      {"--http3", Opt::Silent},
      {"-4", Opt::Silent},
      {"-6", Opt::Silent},
      {"--ipv4", Opt::Silent},
      {"--ipv6", Opt::Silent},
      {"--no-progress-meter", Opt::Silent},
      {"--location-trusted", Opt::Silent},
  };
  return table;
}

std::optional<Opt> optionNamed(std::string_view name) {
  const auto& table = optionTable();
  if (const auto it = table.find(name); it != table.end()) return it->second;
  return std::nullopt;
}

// A lone "-" is not an option word, so it is handled as a positional word or a value.
bool isOptionWord(std::string_view word) { return word.size() > 1 && word.front() == '-'; }

// A scheme: a letter, then letters, digits, "+", "." or "-", then ":" not followed by a digit
// (so "localhost:8080" has none).
bool startsWithScheme(std::string_view url) {
  if (url.empty() || !isAsciiLetter(url[0])) return false;
  std::size_t i = 1;
  while (i < url.size() &&
         (isAsciiLetter(url[i]) || isAsciiDigit(url[i]) || url[i] == '+' || url[i] == '.' || url[i] == '-'))
    ++i;
  return i < url.size() && url[i] == ':' && !(i + 1 < url.size() && isAsciiDigit(url[i + 1]));
}

// The URL without surrounding white space and control characters: the URL parser ignores those,
// so a URL that passed only thanks to them would stop parsing once -G appends a query.
std::string urlTrimmed(std::string_view url) {
  // Repeats until a pass removes nothing, since trimJsWhiteSpace and the byte strip can each
  // uncover characters for the other; only bytes up to 0x20 are stripped, so non-ASCII bytes stay.
  while (true) {
    const std::string_view before = url;
    url = trimmed(url);
    while (!url.empty() && static_cast<unsigned char>(url.front()) <= 0x20) url.remove_prefix(1);
    while (!url.empty() && static_cast<unsigned char>(url.back()) <= 0x20) url.remove_suffix(1);
    if (url.size() == before.size()) return std::string(url);
  }
}

bool startsWithHttp(std::string_view url) {
  return startsWithIgnoringCase(url, "http://") || startsWithIgnoringCase(url, "https://");
}

bool isValidHttpUrl(std::string_view url) {
  if (auto parsed = core::url::parse(url)) return parsed->scheme == "http" || parsed->scheme == "https";
  // Placeholders can make a URL unparseable; one that clearly starts as HTTP still passes.
  return startsWithHttp(url) && url.size() > 8;
}

// A port after the host: ":" and digits, then the end or "/", "?" or "#".
bool endsHostPart(std::string_view rest) {
  // ":8080/x", "/x", "?q" and "" end a host; ":" with no digits, ":abc" and ".com" do not.
  std::size_t i = 0;
  if (i < rest.size() && rest[i] == ':') {
    ++i;
    const std::size_t digits = i;
    while (i < rest.size() && isAsciiDigit(rest[i])) ++i;
    if (i == digits) return false;
  }
  return i == rest.size() || rest[i] == '/' || rest[i] == '?' || rest[i] == '#';
}

}  // namespace

bool looksLikeUrl(std::string_view input) {
  const std::string_view text = trimmed(input);
  if (text.empty()) return false;
  for (const char c : text)
    if (isSpace(c)) return false;
  if (startsWithHttp(text)) return true;
  if (startsWithIgnoringCase(text, "localhost") && endsHostPart(text.substr(9))) return true;
  // A host name: letters, digits, "_", "." or "-", ending in "." and two or more letters.
  std::size_t end = 0;
  while (end < text.size() && (isAsciiLetter(text[end]) || isAsciiDigit(text[end]) || text[end] == '_' ||
                               text[end] == '.' || text[end] == '-'))
    ++end;
  const std::string_view host = text.substr(0, end);
  const auto dot = host.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || host.size() - dot - 1 < 2) return false;
  for (const char c : host.substr(dot + 1))
    if (!isAsciiLetter(c)) return false;
  return endsHostPart(text.substr(end));
}

ParseResult parseCurl(std::string_view input) {
  std::vector<std::string> warnings;
  // The error takes a copy of the warnings gathered up to the failure.
  const auto failure = [&warnings](std::string message, std::string hint) {
    return CurlError{std::move(message), std::move(hint), warnings};
  };

  const std::string text = normalised(input);
  if (text.empty())
    return failure("Paste a cURL command to import.", "Starts with curl, or paste a full URL like " + example() + ".");

  Words tokens = tokenised(joinedLines(text));
  if (tokens.error) return failure(tokens.error->first, tokens.error->second);
  std::vector<std::string> words = std::move(tokens.words);
  if (words.empty()) return failure("Nothing to import.", "Paste a cURL command or a URL.");
  // A lone URL is treated as "curl URL".
  if (words.size() == 1 && looksLikeUrl(words[0])) {
    words = {"curl", words[0]};
  } else if (!isCurlWord(words[0])) {
    if (!looksLikeUrl(text))
      return failure("This doesn\u2019t look like a cURL command.",
                     "Commands start with curl. You can also paste a single https:// URL.");
    words = {"curl", std::string(trimmed(text))};
  }
  words.erase(words.begin());
  std::erase_if(words, [](const std::string& w) { return w.empty(); });
  if (words.empty()) return failure("cURL is missing a URL.", "Example: curl " + example());

  std::optional<std::string> url;
  std::vector<NameValue> headers;
  std::vector<std::string> dataParts;
  std::vector<NameValue> pairs;
  std::vector<FormPart> form;
  std::optional<std::string> user;
  std::optional<std::string> method;
  bool head = false;
  bool get = false;
  bool insecure = false;

  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // After "--" option parsing ends: the first later word not starting with "-" becomes the URL
    // and the rest are ignored.
    if (word == "--") {
      for (std::size_t j = i + 1; j < words.size(); ++j) {
        if (!words[j].starts_with('-')) {
          url = words[j];
          break;
        }
      }
      break;
    }

    if (!isOptionWord(word)) {
      if (looksLikeUrl(word) || startsWithHttp(word) || word.find("://") != std::string::npos || !url) {
        url = word;
      } else {
        warnings.push_back("Skipped unexpected token " + quoted(shortened(word)) + ".");
      }
      continue;
    }

    std::string flag = word;
    std::optional<std::string> glued;
    // A long option may carry its value after "=": "--header=X: 1" gives flag "--header" and value
    // "X: 1". A value-taking short option may have it glued on: "-XPOST" gives "-X" and "POST",
    // while "-sS" stays one word and is reported as unknown.
    if (word.starts_with("--")) {
      if (const auto eq = word.find('=', 3); eq != std::string::npos) {
        flag = word.substr(0, eq);
        glued = word.substr(eq + 1);
      }
    } else if (word.size() > 2) {
      const auto shortOption = optionNamed(std::string_view(word).substr(0, 2));
      if (shortOption && takesValue(*shortOption)) {
        flag = word.substr(0, 2);
        glued = word.substr(2);
      }
    }

    const std::optional<Opt> opt = optionNamed(flag);
    if (!opt) {
      warnings.push_back("Ignored unknown flag " + flag + ".");
      continue;
    }
    std::string value;
    if (takesValue(*opt)) {
      if (glued) {
        value = *glued;
      } else {
        // The next word is the value unless it is an option word that does not look like a URL, so
        // "-d -x" fails, as does "-H" as the last word.
        const bool hasNext = i + 1 < words.size();
        if (!hasNext || (isOptionWord(words[i + 1]) && !looksLikeUrl(words[i + 1])))
          return failure("Flag " + flag + " is missing a value.", "Example: curl " + flag + " VALUE " + example());
        value = words[++i];
      }
    }

    switch (*opt) {
      case Opt::Method: {
        // Trimmed and upper-cased before the lookup, so "-X post" gives POST.
        const std::string name = asciiUpper(trimmed(value));
        const auto& methods = core::records::httpMethods();
        if (std::find(methods.begin(), methods.end(), name) == methods.end())
          return failure("Unknown HTTP method " + quoted(trimmed(value)) + ".",
                         "Use one of GET, POST, PUT, PATCH, DELETE, HEAD, OPTIONS.");
        method = name;
        break;
      }
      case Opt::Header: {
        // The name is the trimmed text before the first colon and the value the trimmed rest:
        // "X-A:  b " gives ("X-A", "b"); no colon, a leading colon or a blank name fails the whole
        // parse.
        const auto colon = value.find(':');
        const std::string_view name =
            colon == std::string::npos ? std::string_view() : trimmed(std::string_view(value).substr(0, colon));
        if (colon == std::string::npos || colon == 0 || name.empty())
          return failure("Header is missing a name.", "Use -H \"Header-Name: value\".");
        headers.push_back({std::string(name), std::string(trimmed(std::string_view(value).substr(colon + 1)))});
        break;
      }
      case Opt::Data:
        // -d, --data, --data-binary and --data-ascii share this case, so "@file" fails for each of
        // them.
        if (value.starts_with('@'))
          return failure("File bodies (@path) can\u2019t be imported.",
                         "Paste the payload inline after -d or --data-raw.");
        dataParts.push_back(value);
        break;
      case Opt::DataRaw:
        // --data-raw never reads a file: a leading "@" is part of the body.
        dataParts.push_back(value);
        break;
      case Opt::DataUrlencode:
        // "name=value" with a non-empty name becomes a pair; anything else, such as "=x" or "x",
        // is kept as body text as it is.
        if (const auto eq = value.find('='); eq != std::string::npos && eq > 0) {
          pairs.push_back({value.substr(0, eq), value.substr(eq + 1)});
        } else {
          dataParts.push_back(value);
        }
        break;
      case Opt::Form:
      case Opt::FormString: {
        const auto eq = value.find('=');
        // A ";type=" suffix and everything after it is cut; with -F a leading "@" marks a file
        // path and is dropped, while --form-string keeps it as text:
        // "pic=@/tmp/a.png;type=image/png" gives key pic and file /tmp/a.png.
        if (eq == std::string::npos || eq == 0)
          return failure("A form field is missing a name.", "Use -F name=value or -F file=@/path/to/file.");
        std::string fieldValue = value.substr(eq + 1);
        if (const auto type = fieldValue.find(";type="); type != std::string::npos) fieldValue.resize(type);
        const bool isFile = *opt == Opt::Form && fieldValue.starts_with('@');
        form.push_back({value.substr(0, eq), isFile ? fieldValue.substr(1) : fieldValue, isFile});
        break;
      }
      case Opt::User: user = value; break;
      case Opt::UserAgent: headers.push_back({"User-Agent", value}); break;
      case Opt::Cookie: headers.push_back({"Cookie", value}); break;
      case Opt::Referer: headers.push_back({"Referer", value}); break;
      case Opt::Url: url = value; break;
      // Its value was consumed above, so it cannot become the URL.
      case Opt::IgnoredValue: warnings.push_back("Ignored " + flag + " (not needed to rebuild the request)."); break;
      case Opt::Head: head = true; break;
      case Opt::Get: get = true; break;
      case Opt::Insecure: insecure = true; break;
      case Opt::Location:
      case Opt::Silent: break;
    }
  }

  if (!url) return failure("cURL is missing a URL.", "Add a URL: curl " + example());
  std::string target = urlTrimmed(*url);
  if (target.starts_with("//")) {
    target = "https:" + target;
  } else if (!startsWithScheme(target)) {
    target = "https://" + target;
    warnings.push_back("Added https:// because the URL had no scheme.");
  }
  if (!isValidHttpUrl(target))
    return failure("That URL isn\u2019t a valid HTTP address.",
                   "Use http:// or https://, for example " + example() + ".");
  // --data-urlencode is data too: curl refuses to mix any data with a multipart form.
  if (!form.empty() && (!dataParts.empty() || !pairs.empty()))
    return failure("This cURL mixes -F (multipart) and -d (data).", "Use one body style, then import again.");

  ParsedCurl parsed;
  // -I wins over -X, -X over -G, then any body makes POST, else GET.
  if (head)
    parsed.method = "HEAD";
  else if (method)
    parsed.method = *method;
  else if (get)
    parsed.method = "GET";
  else if (!dataParts.empty() || !pairs.empty() || !form.empty())
    parsed.method = "POST";
  else
    parsed.method = "GET";

  if (get && (!dataParts.empty() || !pairs.empty())) {
    std::string query;
    for (const NameValue& pair : pairs) {
      if (!query.empty()) query.push_back('&');
      query += core::records::encodeUriComponent(pair.key) + "=" + core::records::encodeUriComponent(pair.value);
    }
    for (const std::string& part : dataParts) {
      if (!query.empty()) query.push_back('&');
      query += part;
    }
    // The query goes before any fragment.
    const auto hash = target.find('#');
    const std::string fragment = hash == std::string::npos ? std::string() : target.substr(hash);
    if (hash != std::string::npos) target.resize(hash);
    // "&" joins onto an existing query, "?" starts one.
    target += (target.find('?') != std::string::npos ? "&" : "?") + query + fragment;
    dataParts.clear();
    pairs.clear();
  }

  if (!dataParts.empty()) {
    std::string body;
    // Several data parts are joined with "&" in command order: "-d a=1 -d b=2" gives "a=1&b=2".
    for (std::size_t k = 0; k < dataParts.size(); ++k) {
      if (k > 0) body.push_back('&');
      body += dataParts[k];
    }
    parsed.bodyText = std::move(body);
  }
  parsed.url = std::move(target);
  parsed.headers = std::move(headers);
  // Without -G the pairs stay separate; buildBody uses them only when there is no body text.
  parsed.urlencodedPairs = std::move(pairs);
  parsed.form = std::move(form);
  parsed.user = std::move(user);
  parsed.insecure = insecure;
  parsed.warnings = std::move(warnings);
  return parsed;
}

}  // namespace vexlo::interop::curl
