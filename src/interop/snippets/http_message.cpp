// The "http" target: the request as a raw HTTP/1.1 message.
#include "core/text/ascii.h"
#include "interop/snippets/internal/generators.h"

namespace vexlo::interop::snippets::gen {

Block httpMessage(const Context& c) {
  const SnippetRequest& r = c.request;
  const UrlSplit split = splitForConnection(r.url);
  Block out{Line{r.method + " " + split.path + " HTTP/1.1"}};
  if (!split.host.empty()) add(out, "Host: " + split.host + (split.port.empty() ? "" : ":" + split.port));
  for (const auto& [key, value] : r.headers) add(out, key + ": " + value);
  if (c.hasBody()) {
    // Without a length a server cannot tell where the body ends.
    if (!headerValue(r, "Content-Length") && !headerValue(r, "Transfer-Encoding"))
      add(out, "Content-Length: " + std::to_string(c.body().size()));
    add(out, "");
    // The body is content: its leading spaces are not layout.
    out.push_back(Line{c.body(), true});
  }
  return out;
}

}  // namespace vexlo::interop::snippets::gen
