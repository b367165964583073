// Fuzz target: the URL parser and serialiser. A parsed URL must serialise to text that parses back
// to the same URL (the serialiser's output is idempotent), whatever bytes came in.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/url/url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  vexlo::Result<vexlo::url::Url> parsed = vexlo::url::parse(input);
  if (!parsed) return 0;
  const std::string href = parsed->href();
  vexlo::Result<vexlo::url::Url> again = vexlo::url::parse(href);
  if (!again || again->href() != href) std::abort();
  // Relative resolution against the parsed URL exercises the base-URL paths too.
  vexlo::Result<vexlo::url::Url> relative = vexlo::url::parse(input, &*parsed);
  if (relative) (void)relative->href();
  return 0;
}
