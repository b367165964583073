// Node.js targets: axios, the native http module, request and unirest.
#include "core/text/ascii.h"
#include "interop/snippets/internal/generators.h"

namespace vexlo::interop::snippets::gen {
namespace {

// Builds a JavaScript object literal with JSON-quoted keys and values, with commas between rows
// added by joinedWith. With no headers it yields only "{" and "}", so callers check for headers
// before using it.
Block headerObject(const SnippetRequest& r) {
  std::vector<Block> rows;
  for (const auto& [key, value] : r.headers)
    rows.push_back(Block{Line{"  " + jsonQuote(key) + ": " + jsonQuote(value)}});
  Block out{Line{"{"}};
  append(out, joinedWith(std::move(rows), ","));
  add(out, "}");
  return out;
}

// Returns true when every byte is below 0x80. An empty string counts as ASCII.
bool isAscii(std::string_view text) {
  for (const char ch : text)
    if (static_cast<unsigned char>(ch) >= 0x80) return false;
  return true;
}

}  // namespace

Block nodejsAxios(const Context& c) {
  const SnippetRequest& r = c.request;
  // An ES module: top-level await is not allowed in a CommonJS file, where require() lives.
  Block out{Line{"import axios from 'axios';"}, Line{""}, Line{"const response = await axios.request({"}};
  add(out, "  method: " + jsonQuote(lowerMethod(r.method)) + ",");
  add(out, "  url: " + jsonQuote(r.url) + ",");
  if (!r.headers.empty()) append(out, nestedAfter("  headers: ", headerObject(r), "  ", ","));
  if (c.hasBody()) add(out, "  data: " + jsonQuote(c.body()) + ",");
  if (!r.urlencoded.empty()) {
    std::vector<Block> rows;
    for (const auto& [key, value] : r.urlencoded)
      rows.push_back(Block{Line{"    " + jsonQuote(key) + ": " + jsonQuote(value)}});
    add(out, "  data: new URLSearchParams({");
    append(out, joinedWith(std::move(rows), ","));
    add(out, "  }).toString(),");
  }
  // The timeout setting is written unchanged, with no unit conversion, unlike the curl and Swift
  // targets.
  if (c.settings.requestTimeout > 0) add(out, "  timeout: " + std::to_string(c.settings.requestTimeout) + ",");
  if (!c.settings.followRedirect) add(out, "  maxRedirects: 0,");
  add(out, "});");
  add(out, "console.log(response.data);");
  return out;
}

Block nodejsNative(const Context& c) {
  const SnippetRequest& r = c.request;
  const std::string& i = c.unit;
  // i is the indentation unit taken from the context, and ii is two levels of that indentation.
  const std::string ii = i + i;
  const UrlSplit split = splitForConnection(r.url);
  const std::string& p = split.protocol;
  Block out;
  if (c.settings.followRedirect)
    add(out, "var " + p + " = require('follow-redirects')." + p + ";");
  else
    add(out, "var " + p + " = require(" + jsSingleQuote(p) + ");");
  add(out, "var fs = require('fs');");
  add(out, "");
  if (!r.urlencoded.empty()) {
    add(out, "var qs = require('querystring');");
    add(out, "");
  }

  std::vector<Block> entries;
  entries.push_back(Block{Line{i + jsSingleQuote("method") + ": " + jsSingleQuote(core::text::asciiUpper(r.method))}});
  entries.push_back(Block{Line{i + jsSingleQuote("hostname") + ": " + jsSingleQuote(split.host)}});
  // The port is written unquoted, as a number. When it is empty the option is left out, so the
  // protocol's default port is used.
  if (!split.port.empty()) entries.push_back(Block{Line{i + jsSingleQuote("port") + ": " + split.port}});
  entries.push_back(Block{Line{i + jsSingleQuote("path") + ": " + jsSingleQuote(split.path)}});
  if (!r.headers.empty()) {
    std::vector<Block> rows;
    for (const auto& [key, value] : r.headers)
      rows.push_back(Block{Line{ii + jsSingleQuote(key) + ": " + jsSingleQuote(value)}});
    Block headers{Line{i + jsSingleQuote("headers") + ": {"}};
    append(headers, joinedWith(std::move(rows), ","));
    add(headers, i + "}");
    entries.push_back(std::move(headers));
  }
  if (c.settings.followRedirect) entries.push_back(Block{Line{i + jsSingleQuote("maxRedirects") + ": 20"}});
  add(out, "var options = {");
  append(out, joinedWith(std::move(entries), ","));
  add(out, "};");
  add(out, "");

  add(out, "var req = " + p + ".request(options, function (res) {");
  add(out, i + "var chunks = [];");
  add(out, "");
  add(out, i + "res.on(" + jsonQuote("data") + ", function (chunk) {");
  add(out, ii + "chunks.push(chunk);");
  add(out, i + "});");
  add(out, "");
  add(out, i + "res.on(" + jsonQuote("end") + ", function (chunk) {");
  add(out, ii + "var body = Buffer.concat(chunks);");
  add(out, ii + "console.log(body.toString());");
  add(out, i + "});");
  add(out, "");
  add(out, i + "res.on(" + jsonQuote("error") + ", function (error) {");
  add(out, ii + "console.error(error);");
  add(out, i + "});");
  add(out, "});");
  add(out, "");

  // The post data is chosen in this priority: urlencoded rows, then form rows, then the raw body.
  // Only one of them is written.
  std::optional<Block> data;
  std::optional<std::string> contentType;  // a header the post data needs to be understood
  bool byteLengthDiffers = false;          // a string whose UTF-16 length is not its byte count
  // A Content-Type already named in the headers is kept for urlencoded data. Multipart always sets
  // its own Content-Type, because the boundary in it must match the one written into the body.
  const bool namesContentType = headerValue(r, "Content-Type").has_value();
  if (!r.urlencoded.empty()) {
    std::vector<Block> rows;
    for (const auto& [key, value] : r.urlencoded)
      rows.push_back(Block{Line{ii + jsSingleQuote(key) + ": " + jsSingleQuote(value)}});
    data = Block{Line{"qs.stringify({"}};
    append(*data, joinedWith(std::move(rows), ","));
    add(*data, i + "})");
    if (!namesContentType) contentType = "'application/x-www-form-urlencoded'";
  } else if (!r.form.empty()) {
    // http.request takes bytes, not an object: the multipart body is put together here, the
    // files read from disk, and the boundary named in the Content-Type.
    data = Block{Line{"Buffer.concat(["}};
    for (const FormRow& row : r.form) {
      if (row.isFile) {
        const std::string path = row.value.empty() ? "/path/to/file" : row.value;
        add(*data, i + "Buffer.from(" + jsSingleQuote(multipartPartHead(row, baseName(path))) + "),");
        add(*data, i + "fs.readFileSync(" + jsSingleQuote(path) + "),");
        add(*data, i + "Buffer.from(" + jsSingleQuote("\r\n") + "),");
      } else {
        add(*data, i + "Buffer.from(" + jsSingleQuote(multipartPartHead(row) + row.value + "\r\n") + "),");
      }
    }
    // The body ends with the closing delimiter "--" + boundary + "--\r\n". Every part before it
    // ends with "\r\n".
    add(*data, i + "Buffer.from(" + jsSingleQuote("--" + std::string(kFormBoundary) + "--\r\n") + ")");
    add(*data, "])");
    contentType = jsSingleQuote("multipart/form-data; boundary=" + std::string(kFormBoundary));
  } else if (c.hasBody()) {
    // JSON bodies go through jsonStringifyExpression, and any other body becomes a JSON-quoted
    // string. For example, "é" has a .length of 1 in JavaScript but takes 2 bytes in UTF-8, so a
    // non-ASCII body is flagged here.
    data = countsAsJson(r) ? jsonStringifyExpression(c.body(), i) : Block{Line{jsonQuote(c.body())}};
    byteLengthDiffers = !isAscii(c.body());
  }
  if (data) {
    append(out, nestedAfter("var postData = ", *data, "", ";"));
    add(out, "");
    if (contentType) {
      // This is written before req.write, because Node sends the headers with the first write and
      // setHeader fails after that.
      add(out, "req.setHeader('Content-Type', " + *contentType + ");");
      add(out, "");
    }
    // Node sends no body framing of its own for these methods, so the length is set; for text
    // other than ASCII, .length would count UTF-16 units instead of bytes.
    const std::string m = core::text::asciiUpper(r.method);
    if (m == "DELETE" || m == "GET" || m == "HEAD" || m == "OPTIONS") {
      add(out, std::string("req.setHeader('Content-Length', ") +
                   (byteLengthDiffers ? "Buffer.byteLength(postData)" : "postData.length") + ");");
      add(out, "");
    }
    add(out, "req.write(postData);");
    add(out, "");
  }
  // When the timeout elapses, the handler aborts the request.
  if (c.settings.requestTimeout > 0) {
    add(out, "req.setTimeout(" + std::to_string(c.settings.requestTimeout) + ", function() {");
    add(out, i + "req.abort();");
    add(out, "});");
    add(out, "");
  }
  // req.end() is always the last statement. Without post data, it alone sends the request.
  add(out, "req.end();");
  return out;
}

Block nodejsRequest(const Context& c) {
  const SnippetRequest& r = c.request;
  Block out{Line{"const request = require('request');"}, Line{""}, Line{"request({"}};
  // The method is written as given, without the lowercasing used by the axios and unirest targets.
  add(out, "  method: " + jsonQuote(r.method) + ",");
  add(out, "  url: " + jsonQuote(r.url) + ",");
  if (!r.headers.empty()) append(out, nestedAfter("  headers: ", headerObject(r), "  ", ","));
  if (c.hasBody()) add(out, "  body: " + jsonQuote(c.body()) + ",");
  add(out, "}, (error, response, body) => {");
  add(out, "  if (error) throw new Error(error);");
  add(out, "  console.log(body);");
  add(out, "});");
  return out;
}

Block nodejsUnirest(const Context& c) {
  const SnippetRequest& r = c.request;
  Block out{Line{"const unirest = require('unirest');"}, Line{""}, Line{"unirest"}};
  // The lowercased method is the builder call, for example .post(url). The body, when present, is
  // passed to .send.
  add(out, "  ." + lowerMethod(r.method) + "(" + jsonQuote(r.url) + ")");
  for (const auto& [key, value] : r.headers) add(out, "  .header(" + jsonQuote(key) + ", " + jsonQuote(value) + ")");
  if (c.hasBody()) add(out, "  .send(" + jsonQuote(c.body()) + ")");
  add(out, "  .end((response) => console.log(response.body));");
  return out;
}

}  // namespace vexlo::interop::snippets::gen
