// Fuzz target: the curl command parser and the request built from what it accepts. Whatever is
// pasted, parsing answers a command or a refusal with a message, and an accepted command has one
// of the seven methods, an http(s) URL, and builds (templated and plain) into records that write.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/records/record_json.h"
#include "core/records/records.h"
#include "core/text/ascii.h"
#include "core/url/url.h"
#include "interop/curl/curl_build.h"
#include "interop/curl/curl_parse.h"

namespace curl = vexlo::interop::curl;
namespace records = vexlo::core::records;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const curl::ParseResult result = curl::parseCurl(input);
  if (!result) {
    if (result.error().message.empty() || result.error().hint.empty()) std::abort();
    return 0;
  }
  const curl::ParsedCurl& parsed = result.value();
  const auto& methods = records::httpMethods();
  if (std::find(methods.begin(), methods.end(), parsed.method) == methods.end()) std::abort();
  // An http(s) URL: one that parses with that scheme ("https:h/x" does), or, when placeholders
  // keep it from parsing, one that starts with http:// or https://.
  const auto url = vexlo::core::url::parse(parsed.url);
  const std::string start = vexlo::core::text::asciiLower(parsed.url.substr(0, 8));
  if (url ? url->scheme != "http" && url->scheme != "https"
          : !start.starts_with("http://") && !start.starts_with("https://"))
    std::abort();
  if (!parsed.form.empty() && parsed.bodyText) std::abort();

  for (const bool templated : {true, false}) {
    const curl::CurlImport built = curl::buildCurlImport(parsed, templated);
    if (built.request.headers.empty() || !built.request.headers.back().key.empty()) std::abort();
    if (built.request.queryParams.empty() || !built.request.queryParams.back().key.empty()) std::abort();
    if (built.preview.bodyMode != built.request.body.mode || built.preview.method != parsed.method) std::abort();
    if (built.preview.warnings.size() < parsed.warnings.size()) std::abort();
    (void)records::dumpJson(records::toJson(built.request));
    (void)records::dumpJson(records::toJson(built.variables));
  }
  return 0;
}
