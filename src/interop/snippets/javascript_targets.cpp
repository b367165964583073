// Browser JavaScript targets: fetch, XMLHttpRequest and jQuery.
#include "interop/snippets/internal/generators.h"

namespace vexlo::interop::snippets::gen {
namespace {

bool hasFileRows(const SnippetRequest& r) {
  for (const FormRow& row : r.form)
    if (row.isFile) return true;
  return false;
}

Block headerObject(const std::vector<Pair>& headers) {
  // No headers give an empty object literal on one line. Otherwise each header is its own
  // two-space-indented line, joined with commas.
  if (headers.empty()) return Block{Line{"{}"}};
  std::vector<Block> rows;
  for (const auto& [key, value] : headers) rows.push_back(Block{Line{"  " + jsonQuote(key) + ": " + jsonQuote(value)}});
  Block out{Line{"{"}};
  append(out, joinedWith(std::move(rows), ","));
  add(out, "}");
  return out;
}

// Says where a file row's content comes from: read from its path with readFile, or taken from a
// browser file input.
enum class FileRows { ReadFromDisk, FromFileInput };

// The body expression B of fetch and XHR; none without a body or rows.
std::optional<Block> bodyExpression(const Context& c, FileRows files) {
  const SnippetRequest& r = c.request;
  // The raw body wins over urlencoded rows, and urlencoded rows win over form rows.
  if (c.hasBody()) return Block{Line{jsonQuote(c.body())}};
  if (!r.urlencoded.empty()) {
    std::vector<Block> rows;
    for (const auto& [key, value] : r.urlencoded)
      rows.push_back(Block{Line{"  " + jsonQuote(key) + ": " + jsonQuote(value)}});
    Block out{Line{"new URLSearchParams({"}};
    append(out, joinedWith(std::move(rows), ","));
    add(out, "})");
    return out;
  }
  if (r.form.empty()) return std::nullopt;
  // A file part must carry the file's content: under Node the file is read from its path (which
  // needs an async function); in a browser it comes from a file input.
  const bool readsFiles = files == FileRows::ReadFromDisk && hasFileRows(r);
  // The builder is an immediately invoked function. It is async and awaited only when a file must
  // be read, giving "await (async () => {" … "})()".
  Block out{Line{readsFiles ? "await (async () => {" : "(() => {"}};
  add(out, "  const data = new FormData();");
  for (const FormRow& row : r.form) {
    if (!row.isFile) {
      add(out, "  data.append(" + jsonQuote(row.key) + ", " + jsonQuote(row.value) + ");");
    } else if (readsFiles) {
      // Rows without a path get a placeholder path. The part's file name is the path's last
      // component, so "/tmp/a.png" gives "a.png".
      const std::string path = row.value.empty() ? "/path/to/file" : row.value;
      add(out, "  data.append(" + jsonQuote(row.key) + ", new Blob([await readFile(" + jsonQuote(path) + ")]), " +
                   jsonQuote(baseName(path)) + ");");
    } else {
      // The row's path, or "path", appears only in a trailing comment. The file sent is the
      // input's first file.
      add(out, "  data.append(" + jsonQuote(row.key) + ", fileInput.files[0]); // " +
                   jsonQuote(row.value.empty() ? "path" : row.value));
    }
  }
  add(out, "  return data;");
  add(out, "})()");
  return out;
}

}  // namespace

Block javascriptFetch(const Context& c) {
  const SnippetRequest& r = c.request;
  Block out;
  // The import is emitted exactly when bodyExpression will take its form branch with file rows: no
  // raw body and no urlencoded rows.
  if (!c.hasBody() && r.urlencoded.empty() && hasFileRows(r)) {
    add(out, "import { readFile } from \"node:fs/promises\";");
    add(out, "");
  }
  add(out, "const response = await fetch(" + jsonQuote(r.url) + ", {");
  std::vector<Block> options;
  options.push_back(Block{Line{"  method: " + jsonQuote(r.method)}});
  // A multipart Content-Type is dropped so that FormData's own boundary header is what gets sent.
  const std::vector<Pair> headers = headersBesideLibraryForm(r);
  if (!headers.empty()) options.push_back(nestedAfter("  headers: ", headerObject(headers), "  "));
  if (auto body = bodyExpression(c, FileRows::ReadFromDisk)) options.push_back(nestedAfter("  body: ", *body, "  "));
  // This option is written only when redirects are not to be followed.
  if (!c.settings.followRedirect) options.push_back(Block{Line{"  redirect: " + jsonQuote("manual")}});
  // The timeout is in milliseconds, as AbortSignal.timeout takes it. Zero or less writes no
  // signal.
  if (c.settings.requestTimeout > 0)
    options.push_back(Block{Line{"  signal: AbortSignal.timeout(" + std::to_string(c.settings.requestTimeout) + ")"}});
  append(out, joinedWith(std::move(options), ","));
  add(out, "});");
  add(out, "const data = await response.text();");
  add(out, "console.log(data);");
  return out;
}

Block javascriptXhr(const Context& c) {
  const SnippetRequest& r = c.request;
  Block out{Line{"const xhr = new XMLHttpRequest();"},
            Line{"xhr.open(" + jsonQuote(r.method) + ", " + jsonQuote(r.url) + ");"}};
  for (const auto& [key, value] : headersBesideLibraryForm(r))
    add(out, "xhr.setRequestHeader(" + jsonQuote(key) + ", " + jsonQuote(value) + ");");
  add(out, "xhr.onload = () => console.log(xhr.responseText);");
  // File rows come from a file input here, so the body needs no await. The empty prefix leaves the
  // body's own indentation.
  if (auto body = bodyExpression(c, FileRows::FromFileInput))
    append(out, nestedAfter("xhr.send(", *body, "", ");"));
  else
    add(out, "xhr.send();");
  return out;
}

Block javascriptJquery(const Context& c) {
  const SnippetRequest& r = c.request;
  // jQuery lays out with the context's unit, while fetch and XHR use a fixed two-space layout.
  const std::string& i = c.unit;
  const std::string ii = i + i;
  std::vector<Block> entries;
  entries.push_back(Block{Line{i + jsonQuote("url") + ": " + jsonQuote(r.url)}});
  entries.push_back(Block{Line{i + jsonQuote("method") + ": " + jsonQuote(r.method)}});
  // The timeout entry is always written, 0 included.
  entries.push_back(Block{Line{i + jsonQuote("timeout") + ": " + std::to_string(c.settings.requestTimeout)}});
  const auto objectOf = [&](const std::vector<Pair>& pairs) {
    std::vector<Block> rows;
    for (const auto& [key, value] : pairs) rows.push_back(Block{Line{ii + jsonQuote(key) + ": " + jsonQuote(value)}});
    Block out{Line{"{"}};
    append(out, joinedWith(std::move(rows), ","));
    add(out, i + "}");
    return out;
  };
  // All request headers are written here, without the filtering of headersBesideLibraryForm.
  if (!r.headers.empty()) entries.push_back(nestedAfter(i + jsonQuote("headers") + ": ", objectOf(r.headers), ""));
  std::optional<Block> data;
  // Unlike fetch and XHR, urlencoded rows and then form rows take precedence over the raw body
  // here.
  if (!r.urlencoded.empty()) {
    data = objectOf(r.urlencoded);
  } else if (!r.form.empty()) {
    std::vector<Pair> rows;
    // Form rows become plain data fields. A file row with no path shows "file" as its value.
    for (const FormRow& row : r.form) rows.emplace_back(row.key, row.isFile && row.value.empty() ? "file" : row.value);
    data = objectOf(rows);
  } else if (c.hasBody()) {
    // A JSON body is wrapped in JSON.stringify so it is sent as JSON text. A body that does not
    // parse safely is sent as a quoted string instead.
    data = countsAsJson(r) ? jsonStringifyExpression(c.body(), i) : Block{Line{jsonQuote(c.body())}};
  }
  if (data) entries.push_back(nestedAfter(i + jsonQuote("data") + ": ", *data, ""));
  Block out{Line{"var settings = {"}};
  append(out, joinedWith(std::move(entries), ","));
  // The last entry also gets a trailing comma.
  out.back().text += ",";
  add(out, "};");
  add(out, "");
  add(out, "$.ajax(settings).done(function (response) {");
  add(out, i + "console.log(response);");
  add(out, "});");
  return out;
}

}  // namespace vexlo::interop::snippets::gen
