// Fuzz target: the URL parser and serialiser. A parsed URL must serialise to text that parses back
// to the same URL (the serialiser's output is idempotent), whatever bytes came in.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/url/url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  vexlo::core::Result<vexlo::core::url::Url> parsed = vexlo::core::url::parse(input);
  if (!parsed) return 0;
  const std::string href = parsed->href();
  vexlo::core::Result<vexlo::core::url::Url> again = vexlo::core::url::parse(href);
  if (!again || again->href() != href) std::abort();
  // Relative resolution against the parsed URL exercises the base-URL paths too.
  vexlo::core::Result<vexlo::core::url::Url> relative = vexlo::core::url::parse(input, &*parsed);
  if (relative) (void)relative->href();
  return 0;
}
