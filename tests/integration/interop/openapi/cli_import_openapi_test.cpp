// `vexlo-cli import openapi` as scripts run it: the printed records, the failure JSON, and the
// usage errors.
#include <gtest/gtest.h>

#include <QProcess>

#include <string>
#include <vector>

#include "core/json.h"
#include "integration/interop/openapi/openapi_server.h"
#include "support/test_env.h"

namespace vexlo::test {
namespace {

// `vexlo-cli import …` through the shared runner.
CliRun runCli(const QStringList& arguments) { return runVexloCli(QStringList{QStringLiteral("import")} + arguments); }

// Converts a std::string into a QString so it can be used as a command-line argument.
QString q(const std::string& text) { return QString::fromStdString(text); }

TEST(CliImportOpenApi, PreviewPrintsTheRecordsTheImportWouldStore) {
  // The server serves only /openapi.json while the CLI is given "/". The tool has to find the
  // document on its own, and resolvedUrl reports where it was found.
  OpenApiServer server({{"/openapi.json", {200, smallDocument(), "application/json"}}});
  const CliRun run = runCli({QStringLiteral("openapi"), q(server.url("/")), QStringLiteral("--preview")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.out.back(), '\n');
  // The only newline is the last character, so the whole output is one line.
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1);  // one compact line
  const core::Json out = core::Json::parse(run.out);
  std::vector<std::string> keys;
  for (const auto& [key, value] : out.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"resolvedUrl", "collection", "folders", "requests", "environment",
                                            "notifications"}));
  EXPECT_EQ(out["resolvedUrl"], server.url("/openapi.json"));

  const core::Json& collection = out["collection"];
  EXPECT_EQ(collection["name"], "Loopback API");
  EXPECT_EQ(collection["workspaceId"], nullptr);
  EXPECT_EQ(collection["auth"], core::Json::parse(R"({"type": "none"})"));
  EXPECT_EQ(collection["variables"][0]["key"], "baseUrl");
  // The baseUrl variable is the server origin followed by "/api".
  EXPECT_EQ(collection["variables"][0]["value"], server.origin() + "/api");

  ASSERT_EQ(out["folders"].size(), 1u);
  EXPECT_EQ(out["folders"][0]["name"], "Users");
  EXPECT_EQ(out["folders"][0]["collectionId"], collection["id"]);
  ASSERT_EQ(out["requests"].size(), 1u);
  const core::Json& request = out["requests"][0];
  // The path parameter becomes a {{id}} reference, and the query keeps limit with the value 0.
  EXPECT_EQ(request["url"], "{{baseUrl}}/users/{{id}}?limit=0");
  EXPECT_EQ(request["folderId"], out["folders"][0]["id"]);
  EXPECT_EQ(request["queryParams"][0]["key"], "limit");
  EXPECT_EQ(request["queryParams"][0]["value"], "0");
  EXPECT_EQ(request["body"], core::Json::parse(R"({"mode": "none", "rawLanguage": "json"})"));

  EXPECT_EQ(out["environment"]["name"], "Loopback API Environment");
  EXPECT_EQ(out["environment"]["isActive"], true);
  EXPECT_EQ(out["environment"]["collectionId"], collection["id"]);
  EXPECT_EQ(out["notifications"],
            core::Json::array(
                {{{"kind", "success"},
                  {"message", "Imported \u201CLoopback API\u201D from Swagger \u2014 1 request, 1 folder \u00B7 " +
                                  server.url("/openapi.json")}}}));
}

TEST(CliImportOpenApi, ALocalYamlFile) {
  const CliRun run = runCli({QStringLiteral("openapi"), QStringLiteral("--preview"),
                             fixturePath(QStringLiteral("openapi/petstore-3.1.yaml"))});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const core::Json out = core::Json::parse(run.out);
  EXPECT_EQ(out["requests"].size(), 20u);
  EXPECT_EQ(out["resolvedUrl"].get<std::string>().rfind("file:///", 0), 0u);
}

TEST(CliImportOpenApi, AFailurePrintsTheWholeMessage) {
  // A server with no routes answers every probe with 404.
  OpenApiServer server({});
  const CliRun run = runCli({QStringLiteral("openapi"), q(server.url("/docs")), QStringLiteral("--preview")});
  EXPECT_EQ(run.exitCode, 1);
  const core::Json out = core::Json::parse(run.out);
  ASSERT_TRUE(out.contains("error")) << run.out;
  EXPECT_EQ(out.size(), 1u);
  const std::string o = server.origin();
  // The message lists each URL tried, in order, with its status, one per line and with no trailing
  // newline. The given path comes first, then the same path with "-json", then the fixed
  // well-known locations under the origin.
  EXPECT_EQ(out["error"], "Could not load an OpenAPI document from that URL.\nTried:\n" + o +
                              "/docs \u2192 HTTP 404\n" + o + "/docs-json \u2192 HTTP 404\n" + o +
                              "/openapi.json \u2192 HTTP 404\n" + o + "/swagger.json \u2192 HTTP 404\n" + o +
                              "/v3/api-docs \u2192 HTTP 404\n" + o + "/api-docs \u2192 HTTP 404\n" + o +
                              "/swagger/v1/swagger.json \u2192 HTTP 404\n" + o + "/api/swagger.json \u2192 HTTP 404");

  const CliRun invalid = runCli({QStringLiteral("openapi"), QStringLiteral("not a url"), QStringLiteral("--preview")});
  EXPECT_EQ(invalid.exitCode, 1);
  // Input that is not a URL is a handled failure with exit status 1, not a usage error.
  EXPECT_EQ(invalid.out, "{\"error\":\"Enter a valid http(s) URL\"}\n");
}

TEST(CliImportOpenApi, UsageErrors) {
  // Usage errors: no URL, only --preview, a blank URL, --plain, --collection without a value, and
  // two URLs. Each exits with 2 and prints the usage line on standard error.
  const std::vector<QStringList> cases = {
      {QStringLiteral("openapi")},
      {QStringLiteral("openapi"), QStringLiteral("--preview")},
      {QStringLiteral("openapi"), QStringLiteral("   "), QStringLiteral("--preview")},
      {QStringLiteral("openapi"), QStringLiteral("https://example.com/openapi.json"), QStringLiteral("--plain")},
      {QStringLiteral("openapi"), QStringLiteral("https://example.com/"), QStringLiteral("--preview"),
       QStringLiteral("--collection")},
      {QStringLiteral("openapi"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("--preview")},
  };
  for (const QStringList& arguments : cases) {
    const CliRun run = runCli(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find("usage: vexlo-cli import openapi <url-or-path> [--preview]"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace vexlo::test
