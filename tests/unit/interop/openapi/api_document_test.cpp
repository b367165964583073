// Recognising a document in a body: the swaggerDoc of a Swagger UI script, JSON, YAML, and the
// reasons the loader notes when there is none; the failure message and its cap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interop/openapi/api_document.h"

namespace vexlo::interop::openapi {
namespace {

using core::Json;

// Each case pairs a body with whether isOpenApiDocument should accept it. "paths" must be an
// object. The string versions "3", "3.0.3" and "3.1.0" pass, but "2.0" under "openapi" and the
// number 3.0 fail. "swagger" passes only as the string "2.0". A top-level array is rejected even
// though its one element would pass on its own.
TEST(IsOpenApiDocument, NeedsPathsAndAVersion) {
  struct Case {
    const char* json;
    bool document;
  };
  const std::vector<Case> cases = {
      {R"({"openapi":"3.0.3","paths":{}})", true},
      {R"({"openapi":"3.1.0","paths":{}})", true},
      {R"({"openapi":"3","paths":{}})", true},
      {R"({"swagger":"2.0","paths":{}})", true},
      {R"({"swagger":"2.0.1","paths":{}})", false},
      {R"({"swagger":2.0,"paths":{}})", false},
      {R"({"openapi":3.0,"paths":{}})", false},
      {R"({"openapi":"2.0","paths":{}})", false},
      {R"({"openapi":"3.0.0"})", false},
      {R"({"openapi":"3.0.0","paths":[]})", false},
      {R"({"openapi":"3.0.0","webhooks":{}})", false},
      {R"([{"openapi":"3.0.0","paths":{}}])", false},
  };
  // Streaming the JSON text into the failure output shows which case broke.
  for (const Case& c : cases) EXPECT_EQ(isOpenApiDocument(Json::parse(c.json)), c.document) << c.json;
}

// A Swagger UI init script whose options object holds the document under "swaggerDoc". The
// statements around it, such as the regex match and the function wrapper, are not JSON, so only
// the object after the marker can parse as a document.
const char* kSwaggerUiInit = R"(
window.onload = function() {
  // Build a system
  var url = window.location.search.match(/url=([^&]+)/);
  var options = {
  "swaggerDoc": {
    "openapi": "3.0.0",
    "paths": {
      "/users": {"get": {"summary": "List users"}}
    },
    "info": {"title": "Embedded", "version": "1.0"}
  },
  "customOptions": {}
};
  url = options.swaggerUrl || url
  var ui = SwaggerUIBundle(options)
}
)";

// A Swagger UI page that only links to its init script and embeds no document. The cases below
// expect "not JSON" for it.
const char* kSwaggerUiPage = R"(<!DOCTYPE html>
<html lang="en">
  <head>
    <meta charset="UTF-8">
    <title>Swagger UI</title>
    <link rel="stylesheet" type="text/css" href="./swagger-ui.css" >
    <style>
      html { box-sizing: border-box; overflow: -moz-scrollbars-vertical; }
      body { margin:0; background: #fafafa; }
    </style>
  </head>
  <body>
    <div id="swagger-ui"></div>
    <script src="./swagger-ui-init.js"> </script>
  </body>
</html>
)";

// Each case gives the address a body came from, the body, and the reason examineDocumentBody
// should note. The loop checks both directions: an empty reason must come with a document, and any
// other reason must come without one.
TEST(ExamineDocumentBody, FindsTheDocumentOrSaysWhyNot) {
  struct Case {
    const char* location;
    std::string body;
    const char* reason;  // "" when a document is found
  };
  // Cases three and four show that a body with no marker at these addresses reports "no
  // swaggerDoc", even when it is plain OpenAPI JSON. The fifth leaves the embedded object
  // unclosed, the sixth embeds an object that is not a document, and the seventh has an unquoted
  // key. Later cases show that surrounding newlines do not stop JSON detection, whitespace alone
  // gives "empty body", and YAML at .yaml addresses is accepted only when it is a document.
  const std::vector<Case> cases = {
      {"https://x.test/docs/swagger-ui-init.js", kSwaggerUiInit, ""},
      // The quoted marker counts whatever the location; braces are counted, strings are not read.
      {"https://x.test/docs", R"(<script>var o = {"swaggerDoc": {"swagger": "2.0", "paths": {}}};</script>)", ""},
      {"https://x.test/docs/swagger-ui-init.js", "window.onload = function() {}", "no swaggerDoc"},
      {"https://x.test/app.js", R"({"openapi":"3.0.0","paths":{}})", "no swaggerDoc"},
      {"https://x.test/docs", R"(var o = {"swaggerDoc": {"openapi": "3.0.0", "paths": {})", "no swaggerDoc"},
      {"https://x.test/docs", R"({"swaggerDoc": {"title": "not a document"}})", "no swaggerDoc"},
      {"https://x.test/docs", R"({"swaggerDoc": {"openapi": "3.0.0", paths: {}}})", "no swaggerDoc"},
      {"https://x.test/openapi.json",
       "\n"
       R"({"openapi":"3.0.0","paths":{}})"
       "\n",
       ""},
      {"https://x.test/openapi.json", R"({"openapi":"3.0.0"})", "JSON is not OpenAPI/Swagger"},
      {"https://x.test/openapi.json", "[1, 2]", "JSON is not OpenAPI/Swagger"},
      {"https://x.test/docs", kSwaggerUiPage, "not JSON"},
      {"https://x.test/openapi.json", "Not Found", "not JSON"},
      {"https://x.test/openapi.json", " \r\n\t ", "empty body"},
      {"https://x.test/openapi.yaml", "openapi: 3.1.0\ninfo:\n  title: Y\npaths:\n  /a:\n    get: {}\n", ""},
      {"https://x.test/openapi.yaml", "swagger: 2.0\npaths: {}\n", ""},
      {"https://x.test/openapi.yaml", "openapi: 3.1.0\ninfo: {title: no paths}\n", "YAML is not OpenAPI/Swagger"},
  };
  for (const Case& c : cases) {
    const BodyVerdict verdict = examineDocumentBody(c.location, c.body);
    EXPECT_EQ(verdict.reason, c.reason) << c.body;
    // A verdict must never carry both a document and a reason.
    EXPECT_EQ(verdict.document.has_value(), std::string(c.reason).empty()) << c.body;
  }
  // The embedded object must also come back intact, not just be found. Its info.title, which
  // detection does not require, survives extraction.
  const BodyVerdict embedded = examineDocumentBody("https://x.test/docs/swagger-ui-init.js", kSwaggerUiInit);
  ASSERT_TRUE(embedded.document);
  EXPECT_EQ((*embedded.document)["info"]["title"], "Embedded");
}

// Eleven notes go in, but the expected text stops after the eighth. Each note appears as location,
// arrow and reason, one per line, after the heading line and "Tried:".
TEST(LoadFailureMessage, ListsAtMostEightAttempts) {
  std::vector<std::string> notes;
  // Numbering the URLs 1 to 11 makes it visible which notes are cut.
  for (int i = 1; i <= 11; ++i) notes.push_back(triedNote("https://x.test/" + std::to_string(i), "HTTP 404"));
  EXPECT_EQ(loadFailureMessage(kNoDocumentAtUrl, notes),
            "Could not load an OpenAPI document from that URL.\nTried:\n"
            "https://x.test/1 \u2192 HTTP 404\nhttps://x.test/2 \u2192 HTTP 404\nhttps://x.test/3 \u2192 HTTP 404\n"
            "https://x.test/4 \u2192 HTTP 404\nhttps://x.test/5 \u2192 HTTP 404\nhttps://x.test/6 \u2192 HTTP 404\n"
            "https://x.test/7 \u2192 HTTP 404\nhttps://x.test/8 \u2192 HTTP 404");
  // A single note gives a message with no trailing newline after its entry.
  EXPECT_EQ(loadFailureMessage(kNoDocumentAtUrl, {triedNote("https://x.test/", "fetch failed")}),
            "Could not load an OpenAPI document from that URL.\nTried:\nhttps://x.test/ \u2192 fetch failed");
}

}  // namespace
}  // namespace vexlo::interop::openapi
