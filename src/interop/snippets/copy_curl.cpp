// The sidebar's "Copy" command: a saved request as a cURL command line, placeholders unresolved.
#include "interop/snippets/copy_curl.h"

#include <vector>

namespace vexlo::interop::snippets {
namespace {

// This is the character set copyQuote leaves unquoted; any other character, such as a space, "$",
// a quote or "*", makes it quote the whole argument.
bool isBare(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '_':
    case '.':
    case '/':
    case ':':
    case '?':
    case '&':
    case '=':
    case '%':
    case '+':
    case '-': return true;
    default: return false;
  }
}

// curl drops a header written "Name: " with nothing after it; "Name;" sends it empty.
std::string headerLine(const std::string& name, const std::string& value) {
  return value.empty() ? name + ";" : name + ": " + value;
}

}  // namespace

std::string copyQuote(const std::string& element) {
  // An empty argument is not bare, so it is written as '' and still shows up as an argument.
  bool bare = !element.empty();
  for (const char c : element) bare = bare && isBare(c);
  if (bare) return element;
  std::string out = "'";
  for (const char c : element) {
    // Nothing can be escaped inside single quotes, so a quote closes the quoting, adds an escaped
    // quote and reopens it: it's becomes 'it'\''s'.
    if (c == '\'')
      out += "'\\''";
    else
      out.push_back(c);
  }
  return out + "'";
}

std::string copyAsCurl(const core::records::Request& request) {
  std::vector<std::string> e{"curl"};
  if (request.method != "GET") e.insert(e.end(), {"-X", request.method});
  e.push_back(request.url.empty() ? "https://" : request.url);
  for (const core::records::KeyValueRow& row : request.headers)
    if (row.enabled && !row.key.empty()) e.insert(e.end(), {"-H", headerLine(row.key, row.value)});

  const core::records::RequestAuth& auth = request.auth;
  // A bearer with an empty token adds nothing. Basic always adds -u, even with both parts empty
  // (giving ":"), and an API key placed in the query adds nothing here.
  if (auth.type == "bearer" && !auth.bearerToken.value_or("").empty()) {
    e.insert(e.end(), {"-H", "Authorization: Bearer " + *auth.bearerToken});
  } else if (auth.type == "basic") {
    e.insert(e.end(), {"-u", auth.basicUsername.value_or("") + ":" + auth.basicPassword.value_or("")});
  } else if (auth.type == "apikey" && !auth.apiKeyName.value_or("").empty() &&
             auth.apiKeyIn.value_or("header") != "query") {
    e.insert(e.end(), {"-H", headerLine(*auth.apiKeyName, auth.apiKeyValue.value_or(""))});
  }

  const core::records::RequestBody& body = request.body;
  // At most one body branch applies, chosen by mode; a raw body that is empty or absent adds no
  // data argument.
  if (body.mode == "raw" && !body.raw.value_or("").empty()) {
    e.insert(e.end(), {"--data-raw", *body.raw});
  } else if (body.mode == "urlencoded" && body.urlencoded) {
    for (const core::records::KeyValueRow& row : *body.urlencoded)
      if (row.enabled && !row.key.empty()) e.insert(e.end(), {"--data-urlencode", row.key + "=" + row.value});
  } else if (body.mode == "form-data" && body.formData) {
    for (const core::records::FormDataRow& row : *body.formData) {
      if (!row.enabled || row.key.empty()) continue;
      const bool file = row.type == "file" && !row.filePath.value_or("").empty();
      // "@path" asks curl to upload the file. A file row without a path falls back to sending its
      // value as plain text.
      e.insert(e.end(), {"-F", row.key + "=" + (file ? "@" + *row.filePath : row.value)});
    }
  }

  std::string out;
  for (std::size_t i = 0; i < e.size(); ++i) {
    // Each argument after "curl" goes on its own line after a backslash continuation and two
    // spaces, and each one is quoted separately.
    if (i > 0) out += " \\\n  ";
    out += copyQuote(e[i]);
  }
  return out;
}

}  // namespace vexlo::interop::snippets
