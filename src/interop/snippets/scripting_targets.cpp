// Scripting-language targets: Ruby's Net::HTTP and R's httr and RCurl.
#include "interop/snippets/internal/generators.h"

namespace vexlo::interop::snippets::gen {
namespace {

// R takes quoted argument names, so a header keeps its real name ("Content-Type", not the
// "Content.Type" a bare R name would need).
std::string rNamedValues(const std::vector<Pair>& pairs) {
  std::string out;
  // Pairs are joined as "key" = "value" with ", " between them, so [("Content-Type", "a/b")] gives
  // "Content-Type" = "a/b". An empty vector gives an empty string, so callers check for headers
  // first.
  for (const auto& [key, value] : pairs) out += (out.empty() ? "" : ", ") + jsonQuote(key) + " = " + jsonQuote(value);
  return out;
}

}  // namespace

Block rubyNetHttp(const Context& c) {
  const SnippetRequest& r = c.request;
  Block out{Line{"require " + rubyQuote("uri")}, Line{"require " + rubyQuote("net/http")}, Line{""}};
  add(out, "url = URI(" + rubyQuote(r.url) + ")");
  add(out, "http = Net::HTTP.new(url.host, url.port)");
  // SSL is switched on only when the parsed scheme is exactly https.
  add(out, "http.use_ssl = url.scheme == " + rubyQuote("https"));
  // capitalizedMethod picks the request class, so POST produces Net::HTTP::Post.
  add(out, "request = Net::HTTP::" + capitalizedMethod(r.method) + ".new(url)");
  for (const auto& [key, value] : r.headers) add(out, "request[" + rubyQuote(key) + "] = " + rubyQuote(value));
  if (c.hasBody()) add(out, "request.body = " + rubyQuote(c.body()));
  add(out, "response = http.request(request)");
  add(out, "puts response.read_body");
  return out;
}

Block rHttr(const Context& c) {
  const SnippetRequest& r = c.request;
  std::string call = "response <- VERB(" + jsonQuote(r.method) + ", url = " + jsonQuote(r.url);
  if (!r.headers.empty()) call += ", add_headers(" + rNamedValues(r.headers) + ")";
  if (c.hasBody()) call += ", body = " + jsonQuote(c.body());
  return Block{Line{"library(httr)"}, Line{call + ")"}, Line{"cat(content(response, " + jsonQuote("text") + "))"}};
}

Block rRcurl(const Context& c) {
  const SnippetRequest& r = c.request;
  // customrequest sets the method, so the same getURL call serves every verb. Headers and
  // postfields are appended only when present.
  std::string call = "response <- getURL(" + jsonQuote(r.url) + ", customrequest = " + jsonQuote(r.method);
  if (!r.headers.empty()) call += ", httpheader = c(" + rNamedValues(r.headers) + ")";
  if (c.hasBody()) call += ", postfields = " + jsonQuote(c.body());
  return Block{Line{"library(RCurl)"}, Line{call + ")"}, Line{"cat(response)"}};
}

}  // namespace vexlo::interop::snippets::gen
