// Python targets: Requests and the standard library's http.client.
#include "core/text/ascii.h"
#include "interop/snippets/internal/generators.h"

namespace vexlo::interop::snippets::gen {
namespace {

Block dictArgument(const std::string& name, const std::vector<Pair>& rows) {
  std::vector<Block> lines;
  for (const auto& [key, value] : rows) lines.push_back(Block{Line{"        " + jsonQuote(key) + ": " + value}});
  Block out{Line{"    " + name + "={"}};
  append(out, joinedWith(std::move(lines), ","));
  add(out, "    }");
  return out;
}

// http.client encodes a str body as Latin-1 (failing above U+00FF); other text goes as UTF-8 bytes.
std::string pythonBody(const std::string& text) {
  for (const char ch : text)
    if (static_cast<unsigned char>(ch) >= 0x80) return jsonQuote(text) + ".encode()";
  return jsonQuote(text);
}

}  // namespace

Block pythonRequests(const Context& c) {
  const SnippetRequest& r = c.request;
  Block out{Line{"import requests"}, Line{""}, Line{"response = requests." + lowerMethod(r.method) + "("}};
  std::vector<Block> arguments;
  arguments.push_back(Block{Line{"    " + jsonQuote(r.url)}});
  const auto quotedValues = [](const std::vector<Pair>& rows) {
    std::vector<Pair> out;
    for (const auto& [key, value] : rows) out.emplace_back(key, jsonQuote(value));
    return out;
  };
  const std::vector<Pair> headers = headersBesideLibraryForm(r);
  if (!headers.empty()) arguments.push_back(dictArgument("headers", quotedValues(headers)));
  if (c.hasBody()) arguments.push_back(Block{Line{"    data=" + pythonBody(c.body())}});
  if (!r.urlencoded.empty()) arguments.push_back(dictArgument("data", quotedValues(r.urlencoded)));
  if (!r.form.empty()) {
    // Requests sends a plain string in `files` as a file whose content is that string: a text field
    // is written (None, value) and a file is opened, so its content is uploaded, not its path.
    std::vector<Pair> rows;
    for (const FormRow& row : r.form)
      rows.emplace_back(
          row.key, row.isFile ? "open(" + jsonQuote(row.value) + ", \"rb\")" : "(None, " + jsonQuote(row.value) + ")");
    arguments.push_back(dictArgument("files", rows));
  }
  if (c.settings.requestTimeout > 0)
    arguments.push_back(Block{Line{"    timeout=" + secondsText(c.settings.requestTimeout)}});
  if (!c.settings.followRedirect) arguments.push_back(Block{Line{"    allow_redirects=False"}});
  append(out, joinedWith(std::move(arguments), ","));
  add(out, ")");
  add(out, "print(response.text)");
  return out;
}

Block pythonHttpClient(const Context& c) {
  const SnippetRequest& r = c.request;
  const std::string& i = c.unit;
  const UrlSplit split = splitForConnection(r.url);
  // The connection class follows the scheme and keeps the port: HTTPSConnection to an http URL,
  // or to the default port instead of the given one, reaches a different server.
  const std::string connection = split.protocol == "http" ? "HTTPConnection" : "HTTPSConnection";
  Block out{Line{"import http.client"}, Line{""}};
  add(out, "conn = http.client." + connection + "(" + jsonQuote(split.host) +
               (split.port.empty() ? "" : ", " + split.port) + ")");
  add(out, "headers = {");
  std::vector<Pair> headers = r.headers;
  std::string payload = c.hasBody() ? c.body() : "";
  Block multipart;
  if (!c.hasBody() && !r.urlencoded.empty()) {
    payload = formUrlencoded(r.urlencoded);
    if (!headerValue(r, "Content-Type")) headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
  } else if (!c.hasBody() && !r.form.empty()) {
    // http.client sends bytes as they are: the multipart body is put together here, the files
    // read from disk, and the boundary named in the Content-Type.
    std::erase_if(headers, [](const Pair& h) { return core::text::equalsIgnoringAsciiCase(h.first, "Content-Type"); });
    headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + std::string(kFormBoundary));
    add(multipart, "payload = b\"\".join([");
    for (const FormRow& row : r.form) {
      if (row.isFile) {
        const std::string path = row.value.empty() ? "/path/to/file" : row.value;
        add(multipart, i + jsonQuote(multipartPartHead(row, baseName(path))) + ".encode(),");
        add(multipart, i + "open(" + jsonQuote(path) + ", \"rb\").read(),");
        add(multipart, i + jsonQuote("\r\n") + ".encode(),");
      } else {
        add(multipart, i + jsonQuote(multipartPartHead(row) + row.value + "\r\n") + ".encode(),");
      }
    }
    add(multipart, i + jsonQuote("--" + std::string(kFormBoundary) + "--\r\n") + ".encode(),");
    add(multipart, "])");
  }
  if (headers.empty()) add(out, "");
  for (const auto& [key, value] : headers) add(out, i + jsonQuote(key) + ": " + jsonQuote(value) + ",");
  add(out, "}");
  if (multipart.empty())
    add(out, "payload = " + pythonBody(payload));
  else
    append(out, multipart);
  add(out, "conn.request(" + jsonQuote(r.method) + ", " + jsonQuote(split.path) + ", payload, headers)");
  add(out, "res = conn.getresponse()");
  add(out, "print(res.read().decode())");
  return out;
}

}  // namespace vexlo::interop::snippets::gen
