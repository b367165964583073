// `vexlo-cli invoke`: the same registry headless, with its exit statuses.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

#include "support/test_env.h"

namespace vexlo {
namespace {

// One run of the command-line binary: its exit status, plus its standard output and error decoded
// as UTF-8 with surrounding whitespace trimmed so expected texts need no trailing newline.
struct CliRun {
  int exitCode = -1;
  QString out;
  QString err;
};

// Starts vexlo-cli from the build tree with the given arguments and waits up to 30 seconds for it
// to finish before collecting the status and both outputs.
CliRun runCli(const QStringList& arguments) {
  QProcess process;
  process.start(test::binaryDir() + "/src/app/vexlo-cli", arguments);
  process.waitForFinished(30000);
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
          QString::fromUtf8(process.readAllStandardError()).trimmed()};
}

TEST(CliInvoke, ExecutablePathPrintsTheRunningProgram) {
  // The third argument is the command's JSON arguments. The result is printed as a JSON string,
  // hence the quotes, and is compared with the canonical path, with links resolved.
  CliRun run = runCli({"invoke", "executable_path", "{}"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QString expected = QFileInfo(test::binaryDir() + "/src/app/vexlo-cli").canonicalFilePath();
  EXPECT_EQ(run.out, "\"" + expected + "\"");
}

TEST(CliInvoke, StatusesAndTexts) {
  struct Case {
    QStringList arguments;
    int exitCode;
    QString out;
    QString err;
  };
  // Status 0 means the command ran, and its result is printed as JSON. Status 1 means the command
  // was found but failed: a wrongly typed argument or an unknown name, with the message on
  // standard error. Status 2 covers input that cannot be parsed: bad JSON, a non-object argument,
  // a missing command name or an unknown subcommand. The arguments may be omitted entirely.
  const Case cases[] = {
      {{"invoke", "set_update_menu", R"({"version":"1.2.0"})"}, 0, "null", ""},
      {{"invoke", "set_update_menu", R"({"version":5})"},
       1,
       "",
       "invalid args `version` for command `set_update_menu`: invalid type: integer `5`, expected a string"},
      {{"invoke", "reposition_traffic_lights"}, 0, "null", ""},
      {{"invoke", "no_such_command", "{}"}, 1, "", "command no_such_command not found"},
      {{"invoke", "executable_path", "{not json"}, 2, "", ""},
      {{"invoke", "executable_path", "[1]"}, 2, "", ""},
      {{"invoke"}, 2, "", ""},
      {{"frobnicate"}, 2, "", ""},
  };
  for (const Case& c : cases) {
    CliRun run = runCli(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
    // An empty expected text skips that stream, so the status-2 cases check only the exit code.
    if (!c.out.isEmpty()) {
      EXPECT_EQ(run.out, c.out);
    }
    if (!c.err.isEmpty()) {
      EXPECT_EQ(run.err, c.err);
    }
  }
}

}  // namespace
}  // namespace vexlo
