// Command-line targets: curl, wget, HTTPie and the Postman CLI.
#include "core/records/query_string.h"
#include "interop/snippets/internal/generators.h"

namespace vexlo::interop::snippets::gen {
namespace {

using Elements = std::vector<std::string>;

// One argument per continued line: "curl \", "  --url \", "  'https://…'".
Block continuedLines(const Elements& elements) {
  Block out;
  for (std::size_t i = 0; i < elements.size(); ++i)
    add(out, (i == 0 ? "" : "  ") + elements[i] + (i + 1 < elements.size() ? " \\" : ""));
  return out;
}

// curl and wget drop a header written "Name: " with nothing after it; "Name;" sends it empty.
std::string headerArgument(const Pair& header) {
  return header.second.empty() ? header.first + ";" : header.first + ": " + header.second;
}

bool hasData(const SnippetRequest& r) {
  return (r.rawBody && !r.rawBody->empty()) || !r.urlencoded.empty() || !r.form.empty();
}

// The value of a "--form" file part: curl reads ";", "," and quotes in a bare path as options, so
// such a path is quoted.
std::string curlFilePart(const std::string& path) {
  if (path.find_first_of(";,\"") == std::string::npos) return "@" + path;
  std::string quoted = "@\"";
  for (const char ch : path) {
    if (ch == '"' || ch == '\\') quoted.push_back('\\');
    quoted.push_back(ch);
  }
  return quoted + "\"";
}

// HTTPie reads ":", "=", "@" and ";" in an item as separators; escaped they are plain text.
std::string httpieKey(const std::string& key) {
  std::string out;
  for (const char ch : key) {
    if (ch == ':' || ch == '=' || ch == '@' || ch == ';') out.push_back('\\');
    out.push_back(ch);
  }
  return out;
}
// A value starting with "=" or "@" would turn "k=v" into another item kind ("k==v" is a query
// parameter, "k=@v" reads a file).
std::string httpieValue(const std::string& value) {
  return !value.empty() && (value[0] == '=' || value[0] == '@') ? "\\" + value : value;
}

}  // namespace

Block curl(const Context& c) {
  const SnippetRequest& r = c.request;
  Elements e{"curl"};
  // A HEAD request made with --request waits for a body that never comes; --head is curl's way.
  // With data and no --request, curl would send POST instead of GET.
  if (r.method == "HEAD")
    e.push_back("--head");
  else if (r.method != "GET" || hasData(r))
    e.insert(e.end(), {"--request", r.method});
  e.insert(e.end(), {"--url", shellQuote(r.url)});
  for (const Pair& header : r.headers) e.insert(e.end(), {"--header", shellQuote(headerArgument(header))});
  // --data reads a file when the text starts with "@"; --data-raw sends it as written.
  if (c.hasBody()) e.insert(e.end(), {c.body().starts_with("@") ? "--data-raw" : "--data", shellQuote(c.body())});
  // curl encodes only the value of "name=value"; the name is sent as written.
  for (const auto& [key, value] : r.urlencoded)
    e.insert(e.end(), {"--data-urlencode", shellQuote(core::records::encodeQueryComponent(key) + "=" + value)});
  for (const FormRow& row : r.form) {
    if (row.isFile) {
      e.insert(e.end(), {"--form", shellQuote(row.key + "=" + curlFilePart(row.value.empty() ? "file" : row.value))});
    } else {
      // --form reads "@", "<", a leading quote and ";type=" in a text value; --form-string does not.
      const bool literal = row.value.find(';') != std::string::npos ||
                           (!row.value.empty() && (row.value[0] == '@' || row.value[0] == '<' || row.value[0] == '"'));
      e.insert(e.end(), {literal ? "--form-string" : "--form", shellQuote(row.key + "=" + row.value)});
    }
  }
  if (c.settings.followRedirect) e.push_back("--location");
  if (c.settings.requestTimeout > 0)
    e.insert(e.end(),
             {"--max-time", std::to_string(std::max<std::int64_t>(1, (c.settings.requestTimeout + 500) / 1000))});
  return continuedLines(e);
}

Block shellWget(const Context& c) {
  const SnippetRequest& r = c.request;
  Elements e{"wget", "--method=" + r.method};
  for (const Pair& header : r.headers) e.push_back("--header=" + shellQuote(header.first + ": " + header.second));
  if (c.hasBody()) {
    e.push_back("--body-data=" + shellQuote(c.body()));
  } else if (!r.urlencoded.empty()) {
    // wget posts --body-data as a form unless told otherwise, so urlencoded rows fit it.
    e.push_back("--body-data=" + shellQuote(formUrlencoded(r.urlencoded)));
  }
  e.push_back(shellQuote(r.url));
  return continuedLines(e);
}

Block shellHttpie(const Context& c) {
  const SnippetRequest& r = c.request;
  // Options go before the method: HTTPie takes the items as one run of positional arguments.
  // A body conflicts with standard input that is not a terminal (a script, CI), hence
  // --ignore-stdin; the body goes through --raw because a here-string would append a line break.
  Elements e{"http"};
  const bool data = hasData(r);
  if (data) e.push_back("--ignore-stdin");
  if (!c.hasBody() && !r.form.empty())
    e.push_back("--multipart");
  else if (!c.hasBody() && !r.urlencoded.empty())
    e.push_back("--form");
  e.insert(e.end(), {r.method, shellQuote(r.url)});
  for (const auto& [key, value] : r.headers)
    e.push_back(shellQuote(value.empty() ? httpieKey(key) + ";" : httpieKey(key) + ":" + httpieValue(value)));
  if (c.hasBody()) {
    e.insert(e.end(), {"--raw", shellQuote(c.body())});
  } else if (!r.form.empty()) {
    for (const FormRow& row : r.form)
      e.push_back(shellQuote(row.isFile ? httpieKey(row.key) + "@" + (row.value.empty() ? "file" : row.value)
                                        : httpieKey(row.key) + "=" + httpieValue(row.value)));
  } else {
    for (const auto& [key, value] : r.urlencoded) e.push_back(shellQuote(httpieKey(key) + "=" + httpieValue(value)));
  }
  std::string line;
  for (const std::string& element : e) line += (line.empty() ? "" : " ") + element;
  return Block{Line{line}};
}

Block postmanCli(const Context& c) {
  const SnippetRequest& r = c.request;
  Elements e{"postman", "request", shellQuote(r.url), "--method", r.method};
  for (const Pair& header : r.headers) e.insert(e.end(), {"--header", shellQuote(header.first + ": " + header.second)});
  if (c.hasBody()) e.insert(e.end(), {"--body", shellQuote(c.body())});
  return continuedLines(e);
}

}  // namespace vexlo::interop::snippets::gen
