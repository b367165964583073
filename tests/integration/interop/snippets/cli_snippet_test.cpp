// `vexlo-cli snippet` and `vexlo-cli copy-curl` as scripts call them: exact text, exit statuses.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/json.h"
#include "support/test_env.h"

namespace vexlo::test {
namespace {

// Every run of the tool here uses the shared runner.
CliRun runCli(const QStringList& arguments) { return runVexloCli(arguments); }

// Each test gets its own temporary folder. write stores content there and returns the path. It
// uses EXPECT because an ASSERT cannot return from a function that returns a value.
class CliSnippet : public ::testing::Test {
 protected:
  QString write(const QString& name, const std::string& content) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content.data(), static_cast<qint64>(content.size()));
    return path;
  }
  QTemporaryDir dir;
};

// The request inherits its auth, and the collection's bearer token supplies it. The query key
// contains a space.
constexpr const char* kRequest = R"({"id":"r1","name":"Create","method":"POST","url":"https://api.example.com/users",
  "headers":[{"id":"h1","key":"Content-Type","value":"application/json","enabled":true}],
  "queryParams":[{"id":"q1","key":"dry run","value":"yes","enabled":true}],
  "body":{"mode":"raw","rawLanguage":"json","raw":"{\"name\":\"Ada\"}"},
  "auth":{"type":"inherit"},
  "collectionAuth":{"type":"bearer","bearerToken":"tok"}})";

TEST_F(CliSnippet, PrintsExactlyTheSnippet) {
  const QString path = write("request.json", kRequest);
  // An indentCount of 4.9 gives four-space indentation, as the expected text shows.
  CliRun run =
      runCli({"snippet", "--target", "curl", "--settings", R"({"indentCount":4.9,"followRedirect":false})", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Each option and each value sits on its own continued line. "dry run" is encoded as "dry+run".
  // The inherited collection token appears as an Authorization header.
  EXPECT_EQ(
      run.out,
      "curl \\\n    --request \\\n    POST \\\n    --url \\\n    'https://api.example.com/users?dry+run=yes' \\\n"
      "    --header \\\n    'Content-Type: application/json' \\\n    --header \\\n    'Authorization: Bearer tok' "
      "\\\n    --data \\\n    '{\"name\":\"Ada\"}'");
  EXPECT_TRUE(run.err.empty());

  // Without "collectionAuth" (or with null) the collection is not found: an inheriting request sends no auth.
  core::Json noCollection = core::Json::parse(kRequest);
  // With a null collection auth, the inheriting request sends no Authorization header.
  noCollection["collectionAuth"] = nullptr;
  run = runCli({"snippet", "--target", "http", write("plain.json", noCollection.dump())});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Content-Length 14 is the byte length of {"name":"Ada"}.
  EXPECT_EQ(run.out,
            "POST /users?dry+run=yes HTTP/1.1\nHost: api.example.com\nContent-Type: application/json\n"
            "Content-Length: 14\n\n{\"name\":\"Ada\"}");
}

TEST_F(CliSnippet, ListsTheTargets) {
  const CliRun run = runCli({"snippet", "--list"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The list is one JSON array followed by a newline.
  ASSERT_TRUE(run.out.ends_with("]\n"));
  const core::Json list = core::Json::parse(run.out);
  // 35 targets, checked by their first and last entries.
  ASSERT_EQ(list.size(), 35u);
  EXPECT_EQ(list[0].dump(),
            R"({"id":"csharp-httpclient","label":"C# - HttpClient","language":"C#","variant":"HttpClient"})");
  EXPECT_EQ(list[34]["id"], "swift-urlsession");
}

TEST_F(CliSnippet, CopyCurlPrintsTheSidebarCommand) {
  const CliRun run = runCli({"copy-curl", write("request.json", kRequest)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The stored URL as it is, the request's own auth only (inherit adds nothing).
  EXPECT_EQ(run.out,
            "curl \\\n  -X \\\n  POST \\\n  https://api.example.com/users \\\n  -H \\\n"
            "  'Content-Type: application/json' \\\n  --data-raw \\\n  '{\"name\":\"Ada\"}'");
}

// Exit status 2 means a usage error: nothing on stdout and the usage text on stderr. Exit status 1
// means a handled failure: a JSON object with "error" on stdout. An errorStart of "" matches any
// message, so those cases check only that the error is JSON.
TEST_F(CliSnippet, FailuresAndUsageErrors) {
  const QString good = write("request.json", kRequest);
  // Truncated JSON that cannot parse.
  const QString broken = write("broken.json", "{\"method\":");
  // Valid JSON, but an array where a request object is expected.
  const QString list = write("list.json", "[1]");
  struct Case {
    QStringList arguments;
    int exitCode;
    const char* errorStart;  // start of the JSON "error" printed for a handled failure
  };
  const Case cases[] = {
      {{"snippet", "--target", "cobol", good}, 2, nullptr},
      {{"snippet", good}, 2, nullptr},
      {{"snippet", "--target", "curl"}, 2, nullptr},
      {{"snippet", "--target", "curl", "--settings", "{nope", good}, 2, nullptr},
      {{"snippet", "--list", "--target", "curl"}, 2, nullptr},
      {{"snippet", "--target", "curl", good, good}, 2, nullptr},
      {{"copy-curl"}, 2, nullptr},
      {{"snippet", "--target", "curl", dir.filePath("missing.json")}, 1, "cannot read "},
      {{"snippet", "--target", "curl", broken}, 1, ""},
      {{"copy-curl", list}, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const CliRun run = runCli(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    if (c.errorStart) {
      const core::Json error = core::Json::parse(run.out);
      EXPECT_TRUE(error["error"].get<std::string>().starts_with(c.errorStart)) << run.out;
    } else {
      EXPECT_TRUE(run.out.empty()) << run.out;
      EXPECT_NE(run.err.find("usage: vexlo-cli"), std::string::npos) << run.err;
    }
  }
}

}  // namespace
}  // namespace vexlo::test
