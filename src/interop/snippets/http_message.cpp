// The "http" target: the request as a raw HTTP/1.1 message.
#include "interop/snippets/internal/generators.h"

namespace vexlo::interop::snippets::gen {

Block httpMessage(const Context& c) {
  const SnippetRequest& r = c.request;
  const UrlSplit split = splitForConnection(r.url);
  Block out{Line{r.method + " " + split.path + " HTTP/1.1"}};
  if (!split.host.empty()) add(out, "Host: " + split.host + (split.port.empty() ? "" : ":" + split.port));
  for (const auto& [key, value] : r.headers) add(out, key + ": " + value);
  std::optional<std::string> body;
  if (c.hasBody()) {
    body = c.body();
  } else if (!r.urlencoded.empty()) {
    body = formUrlencoded(r.urlencoded);
    if (!headerValue(r, "Content-Type")) add(out, "Content-Type: application/x-www-form-urlencoded");
  }
  if (body) {
    // Without a length a server cannot tell where the body ends.
    if (!headerValue(r, "Content-Length") && !headerValue(r, "Transfer-Encoding"))
      add(out, "Content-Length: " + std::to_string(body->size()));
    add(out, "");
    // The body is content: its leading spaces are not layout.
    out.push_back(Line{*body, true});
  }
  return out;
}

}  // namespace vexlo::interop::snippets::gen
