// Candidate locations: their order, duplicates dropped, and the texts that give none or fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interop/openapi/candidate_urls.h"

namespace vexlo::interop::openapi {
namespace {

using Urls = std::vector<std::string>;

// Each entered text maps to the exact ordered list candidateSpecUrls must return. Order matters
// because callers try the locations in turn.
TEST(CandidateSpecUrls, ListsTheLocationsToTryInOrder) {
  struct Case {
    const char* entered;
    Urls expected;
  };
  // In the first case the trailing slash is dropped, and the entered address comes first. Next
  // comes the address plus "-json", then six well-known root paths, then three files under the
  // entered path. The second case also trims surrounding spaces and lowercases the host ("H.test"
  // becomes "h.test") while keeping the port. A bare origin gets no "-json" entry and no files
  // under its path, only the six root paths. Whitespace-only text yields an empty list rather than
  // an error.
  const std::vector<Case> cases = {
      {"https://api.example.com/docs/",
       {"https://api.example.com/docs", "https://api.example.com/docs-json", "https://api.example.com/openapi.json",
        "https://api.example.com/swagger.json", "https://api.example.com/v3/api-docs",
        "https://api.example.com/api-docs", "https://api.example.com/swagger/v1/swagger.json",
        "https://api.example.com/api/swagger.json", "https://api.example.com/docs/swagger.json",
        "https://api.example.com/docs/openapi.json", "https://api.example.com/docs/swagger-ui-init.js"}},
      // The query stays on the address itself only; the fragment goes; a deeper path adds its
      // parent + "-json".
      {" http://H.test:8080/v2/docs/index.html?urls.primaryName=v2#/pets ",
       {"http://h.test:8080/v2/docs/index.html?urls.primaryName=v2", "http://h.test:8080/v2/docs/index.html",
        "http://h.test:8080/v2/docs/index.html-json", "http://h.test:8080/openapi.json",
        "http://h.test:8080/swagger.json", "http://h.test:8080/v3/api-docs", "http://h.test:8080/api-docs",
        "http://h.test:8080/swagger/v1/swagger.json", "http://h.test:8080/api/swagger.json",
        "http://h.test:8080/v2/docs/index.html/swagger.json", "http://h.test:8080/v2/docs/index.html/openapi.json",
        "http://h.test:8080/v2/docs/index.html/swagger-ui-init.js", "http://h.test:8080/v2/docs-json"}},
      {"https://example.com",
       {"https://example.com", "https://example.com/openapi.json", "https://example.com/swagger.json",
        "https://example.com/v3/api-docs", "https://example.com/api-docs",
        "https://example.com/swagger/v1/swagger.json", "https://example.com/api/swagger.json"}},
      // A document address: tried first, and not twice when a well-known path names it again.
      {"https://example.com/openapi.json",
       {"https://example.com/openapi.json", "https://example.com/openapi.json-json", "https://example.com/swagger.json",
        "https://example.com/v3/api-docs", "https://example.com/api-docs",
        "https://example.com/swagger/v1/swagger.json", "https://example.com/api/swagger.json",
        "https://example.com/openapi.json/swagger.json", "https://example.com/openapi.json/openapi.json",
        "https://example.com/openapi.json/swagger-ui-init.js"}},
      {"  \t\n", {}},
  };
  // Every case here must succeed, blank text included. A failed result stops that case before its
  // list is compared.
  for (const Case& c : cases) {
    core::Result<Urls> urls = candidateSpecUrls(c.entered);
    ASSERT_TRUE(urls) << c.entered;
    EXPECT_EQ(*urls, c.expected) << c.entered;
  }
}

// Text without an http(s) scheme, a scheme with no host, and a space inside the host all fail with
// the same message.
TEST(CandidateSpecUrls, TextThatIsNoUrlFails) {
  for (const char* entered : {"petstore.swagger.io/v2", "/openapi.json", "http://", "https://exa mple.com/"}) {
    core::Result<Urls> urls = candidateSpecUrls(entered);
    ASSERT_FALSE(urls) << entered;
    EXPECT_EQ(urls.error(), "Enter a valid http(s) URL");
  }
}

}  // namespace
}  // namespace vexlo::interop::openapi
