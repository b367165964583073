// `vexlo-cli send` as scripts use it: the JSON report, the environment options and the exit statuses.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/json.h"
#include "support/loopback_http_server.h"
#include "support/test_env.h"

namespace vexlo::test {
namespace {

using core::Json;

// Each test writes its JSON inputs into a temporary directory and passes the file paths to the
// CLI.
class CliSend : public ::testing::Test {
 protected:
  // The JSON is written to a file with that name in dir and its path is returned. Writing the same
  // name again replaces the earlier content.
  QString write(const QString& name, const Json& content) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(content.dump()));
    return path;
  }
  QTemporaryDir dir;
};

TEST_F(CliSend, SendsARequestFileWithFileEnvironmentAndGlobals) {
  LoopbackHttpServer server([](const ReceivedRequest&, ServerConnection& connection) {
    connection.respond(200, "OK", {{"Content-Type", "application/json"}}, R"({"id":7})");
  });
  // The request file carries its own collection auth and collection variables. {{id}} resolves to
  // 42 from them, {{base}} and {{token}} from the environment file, and {{g}} from the globals
  // file. The post-response script tests the body and sets lastId.
  const Json request = {
      {"id", "r1"},
      {"collectionId", "c1"},
      {"name", "Item"},
      {"method", "GET"},
      {"url", "{{base}}/items/{{id}}"},
      {"auth", {{"type", "inherit"}}},
      {"headers", Json::array({{{"id", "h1"}, {"key", "X-Global"}, {"value", "{{g}}"}, {"enabled", true}}})},
      {"scripts",
       {{"preRequest", ""},
        {"postResponse",
         "pm.test('has id', () => { if (pm.response.json().id !== 7) throw new Error('no id'); });"
         "pm.environment.set('lastId', pm.response.json().id);"}}},
      {"collectionAuth", {{"type", "bearer"}, {"bearerToken", "{{token}}"}}},
      {"collectionVariables", Json::array({{{"id", "v1"}, {"key", "id"}, {"value", "42"}, {"enabled", true}}})}};
  const Json environment = {
      {"name", "From file"},
      {"variables", Json::array({{{"id", "e1"}, {"key", "base"}, {"value", server.url("")}, {"enabled", true}},
                                 {{"id", "e2"}, {"key", "token"}, {"value", "s3"}, {"secret", true}}})}};
  const Json globals = Json::array({{{"id", "g1"}, {"key", "g"}, {"value", "glob"}, {"enabled", true}}});

  // The CLI runs as a separate process, and its stdout is parsed as the JSON report.
  const CliRun run = runVexloCli({"send", write("request.json", request), "--environment-file",
                                  write("env.json", environment), "--globals-file", write("globals.json", globals)});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // The parse is told not to throw, so bad output becomes a discarded value that fails the
  // is_object check and prints the output.
  const Json out = Json::parse(run.out, nullptr, false);
  ASSERT_TRUE(out.is_object()) << run.out;
  // server.url("") is the bare origin, so base plus "/items/42" gives this URL.
  EXPECT_EQ(out["request"]["url"], server.url("/items/42"));
  EXPECT_EQ(out["request"]["method"], "GET");
  EXPECT_EQ(out["response"]["status"], 200);
  EXPECT_EQ(out["response"]["body"], R"({"id":7})");
  EXPECT_EQ(out["tests"], Json::parse(R"([{"name": "has id", "passed": true, "error": null}])"));
  EXPECT_TRUE(out["error"].is_null());
  // An empty array rather than a missing field, which scripts can rely on.
  EXPECT_EQ(out["unresolved"], Json::array());
  EXPECT_EQ(out["environment"]["name"], "From file");
  bool sawLastId = false;
  for (const Json& v : out["environment"]["variables"]) {
    // The script set the number 7; the report gives it as the string "7".
    if (v["key"] == "lastId") sawLastId = v["value"] == "7";
    if (v["key"] == "token") {
      EXPECT_EQ(v["value"], "s3");  // the file's own secret value
    }
  }
  EXPECT_TRUE(sawLastId) << out["environment"].dump();
  ASSERT_EQ(server.requests().size(), 1u);
  // The request's auth is "inherit", so the collection's bearer auth with the file's secret token
  // is what goes on the wire.
  EXPECT_EQ(server.requests().front().value("Authorization"), "Bearer s3");
  EXPECT_EQ(server.requests().front().value("X-Global"), "glob");

  // The file environment was never stored: a second send without it cannot resolve {{base}}.
  const CliRun again = runVexloCli({"send", write("request.json", request)});
  EXPECT_EQ(again.exitCode, 1);
  const Json refused = Json::parse(again.out, nullptr, false);
  // The names are in the order they are found, header first, then URL, then auth: {{g}}, {{base}},
  // {{token}}.
  EXPECT_EQ(refused["error"], "Unresolved variables: {{g}}, {{base}}, {{token}}");
  EXPECT_EQ(refused["unresolved"], Json::parse(R"(["g", "base", "token"])"));
  // Nothing was sent, so the report has a null response.
  EXPECT_TRUE(refused["response"].is_null());
}

TEST_F(CliSend, UsageErrorsAndUnknownRequests) {
  // Port 1 on loopback cannot be reached, so this request fails when sent.
  const QString request = write("request.json", Json{{"url", "http://127.0.0.1:1/"}});
  const QString environment = write("env.json", Json{{"name", "x"}, {"variables", Json::array()}});
  struct Case {
    QStringList arguments;
    int exitCode;
  };
  // Exit 2 marks usage errors: no request argument, both environment options at once, an unknown
  // flag, an extra argument, and a flag without its value. Exit 1 marks a request or environment
  // that cannot be found.
  const std::vector<Case> cases{
      {{"send"}, 2},
      {{"send", request, "--environment", "a", "--environment-file", environment}, 2},
      {{"send", request, "--bogus"}, 2},
      {{"send", request, "extra"}, 2},
      {{"send", request, "--globals-file"}, 2},
      {{"send", "no-such-request-id"}, 1},
      {{"send", request, "--environment", "No such environment"}, 1},
  };
  for (const Case& c : cases) {
    const CliRun run = runVexloCli(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(' ').toStdString() << "\n" << run.out << run.err;
    // Only exit-1 runs are expected to print a JSON report with an error string.
    if (c.exitCode == 1) {
      EXPECT_TRUE(Json::parse(run.out, nullptr, false)["error"].is_string()) << run.out;
    }
  }
  // A request the engine cannot reach is sent and fails: exit 1 with the engine's text.
  const CliRun failed = runVexloCli({"send", request});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_TRUE(Json::parse(failed.out, nullptr, false)["error"].is_string()) << failed.out;
}

}  // namespace
}  // namespace vexlo::test
