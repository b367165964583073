// Shared rendering rules of the snippet targets: lines, indentation, quoting, JSON bodies, URL split.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "interop/snippets/snippet_model.h"

namespace vexlo::interop::snippets {

// One line of generated code. A line may hold line breaks of its own inside a string literal
// (a shell argument keeps the body's line breaks as they are); only the line's leading spaces are
// code layout. A verbatim line (a raw HTTP body) is content from its first character on.
struct Line {
  std::string text;
  bool verbatim = false;
};
using Block = std::vector<Line>;

void add(Block& block, std::string text);
void append(Block& block, const Block& more);
// Every line prefixed with `prefix`, except verbatim ones.
Block indented(Block block, std::string_view prefix);
// `head` followed by a nested block: its first line continues `head`, its other lines are
// prefixed with `prefix`, and `tail` ends its last line ("headers: {" … "  },").
Block nestedAfter(const std::string& head, Block nested, std::string_view prefix, std::string_view tail = {});
std::string joinLines(const Block& block);
// The items one after another, `separator` ending the last line of each but the final one.
Block joinedWith(std::vector<Block> items, std::string_view separator);

// The indent unit: `indentCount` tabs or spaces, or the language default when 0 (4 for Python and
// Rust targets, 2 for the rest).
std::string indentUnit(std::string_view targetId, const SnippetSettings& settings);
// Re-cuts the two-space layout of a generated block into the chosen unit: n leading spaces become
// n / 2 units. Only leading spaces of each line change, never the content of a literal.
Block reindented(Block block, const SnippetSettings& settings, std::string_view unit);

// Quoting of text as a literal of one language.
std::string jsonQuote(std::string_view text);             // J: a JSON string (also JS, Python, C#, Java, Go)
std::string shellQuote(std::string_view text);            // S: POSIX shell single quotes
std::string jsSingleQuote(std::string_view text);         // Q: JavaScript single quotes
std::string dartQuote(std::string_view text, bool trim);  // D: Dart single quotes
std::string dartEscaped(std::string_view text);           // D's escaping without the quotes
std::string phpQuote(std::string_view text);
std::string rubyQuote(std::string_view text);
std::string kotlinQuote(std::string_view text);
std::string rustQuote(std::string_view text);
std::string swiftQuote(std::string_view text);
std::string cQuote(std::string_view text);  // C and Objective-C
std::string ocamlQuote(std::string_view text);
std::string powershellQuote(std::string_view text);

// "Delete" for "DELETE"; "delete".
std::string capitalizedMethod(std::string_view method);
std::string lowerMethod(std::string_view method);

// The value of the first header named `name` (any case).
std::optional<std::string> headerValue(const SnippetRequest& request, std::string_view name);

// The headers to write beside a multipart body that the target's library builds: the library names
// the boundary in the Content-Type it writes, which a "multipart/form-data" header of the request's
// own would replace (the server could not split the parts).
std::vector<Pair> headersBesideLibraryForm(const SnippetRequest& request);

// Whether the raw body counts as JSON: a JSON Content-Type, the "json" raw language, or a body
// that parses as an object or an array.
bool countsAsJson(const SnippetRequest& request);
// The raw body parsed, when it parses and survives re-serialisation as the language's literal
// unchanged in meaning (no integer beyond 2^53, no "__proto__" key, no non-finite number).
std::optional<core::Json> parsedJsonBody(std::string_view raw);
// The parsed body serialised with `unit` as indentation, one structural line per element.
std::vector<std::string> jsonLines(const core::Json& value, std::string_view unit, bool escapeDollar = false);
// JS(raw, i): "JSON.stringify(" + the parsed body re-serialised with indent i + ")", lines after
// the first prefixed with i; J(raw) when the body does not parse.
Block jsonStringifyExpression(std::string_view raw, std::string_view unit);

// Whether the URL starts with a scheme: a letter, then letters, digits, "+", "." or "-", then ":"
// not followed by a digit ("localhost:3000" is a host and a port).
bool hasUrlScheme(std::string_view url);

// The URL split into what a connection needs; placeholders are kept in host and path.
struct UrlSplit {
  std::string protocol;  // "http" or "https"
  std::string host;
  std::string port;  // empty when none
  std::string path;  // path plus query, "/" when empty
};
UrlSplit splitForConnection(std::string_view url);

// The rows as application/x-www-form-urlencoded text ("+" for spaces), as the request sends them.
std::string formUrlencoded(const std::vector<Pair>& pairs);
// The boundary of the multipart bodies a snippet puts together itself; fixed so that the same
// request always gives the same snippet.
inline constexpr std::string_view kFormBoundary = "----VexloFormBoundary7MA4YWxkTrZu0gW";
// A field or file name inside a quoted multipart parameter, escaped as browsers write it.
std::string multipartName(std::string_view text);
// The head of one multipart part: delimiter, Content-Disposition and the blank line.
std::string multipartPartHead(const FormRow& row, std::string_view fileName = {});

// Seconds of a millisecond count as a decimal without trailing zeros ("0.4", "1.5", "2").
std::string secondsText(std::int64_t milliseconds);
// The last component of a path (split at "/" or "\").
std::string baseName(std::string_view path);

// What a generator works from.
struct Context {
  const SnippetRequest& request;
  const SnippetSettings& settings;
  std::string unit;  // i
  bool hasBody() const { return request.rawBody && !request.rawBody->empty(); }
  const std::string& body() const { return *request.rawBody; }
};

}  // namespace vexlo::interop::snippets
