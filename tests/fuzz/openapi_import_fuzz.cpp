// Fuzz target: the OpenAPI importer on outside documents. Whatever the bytes, reading them (JSON,
// YAML, a swaggerDoc script) and converting what was read finishes without crashing, and the
// records keep their promises: every URL starts at {{baseUrl}}, every raw body is JSON, every
// request sits in one of the folders, the counts match. The fast JSON reader must also read exactly
// what the library's parser reads.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/json_reader.h"
#include "interop/openapi/api_document.h"
#include "interop/openapi/candidate_urls.h"
#include "interop/openapi/openapi_import.h"
#include "interop/openapi/yaml_json.h"

namespace openapi = vexlo::interop::openapi;
using vexlo::core::Json;

namespace {

void check(const openapi::ImportResult& result) {
  if (result.requestCount != static_cast<int>(result.requests.size())) std::abort();
  if (result.folderCount != static_cast<int>(result.folders.size())) std::abort();
  if (result.environments.size() != 1) std::abort();
  for (const auto& request : result.requests) {
    if (!request.url.starts_with("{{baseUrl}}")) std::abort();
    if (request.body.raw && vexlo::core::readJson(*request.body.raw).is_discarded()) std::abort();
    const bool inFolder = std::any_of(result.folders.begin(), result.folders.end(),
                                      [&](const auto& folder) { return request.folderId == folder.id; });
    if (!inFolder) std::abort();
  }
}

void convert(const Json& value) {
  check(openapi::convertOpenApiDocument(value, "https://docs.example.test/swagger/", std::nullopt, std::nullopt));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const Json fast = vexlo::core::readJson(text);
  const Json full = Json::parse(text, nullptr, false);
  if (fast.is_discarded() != full.is_discarded()) std::abort();
  if (!fast.is_discarded() && (fast != full || fast.dump() != full.dump())) std::abort();
  // Any JSON value, document or not, converts without trouble.
  if (!fast.is_discarded()) convert(fast);

  for (std::string_view location : {"https://x.test/openapi.json", "https://x.test/swagger-ui-init.js"}) {
    openapi::BodyVerdict verdict = openapi::examineDocumentBody(location, text);
    if (verdict.document.has_value() == !verdict.reason.empty()) std::abort();
    if (verdict.document) {
      if (!openapi::isOpenApiDocument(*verdict.document)) std::abort();
      // A JSON document was converted above already.
      if (fast.is_discarded() || *verdict.document != fast) convert(*verdict.document);
    }
  }
  if (fast.is_discarded()) {
    if (std::optional<Json> yaml = openapi::yamlToJson(text)) convert(*yaml);
  }
  (void)openapi::candidateSpecUrls(text);
  return 0;
}
