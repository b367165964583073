// loadOpenApiDocument over real HTTP through the host's execute_http: the candidate order, the
// request it sends, the notes of failed attempts, bodies that were spilled or sent as Base64, and
// local files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "host/import/openapi_loader.h"
#include "integration/host/http/http_test_support.h"
#include "integration/interop/openapi/openapi_server.h"
#include "interop/openapi/candidate_urls.h"
#include "interop/openapi/openapi_import.h"

namespace vexlo::test {
namespace {

using interop::openapi::LoadedDocument;

// A page that holds no document of its own, only a relative reference to "./swagger-ui-init.js".
// The first test uses it as the page that leads to the init script. The failure test serves it as
// a body that is not JSON.
const char* kSwaggerUiPage = R"(<!DOCTYPE html>
<html lang="en">
  <head><meta charset="UTF-8"><title>Swagger UI</title>
    <style> html { box-sizing: border-box; } </style>
  </head>
  <body><div id="swagger-ui"></div><script src="./swagger-ui-init.js"></script></body>
</html>
)";

std::string swaggerUiInit(const std::string& document) {
  return "window.onload = function() {\n  var options = {\n  \"swaggerDoc\": " + document +
         ",\n  \"customOptions\": {}\n};\n  SwaggerUIBundle(options);\n};\n";
}

// Splits on '\n' and keeps empty pieces, so an error message can be compared line by line. For
// example, "a\nb" gives {"a", "b"} and "a\n" gives {"a", ""}. The last piece is taken when find
// returns npos, because substr with a length of npos - start reads to the end.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    out.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

// The entered address carries surrounding spaces and a trailing slash. The server has no page at
// "/docs/", only at "/docs" and at the script the page names.
TEST(OpenApiLoader, SwaggerUiPageImportsFromItsInitScript) {
  OpenApiServer server({{"/docs", {200, kSwaggerUiPage, "text/html"}},
                        {"/docs/swagger-ui-init.js", {200, swaggerUiInit(smallDocument()), "application/javascript"}}});
  HostBridge host;
  // The spaces must be trimmed: sourceUrl below equals the address without them.
  core::Result<LoadedDocument> loaded =
      host::import::loadOpenApiDocument(host.bridge, "  " + server.url("/docs/") + " ");
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded->sourceUrl, server.url("/docs/"));
  // resolvedUrl is the script that held the document, while sourceUrl stays the entered address.
  EXPECT_EQ(loaded->resolvedUrl, server.url("/docs/swagger-ui-init.js"));
  EXPECT_EQ(loaded->document["info"]["title"], "Loopback API");
  // The entered path is tried first without its trailing slash, then the well-known paths at the
  // origin, then two under "/docs". The script the HTML page references comes only after all of
  // those, even though "/docs" itself answered 200.
  EXPECT_EQ(server.targets(),
            (std::vector<std::string>{"/docs", "/docs-json", "/openapi.json", "/swagger.json", "/v3/api-docs",
                                      "/api-docs", "/swagger/v1/swagger.json", "/api/swagger.json",
                                      "/docs/swagger.json", "/docs/openapi.json", "/docs/swagger-ui-init.js"}));
  // Every request, the script fetch included, is a GET carrying exactly one Accept and one
  // User-Agent value.
  for (const ReceivedRequest& request : server.requests()) {
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.values("Accept"), std::vector<std::string>{"application/json, text/javascript, */*"});
    EXPECT_EQ(request.values("User-Agent"), std::vector<std::string>{"Vexlo-Swagger-Import"});
  }

  // The relative server URL resolves against the address the user entered.
  const interop::openapi::ImportResult result =
      interop::openapi::convertOpenApiDocument(loaded->document, loaded->sourceUrl, std::nullopt, std::nullopt);
  // The document's server URL "/api" is joined to the origin of sourceUrl, not to the path of the
  // script it came from.
  EXPECT_EQ(result.collection.variables.at(0).value, server.origin() + "/api");
  ASSERT_EQ(result.requests.size(), 1u);
  // The path parameter {id} becomes a variable, and the integer query parameter gets 0 as its
  // value.
  EXPECT_EQ(result.requests[0].url, "{{baseUrl}}/users/{{id}}?limit=0");
}

// "/v1" redirects with 302 to "/moved/openapi.json". "/v1-json" would also give a valid document
// titled "Later".
TEST(OpenApiLoader, RedirectsAreFollowedAndTheFirstDocumentWins) {
  OpenApiServer server({{"/v1", {302, "", "text/plain", "/moved/openapi.json"}},
                        {"/moved/openapi.json", {200, smallDocument("Moved"), "application/json"}},
                        {"/v1-json", {200, smallDocument("Later"), "application/json"}}});
  HostBridge host;
  core::Result<LoadedDocument> loaded = host::import::loadOpenApiDocument(host.bridge, server.url("/v1"));
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded->resolvedUrl, server.url("/v1"));  // the location tried, not where it redirected
  EXPECT_EQ(loaded->document["info"]["title"], "Moved");
  // The redirect hop shows up as its own request. "/v1-json" never being asked for shows that the
  // search ends at the first document found.
  EXPECT_EQ(server.targets(), (std::vector<std::string>{"/v1", "/moved/openapi.json"}));
}

// Each candidate fails in a different way, so each kind of note is checked. A 500 is noted as its
// status and a whitespace-only body as empty. A JSON object with only "openapi" is not accepted,
// HTML is not JSON, a YAML mapping is not a document, and an unlisted path gets the server's 404.
TEST(OpenApiLoader, WhenEveryLocationFailsTheMessageListsEightOfThem) {
  OpenApiServer server({{"/docs", {500, "boom", "text/plain"}},
                        {"/docs-json", {200, " \n ", "application/json"}},
                        {"/openapi.json", {200, R"({"openapi": "3.0.0"})", "application/json"}},
                        {"/swagger.json", {200, kSwaggerUiPage, "text/html"}},
                        {"/v3/api-docs", {200, "title: not a document\n", "application/yaml"}},
                        {"/docs/swagger-ui-init.js", {200, "window.onload = function() {};", "text/javascript"}}});
  HostBridge host;
  core::Result<LoadedDocument> loaded = host::import::loadOpenApiDocument(host.bridge, server.url("/docs"));
  ASSERT_FALSE(loaded);
  // The origin has no trailing slash, so o + "/docs" matches the URLs the loader notes.
  const std::string o = server.origin();
  // The message is two header lines and then exactly eight notes of the form "url → reason".
  // "/docs/swagger.json", "/docs/openapi.json" and the script were also requested, but they are
  // not listed.
  EXPECT_EQ(lines(loaded.error()),
            (std::vector<std::string>{
                "Could not load an OpenAPI document from that URL.", "Tried:", o + "/docs \u2192 HTTP 500",
                o + "/docs-json \u2192 empty body", o + "/openapi.json \u2192 JSON is not OpenAPI/Swagger",
                o + "/swagger.json \u2192 not JSON", o + "/v3/api-docs \u2192 YAML is not OpenAPI/Swagger",
                o + "/api-docs \u2192 HTTP 404", o + "/swagger/v1/swagger.json \u2192 HTTP 404",
                o + "/api/swagger.json \u2192 HTTP 404"}));
  // All eleven were tried, the script last.
  EXPECT_EQ(server.targets().size(), 11u);
}

// The server is built and destroyed inside the block, so `closed` names a loopback port the test
// no longer listens on.
TEST(OpenApiLoader, DownloadErrorsAreNotedInTheEnginesWords) {
  std::string closed;
  {
    OpenApiServer gone({});
    closed = gone.url("/x");
  }
  HostBridge host;
  // Every candidate fails to connect, so each note carries a download error rather than an HTTP
  // status.
  core::Result<LoadedDocument> loaded = host::import::loadOpenApiDocument(host.bridge, closed);
  ASSERT_FALSE(loaded);
  const std::vector<std::string> notes = lines(loaded.error());
  // Two header lines plus eight notes.
  ASSERT_EQ(notes.size(), 10u);
  // candidateSpecUrls gives the same order the loader tries, so the notes can be matched with
  // candidates by index.
  core::Result<std::vector<std::string>> candidates = interop::openapi::candidateSpecUrls(closed);
  ASSERT_TRUE(candidates);
  // The engine's deeper cause names how long the connection attempt took.
  const auto withoutTimings = [](const std::string& text) {
    return std::regex_replace(text, std::regex("after [0-9]+ ms"), "after N ms");
  };
  for (std::size_t i = 0; i < 8; ++i) {
    // The same URL is fetched directly through the host. The note must carry this error text
    // unchanged after the arrow.
    const host::CommandResult direct = host.execute(httpRequest("GET", candidates->at(i)));
    ASSERT_FALSE(direct);
    // i + 2 skips the two header lines.
    EXPECT_EQ(withoutTimings(notes[i + 2]), withoutTimings(candidates->at(i) + " \u2192 " + direct.error()));
    // rfind with position 0 returning 0 is a starts-with check on the engine's error text.
    EXPECT_EQ(direct.error().rfind("error sending request for url (" + candidates->at(i) + ")", 0), 0u)
        << direct.error();
  }
}

TEST(OpenApiLoader, LargeDocumentsAreReadBackFromTheSpillAndTheSpillDeleted) {
  QTemporaryDir temp;
  // TMPDIR is pointed at a fresh folder so the spill folder under it can be inspected. The old
  // value is kept for restoring.
  const QByteArray previousTmp = qgetenv("TMPDIR");
  qputenv("TMPDIR", temp.path().toLocal8Bit());
  // About 2.3 MB: more than the engine keeps in memory, so it arrives as a spill file.
  std::string paths;
  // Entries are joined by commas only between them. For example, i = 0 gives "\"/items/0\":
  // {\"get\": {\"summary\": \"Item number 0\"}}".
  for (int i = 0; i < 40000; ++i) {
    if (i) paths += ',';
    paths +=
        "\"/items/" + std::to_string(i) + "\": {\"get\": {\"summary\": \"Item number " + std::to_string(i) + "\"}}";
  }
  const std::string big = R"({"openapi": "3.1.0", "info": {"title": "Big"}, "paths": {)" + paths + "}}";
  // Guards the size: below this the body might stay in memory and the spill check would prove
  // nothing.
  ASSERT_GT(big.size(), 2u * 1024 * 1024);
  OpenApiServer server({{"/openapi.json", {200, big, "application/json"}}});
  HostBridge host;
  core::Result<LoadedDocument> loaded = host::import::loadOpenApiDocument(host.bridge, server.url("/openapi.json"));
  const std::filesystem::path spillDir =
      std::filesystem::path(temp.path().toStdString()) / "zantro-vexlo" / "response-spill";
  // The spill folder must exist, showing the body was spilled, and be empty, showing the loader
  // deleted its file. This is taken before TMPDIR is restored and before any ASSERT can return
  // early.
  const bool spilledAndDeleted = std::filesystem::exists(spillDir) && std::filesystem::is_empty(spillDir);
  // Restored ahead of the ASSERT below, so a failure does not leave TMPDIR pointing at a folder
  // QTemporaryDir will remove.
  qputenv("TMPDIR", previousTmp);
  ASSERT_TRUE(loaded) << loaded.error().substr(0, 300);
  EXPECT_EQ(loaded->document["paths"].size(), 40000u);
  EXPECT_TRUE(spilledAndDeleted);
}

// The byte \xE9 on its own is not valid UTF-8, so together with the octet-stream type the body
// reaches the loader as Base64 and must be decoded before parsing.
TEST(OpenApiLoader, Base64BodiesAreDecoded) {
  // Not UTF-8 and not labelled as text: the engine answers in Base64.
  const std::string yaml = "openapi: 3.0.0\ninfo:\n  title: Caf\xE9\npaths:\n  /a:\n    get: {}\n";
  OpenApiServer server({{"/document", {200, yaml, "application/octet-stream"}}});
  HostBridge host;
  core::Result<LoadedDocument> loaded = host::import::loadOpenApiDocument(host.bridge, server.url("/document"));
  ASSERT_TRUE(loaded) << loaded.error();
  // The invalid byte comes back as U+FFFD, whose UTF-8 form is EF BF BD.
  EXPECT_EQ(loaded->document["info"]["title"], "Caf\xEF\xBF\xBD");
}

// The YAML file's name contains a space. The JSON file parses but is not a document.
TEST(OpenApiLoader, LocalFilesByPathOrFileUrl) {
  QTemporaryDir temp;
  const QString yamlPath = QDir(temp.path()).filePath(QStringLiteral("my api.yaml"));
  {
    QFile file(yamlPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("openapi: 3.1.0\ninfo: {title: From disk}\nservers: [{url: /v1}]\npaths:\n  /a: {get: {}}\n");
  }
  const QString jsonPath = QDir(temp.path()).filePath(QStringLiteral("other.json"));
  {
    QFile file(jsonPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"title": "no document"})");
  }
  // Fully encoded, so the space appears as %20. Both the plain path and this URL must resolve to
  // it.
  const std::string fileUrl = QUrl::fromLocalFile(yamlPath).toString(QUrl::FullyEncoded).toStdString();
  HostBridge host;
  // Entering the plain path and entering the file URL must give the same result.
  for (const std::string& entered : {yamlPath.toStdString(), fileUrl}) {
    core::Result<LoadedDocument> loaded = host::import::loadOpenApiDocument(host.bridge, entered);
    ASSERT_TRUE(loaded) << entered << ": " << loaded.error();
    EXPECT_EQ(loaded->resolvedUrl, fileUrl);
    EXPECT_EQ(loaded->document["info"]["title"], "From disk");
    // A relative server URL has no origin to resolve against.
    const auto result =
        interop::openapi::convertOpenApiDocument(loaded->document, loaded->sourceUrl, std::nullopt, std::nullopt);
    // A file URL has no origin, so the relative "/v1" yields an empty base URL.
    EXPECT_EQ(result.collection.variables.at(0).value, "");
  }

  // A file message says "from that file" and lists exactly one attempt: no candidate variations
  // are tried for local paths.
  const std::string missing = QDir(temp.path()).filePath(QStringLiteral("missing.yaml")).toStdString();
  struct Case {
    std::string entered;
    std::string note;
  };
  const std::vector<Case> cases = {
      {missing, missing + " \u2192 No such file or directory"},
      {temp.path().toStdString(), temp.path().toStdString() + " \u2192 is a folder"},
      {jsonPath.toStdString(), jsonPath.toStdString() + " \u2192 JSON is not OpenAPI/Swagger"},
  };
  for (const Case& c : cases) {
    core::Result<LoadedDocument> loaded = host::import::loadOpenApiDocument(host.bridge, c.entered);
    ASSERT_FALSE(loaded) << c.entered;
    EXPECT_EQ(loaded.error(), "Could not load an OpenAPI document from that file.\nTried:\n" + c.note);
  }
}

// Text with no scheme is rejected before any download, so no server is needed.
TEST(OpenApiLoader, TextThatIsNoAddressFailsBeforeAnyDownload) {
  HostBridge host;
  core::Result<LoadedDocument> loaded = host::import::loadOpenApiDocument(host.bridge, "petstore.swagger.io/v2");
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error(), "Enter a valid http(s) URL");
}

}  // namespace
}  // namespace vexlo::test
