// `vexlo-cli import curl|postman … --preview` as scripts use them: the JSON shapes and the exit statuses.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/json.h"
#include "support/test_env.h"

namespace vexlo::test {
namespace {

using core::Json;

// Every run of the tool here uses the shared runner.
CliRun runCli(const QStringList& arguments) { return runVexloCli(arguments); }

// The expected key lists below are not sorted, so comparing against this list checks the printed
// key order as well as the key set.
std::vector<std::string> keysOf(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

using Keys = std::vector<std::string>;
// These are the keys of every variable record, both in cURL builds and in environment previews.
const Keys kVariableKeys{"id", "key", "value", "secret", "enabled"};

TEST(ImportCurlCli, PreviewPrintsParseAndBuild) {
  // The whole cURL command is passed as a single argument.
  const CliRun run = runCli({"import", "curl", "--preview",
                             "curl -u alice:secret 'https://h.test/v1/items?page=2' -H 'X-Trace: 1' -d 'a=1' -o out"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Json out = Json::parse(run.out, nullptr, false);
  EXPECT_EQ(keysOf(out), (Keys{"parse", "build"}));

  const Json& parse = out["parse"];
  EXPECT_EQ(keysOf(parse),
            (Keys{"method", "url", "headers", "bodyText", "urlencodedPairs", "form", "user", "insecure", "warnings"}));
  // The -d flag with no explicit method makes the request a POST.
  EXPECT_EQ(parse["method"], "POST");
  EXPECT_EQ(parse["headers"], Json::parse(R"([{"key": "X-Trace", "value": "1"}])"));
  EXPECT_EQ(parse["bodyText"], "a=1");
  EXPECT_EQ(parse["form"], Json::array());
  EXPECT_EQ(parse["user"], "alice:secret");
  EXPECT_EQ(parse["insecure"], false);
  // The -o flag only adds a warning and does not stop the import.
  EXPECT_EQ(parse["warnings"], Json::array({"Ignored -o (not needed to rebuild the request)."}));

  const Json& build = out["build"];
  EXPECT_EQ(keysOf(build), (Keys{"request", "environmentName", "variables", "preview"}));
  EXPECT_EQ(keysOf(build["request"]), (Keys{"name", "method", "url", "headers", "queryParams", "body", "auth",
                                            "settings", "scripts", "createdAt", "updatedAt", "deletedAt"}));
  // The origin is replaced by {{baseUrl}}, while the path and query are kept as given.
  EXPECT_EQ(build["request"]["url"], "{{baseUrl}}/v1/items?page=2");
  // The credentials from -u become variable references in the request; their values are stored in
  // the variables.
  EXPECT_EQ(build["request"]["auth"],
            Json::parse(R"({"type": "basic", "basicUsername": "{{username}}", "basicPassword": "{{password}}"})"));
  EXPECT_EQ(keysOf(build["request"]["headers"][0]), (Keys{"id", "key", "value", "enabled"}));
  // deletedAt is present with a null value rather than being left out.
  EXPECT_EQ(build["request"]["deletedAt"], nullptr);
  EXPECT_EQ(build["environmentName"], "h.test");
  // The variable at index 2 holds the password from -u in plain form, and it is flagged secret.
  ASSERT_EQ(build["variables"].size(), 3u);
  EXPECT_EQ(keysOf(build["variables"][2]), kVariableKeys);
  EXPECT_EQ(build["variables"][2]["value"], "secret");  // a preview shows the values it would store
  EXPECT_EQ(build["variables"][2]["secret"], true);
  // The preview summarizes the build. Here the name "items" matches the last path segment, and
  // bodyMode is urlencoded because of -d 'a=1'.
  EXPECT_EQ(build["preview"], Json::parse(R"({"method": "POST", "url": "{{baseUrl}}/v1/items?page=2", "name": "items",
      "headerCount": 1, "queryCount": 1, "bodyMode": "urlencoded", "authType": "basic",
      "warnings": ["Ignored -o (not needed to rebuild the request)."]})"));
}

TEST(ImportCurlCli, PlainBuildsUntemplated) {
  // With --plain, the request keeps the real URL and password, yet the same three variables are
  // still produced.
  const CliRun run = runCli({"import", "curl", "--plain", "--preview", "curl -u alice:secret https://h.test/x"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Json build = Json::parse(run.out, nullptr, false)["build"];
  EXPECT_EQ(build["request"]["url"], "https://h.test/x");
  EXPECT_EQ(build["request"]["auth"]["basicPassword"], "secret");
  EXPECT_EQ(build["variables"].size(), 3u);
}

TEST(ImportCurlCli, RefusalsAndUsageErrors) {
  // A file body is refused with exit status 1. The error object carries a message, a hint and the
  // warnings collected before the refusal.
  const CliRun refused = runCli({"import", "curl", "--preview", "curl https://h.test --retry 2 -d @body.json"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(Json::parse(refused.out, nullptr, false),
            Json::parse(R"({"error": {"message": "File bodies (@path) can’t be imported.",
      "hint": "Paste the payload inline after -d or --data-raw.",
      "warnings": ["Ignored unknown flag --retry.", "Skipped unexpected token “2”."]}})"));

  // An unbalanced quote is a handled failure, not a usage error.
  const CliRun unbalanced = runCli({"import", "curl", "--preview", "curl 'https://h.test"});
  EXPECT_EQ(unbalanced.exitCode, 1);
  EXPECT_EQ(Json::parse(unbalanced.out, nullptr, false)["error"]["message"],
            "Unclosed single quote in the cURL command.");

  // Usage errors: --plain without --preview, no command, two commands, no import kind, and an
  // unknown kind.
  for (const QStringList& arguments :
       {QStringList{"import", "curl", "--plain", "curl https://h.test"}, QStringList{"import", "curl", "--preview"},
        QStringList{"import", "curl", "--preview", "curl a", "curl b"}, QStringList{"import"},
        QStringList{"import", "soap", "--preview", "x"}}) {
    const CliRun run = runCli(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
    EXPECT_TRUE(run.out.empty());
    EXPECT_TRUE(run.err.starts_with("usage: vexlo-cli import")) << run.err;
  }
}

TEST(ImportPostmanCli, CollectionPreview) {
  const CliRun run = runCli(
      {"import", "postman", fixturePath(QStringLiteral("postman/seven_levels.postman_collection.json")), "--preview"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Json out = Json::parse(run.out, nullptr, false);
  EXPECT_EQ(keysOf(out), (Keys{"collection", "folders", "requests", "environment", "notifications"}));
  EXPECT_EQ(out["collection"]["name"], "Seven levels");
  EXPECT_EQ(out["collection"]["workspaceId"], nullptr);
  EXPECT_EQ(keysOf(out["collection"]),
            (Keys{"id", "workspaceId", "ownerId", "name", "description", "auth", "variables", "sortOrder", "favorite",
                  "createdBy", "updatedBy", "createdAt", "updatedAt", "deletedAt"}));
  // Creation order: each folder after its parent, each request where the walk met it.
  ASSERT_EQ(out["folders"].size(), 5u);
  // Each folder after the first has the previous one as its parent, so the five folders form a
  // single nested chain.
  for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(out["folders"][i]["parentFolderId"], out["folders"][i - 1]["id"]);
  ASSERT_EQ(out["requests"].size(), 8u);
  EXPECT_EQ(out["requests"][0]["name"], "Request at level 1");
  EXPECT_EQ(out["requests"][6]["folderId"], out["folders"][4]["id"]);  // level 7 lands in level 5
  EXPECT_EQ(out["requests"][7]["name"], "Top request");
  EXPECT_EQ(out["environment"]["name"], "Seven levels Environment");
  EXPECT_EQ(out["environment"]["collectionId"], out["collection"]["id"]);
  EXPECT_EQ(
      out["notifications"],
      Json::parse(
          R"([{"kind": "success", "message": "Imported “Seven levels” — 8 requests, 5 folders · 0 env variables"}])"));
}

TEST(ImportPostmanCli, EnvironmentPreviewKeepsSecretValues) {
  const CliRun run = runCli(
      {"import", "postman", "--preview", fixturePath(QStringLiteral("postman/staging.postman_environment.json"))});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Json out = Json::parse(run.out, nullptr, false);
  // An environment-only file gives a null collection and empty folder and request lists.
  EXPECT_EQ(out["collection"], nullptr);
  EXPECT_EQ(out["folders"], Json::array());
  EXPECT_EQ(out["requests"], Json::array());
  EXPECT_EQ(out["environment"]["name"], "Staging");
  EXPECT_EQ(keysOf(out["environment"]["variables"][1]), kVariableKeys);
  EXPECT_EQ(out["environment"]["variables"][1]["secret"], true);
  // The preview prints the secret variable's stored value unmasked.
  EXPECT_EQ(out["environment"]["variables"][1]["value"], "s3cr3t");
  EXPECT_EQ(out["notifications"],
            Json::parse(R"j([{"kind": "success", "message": "Imported environment “Staging” (5 variables)"}])j"));
}

TEST(ImportPostmanCli, RefusedFilesSayWhy) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The helper returns the path of the file it just wrote.
  const auto write = [&dir](const char* name, const QByteArray& bytes) {
    QFile file(dir.filePath(QString::fromUtf8(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  };
  struct Case {
    const char* what;
    QString path;
    std::string messageStart;
  };
  // Every refused file exits with 1 and prints only a notifications array holding one danger
  // notification. Each case checks the start of that message.
  const std::vector<Case> cases{
      {"Postman v1", fixturePath(QStringLiteral("postman/v1.postman_collection.json")),
       "Not a Postman Collection v2.1 or environment export"},
      {"invalid JSON", write("broken.json", "{\"item\": [}"), "parse error at line 1, column 11"},
      {"binary garbage", write("garbage.json", QByteArray("\x89PNG\r\n\x1a\n\0\xff\xfe", 11)), "parse error"},
      {"missing file", dir.filePath(QStringLiteral("absent.json")), "No such file or directory"},
  };
  for (const Case& c : cases) {
    const CliRun run = runCli({"import", "postman", c.path, "--preview"});
    EXPECT_EQ(run.exitCode, 1) << c.what;
    const Json out = Json::parse(run.out, nullptr, false);
    ASSERT_FALSE(out.is_discarded()) << c.what << ": " << run.out;
    EXPECT_EQ(keysOf(out), (Keys{"notifications"})) << c.what;
    ASSERT_EQ(out["notifications"].size(), 1u) << c.what;
    EXPECT_EQ(out["notifications"][0]["kind"], "danger") << c.what;
    EXPECT_TRUE(out["notifications"][0]["message"].get<std::string>().starts_with(c.messageStart))
        << c.what << ": " << out["notifications"][0]["message"];
  }

  const QString fixture = fixturePath(QStringLiteral("postman/empty.postman_collection.json"));
  // Usage errors for postman: --collection without a value, --collection given twice, and no path
  // at all.
  for (const QStringList& arguments :
       {QStringList{"import", "postman", fixture, "--collection"},
        QStringList{"import", "postman", fixture, "--collection", "c1", "--collection", "c2"},
        QStringList{"import", "postman", "--preview"}}) {
    const CliRun run = runCli(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
    EXPECT_TRUE(run.err.starts_with("usage: vexlo-cli import postman")) << run.err;
  }
}

}  // namespace
}  // namespace vexlo::test
