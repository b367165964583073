// candidateSpecUrls: documentation pages, Swagger UI pages and the usual document paths of API frameworks.
#include "interop/openapi/candidate_urls.h"

#include <algorithm>

#include "core/text/white_space.h"
#include "core/url/url.h"

namespace vexlo::interop::openapi {

namespace {

std::string withoutTrailingSlashes(std::string text) {
  while (!text.empty() && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

core::Result<std::vector<std::string>> candidateSpecUrls(std::string_view text) {
  const std::string_view trimmed = core::text::trimJsWhiteSpace(text);
  if (trimmed.empty()) return std::vector<std::string>{};
  core::Result<core::url::Url> parsed = core::url::parse(trimmed);
  if (!parsed) return core::fail(kInvalidUrlMessage);
  core::url::Url url = std::move(parsed).value();
  url.fragment.reset();
  const std::string origin = url.origin();
  const std::string path = withoutTrailingSlashes(url.pathname());

  std::vector<std::string> candidates;
  const auto add = [&candidates](std::string candidate) {
    if (std::find(candidates.begin(), candidates.end(), candidate) == candidates.end()) {
      candidates.push_back(std::move(candidate));
    }
  };
  add(withoutTrailingSlashes(url.href()));
  if (!path.empty()) {
    add(origin + path);
    add(origin + path + "-json");
  }
  // Where common frameworks serve their document: FastAPI and many others, Swagger 2 servers,
  // springdoc, Express setups, ASP.NET Swashbuckle, and API-prefixed layouts.
  for (const char* wellKnown : {"/openapi.json", "/swagger.json", "/v3/api-docs", "/api-docs",
                                "/swagger/v1/swagger.json", "/api/swagger.json"}) {
    add(origin + wellKnown);
  }
  if (!path.empty()) {
    add(origin + path + "/swagger.json");
    add(origin + path + "/openapi.json");
    // swagger-ui-express embeds the document in this script of the documentation page.
    add(origin + path + "/swagger-ui-init.js");
    // NestJS serves the document of the page at /docs as /docs-json; a page one level down
    // (/docs/index.html) points at its parent's.
    const std::size_t lastSlash = path.rfind('/');
    const std::string parent = lastSlash == std::string::npos ? std::string() : path.substr(0, lastSlash);
    if (!parent.empty()) add(origin + parent + "-json");
  }
  return candidates;
}

}  // namespace vexlo::interop::openapi
