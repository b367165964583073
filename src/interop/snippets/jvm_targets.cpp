// JVM targets: OkHttp for Java and Kotlin, and Unirest for Java.
#include <cstring>

#include "interop/snippets/internal/generators.h"

namespace vexlo::interop::snippets::gen {
namespace {

using Quote = std::string (*)(std::string_view);

// Builds the Java form of the OkHttp snippet. The quote function decides how string literals are
// written, so kotlinOkHttp can reuse this output and rewrite only the declaration lines.
Block okHttp(const Context& c, Quote quote) {
  const SnippetRequest& r = c.request;
  // OkHttp replaces a Content-Type header by the body's media type, so the body carries the
  // request's own Content-Type.
  const std::string mediaType = headerValue(r, "Content-Type").value_or("text/plain");
  Block out{Line{"OkHttpClient client = new OkHttpClient();"}, Line{""}};
  add(out, "RequestBody body = RequestBody.create(" + quote(c.hasBody() ? c.body() : "") + ", MediaType.parse(" +
               quote(mediaType) + "));");
  add(out, "Request request = new Request.Builder()");
  add(out, "  .url(" + quote(r.url) + ")");
  // Only GET and HEAD get null here. Any other method gets the RequestBody built above.
  add(out, "  .method(" + quote(r.method) + ", " + (r.method == "GET" || r.method == "HEAD" ? "null" : "body") + ")");
  for (const auto& [key, value] : r.headers) add(out, "  .addHeader(" + quote(key) + ", " + quote(value) + ")");
  add(out, "  .build();");
  add(out, "Response response = client.newCall(request).execute();");
  return out;
}

}  // namespace

Block javaOkHttp(const Context& c) { return okHttp(c, jsonQuote); }

Block kotlinOkHttp(const Context& c) {
  Block out = okHttp(c, kotlinQuote);
  // Each entry matches the text exactly as okHttp emits it. If a declaration line in okHttp
  // changes and its entry here does not, Java syntax is left in the Kotlin output.
  static const std::pair<const char*, const char*> kReplacements[] = {
      {"OkHttpClient client = new OkHttpClient();", "val client = OkHttpClient()"},
      {"RequestBody body = RequestBody.create", "val body = RequestBody.create"},
      {"Request request = new Request.Builder()", "val request = Request.Builder()"},
      {"Response response = client.newCall(request).execute();", "val response = client.newCall(request).execute()"},
  };
  // Every line is checked against every pattern, and only the first occurrence in a line is
  // replaced. That is enough because each pattern covers one whole emitted statement.
  for (Line& line : out)
    for (const auto& [from, to] : kReplacements)
      if (const std::size_t at = line.text.find(from); at != std::string::npos)
        line.text.replace(at, std::strlen(from), to);
  return out;
}

Block javaUnirest(const Context& c) {
  const SnippetRequest& r = c.request;
  // The lowercased method becomes the static call, so "PATCH" produces Unirest.patch(...). Headers
  // and the optional body are then chained onto that call.
  Block out{Line{"HttpResponse<String> response = Unirest." + lowerMethod(r.method) + "(" + jsonQuote(r.url) + ")"}};
  for (const auto& [key, value] : r.headers) add(out, "  .header(" + jsonQuote(key) + ", " + jsonQuote(value) + ")");
  if (c.hasBody()) add(out, "  .body(" + jsonQuote(c.body()) + ")");
  add(out, "  .asString();");
  return out;
}

}  // namespace vexlo::interop::snippets::gen
