// Dart targets: Dio and package:http. Both indent with the unit themselves (no re-indentation).
#include "interop/snippets/internal/generators.h"

#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace vexlo::interop::snippets::gen {
namespace {

// With boilerplate the code sits inside main(): every line one unit deeper, and the text ends with
// a line break.
Block withBoilerplate(Block body, std::vector<std::string> imports, const std::string& unit) {
  // Imports come first, then main(). The final empty line gives the joined text its closing line
  // break.
  Block out;
  for (std::string& line : imports) add(out, std::move(line));
  add(out, "void main() async {");
  append(out, indented(std::move(body), unit));
  add(out, "}");
  add(out, "");
  return out;
}

}  // namespace

Block dartDio(const Context& c) {
  const SnippetRequest& r = c.request;
  const std::string& i = c.unit;
  // Two units deep for the entries inside Options(...).
  const std::string ii = i + i;
  // Passed as dartQuote's second argument, for the body side only; header keys, the URL, the
  // method and file names are never trimmed.
  const bool t = c.settings.trimRequestBody;
  Block out;
  if (!r.headers.empty()) {
    std::vector<Block> rows;
    for (const auto& [key, value] : r.headers)
      rows.push_back(Block{Line{i + dartQuote(key, false) + ": " + dartQuote(value, t)}});
    add(out, "var headers = {");
    append(out, joinedWith(std::move(rows), ","));
    add(out, "};");
  }
  // The body source is chosen in order: urlencoded rows, then form rows, then any other body. When
  // none applies, hasData stays false and the "data: data" argument is left out.
  bool hasData = true;
  if (!r.urlencoded.empty()) {
    std::vector<Block> rows;
    for (const auto& [key, value] : r.urlencoded)
      rows.push_back(Block{Line{i + dartQuote(key, t) + ": " + dartQuote(value, t)}});
    add(out, "var data = {");
    append(out, joinedWith(std::move(rows), ","));
    add(out, "};");
  } else if (!r.form.empty()) {
    // Each file goes under its own field name, where the request puts it.
    std::vector<Block> rows;
    // Two passes put every file field before every text field. An empty file value becomes
    // "/path/to/file", and the filename is the base name of whichever path is used.
    for (const FormRow& row : r.form) {
      if (!row.isFile) continue;
      const std::string path = row.value.empty() ? "/path/to/file" : row.value;
      rows.push_back(Block{Line{i + dartQuote(row.key, t) + ": await MultipartFile.fromFile(" + dartQuote(path, t) +
                                ", filename: " + dartQuote(baseName(path), false) + ")"}});
    }
    for (const FormRow& row : r.form)
      if (!row.isFile) rows.push_back(Block{Line{i + dartQuote(row.key, t) + ": " + dartQuote(row.value, t)}});
    add(out, "var data = FormData.fromMap({");
    append(out, joinedWith(std::move(rows), ","));
    add(out, "});");
  } else if (c.hasBody()) {
    // Only a body that counts as JSON and also parses is written as a Dart literal; any other body
    // goes verbatim into a triple-quoted string.
    const std::optional<core::Json> parsed = countsAsJson(r) ? parsedJsonBody(c.body()) : std::nullopt;
    if (parsed) {
      // Dart string literals interpolate "$", so it is escaped inside the JSON literal too.
      const std::vector<std::string> lines = jsonLines(*parsed, i, true);
      // The call prefix goes on the first line only and ");" goes on the last, so a multi-line
      // literal reads json.encode({ … });.
      for (std::size_t k = 0; k < lines.size(); ++k) add(out, (k == 0 ? "var data = json.encode(" : "") + lines[k]);
      out.back().text += ");";
    } else {
      add(out, "var data = '''" + dartEscaped(t ? core::text::trimJsWhiteSpace(c.body()) : c.body()) + "''';");
    }
  } else {
    hasData = false;
  }
  add(out, "var dio = Dio();");
  add(out, "var response = await dio.request(");
  add(out, i + dartQuote(r.url, false) + ",");
  add(out, i + "options: Options(");
  add(out, ii + "method: " + dartQuote(core::text::asciiUpper(r.method), false) + ",");
  if (!r.headers.empty()) add(out, ii + "headers: headers,");
  if (!c.settings.followRedirect) add(out, ii + "followRedirects: false,");
  // Dio takes its time limits as a Duration.
  if (c.settings.requestTimeout > 0)
    add(out, ii + "receiveTimeout: Duration(milliseconds: " + std::to_string(c.settings.requestTimeout) + "),");
  add(out, i + "),");
  if (hasData) add(out, i + "data: data,");
  add(out, ");");
  add(out, "if (response.statusCode == 200) {");
  add(out, i + "print(json.encode(response.data));");
  add(out, "}");
  add(out, "else {");
  add(out, i + "print(response.statusMessage);");
  add(out, "}");
  // Without boilerplate the statements are returned at top level, with no imports and no extra
  // indentation.
  if (!c.settings.includeBoilerplate) return out;
  return withBoilerplate(std::move(out), {"import 'dart:convert';", "import 'package:dio/dio.dart';"}, i);
}

Block dartHttp(const Context& c) {
  const SnippetRequest& r = c.request;
  const std::string& i = c.unit;
  const bool t = c.settings.trimRequestBody;
  // The headers map is always declared. With no rows, an empty line is added so the literal spans
  // three lines.
  Block out{Line{"var headers = {"}};
  std::vector<Block> rows;
  for (const auto& [key, value] : r.headers)
    rows.push_back(Block{Line{i + dartQuote(key, false) + ": " + dartQuote(value, t)}});
  if (rows.empty()) add(out, "");
  append(out, joinedWith(std::move(rows), ","));
  add(out, "};");
  std::string call = "var response = await http." + lowerMethod(r.method) + "(Uri.parse(" + dartQuote(r.url, false) +
                     "), headers: headers";
  // Whatever its kind, the body is passed as a single quoted Dart string, trimmed when the setting
  // asks for it.
  if (c.hasBody()) call += ", body: " + dartQuote(c.body(), t);
  call += ")";
  // The package's functions take no timeout argument; the returned Future has one.
  if (c.settings.requestTimeout > 0)
    call += ".timeout(Duration(milliseconds: " + std::to_string(c.settings.requestTimeout) + "))";
  add(out, call + ";");
  add(out, "print(response.body);");
  if (!c.settings.includeBoilerplate) return out;
  return withBoilerplate(std::move(out), {"import 'package:http/http.dart' as http;"}, i);
}

}  // namespace vexlo::interop::snippets::gen
