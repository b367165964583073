// secret_set, secret_get and secret_delete: through the bridge and vexlo-cli, on the real keyring.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <future>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/records/ids.h"
#include "host/bridge.h"
#include "host/commands.h"
#include "host/host_state.h"
#include "support/test_env.h"

namespace vexlo::test {
namespace {

// The keyring is shared by every test binary running at the same time: each key is unique.
std::string uniqueKey(const std::string& prefix) { return "test:" + prefix + ":" + core::records::newId(); }

// SetUp refuses to run without a session bus address, then registers the commands on bridge_ with
// state_. state_ is declared first, so it outlives bridge_ during destruction.
class SecretCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        << "needs a D-Bus session with an unlocked keyring: run it through scripts/test";
    host::registerCommands(bridge_, state_);
  }

  // invoke returns a QFuture. The helper blocks until it finishes and returns the result, so the
  // set, get and remove helpers act synchronously.
  host::CommandResult call(const std::string& command, core::Json args) {
    QFuture<host::CommandResult> future = bridge_.invoke(command, std::move(args));
    future.waitForFinished();
    return future.result();
  }
  host::CommandResult set(const std::string& key, const std::string& value) {
    return call("secret_set", {{"key", key}, {"value", value}});
  }
  host::CommandResult get(const std::string& key) { return call("secret_get", {{"key", key}}); }
  host::CommandResult remove(const std::string& key) { return call("secret_delete", {{"key", key}}); }

  host::HostState state_;
  host::Bridge bridge_;
};

// A key that was never stored is not an error: both get and delete succeed and return JSON null.
TEST_F(SecretCommands, MissingEntriesAnswerNullForGetAndDelete) {
  const std::string key = uniqueKey("never-set");
  host::CommandResult value = get(key);
  ASSERT_TRUE(value.ok()) << value.error();
  EXPECT_TRUE(value->is_null());
  host::CommandResult removed = remove(key);
  ASSERT_TRUE(removed.ok()) << removed.error();
  EXPECT_TRUE(removed->is_null());
}

TEST_F(SecretCommands, StoresReplacesAndDeletesOneValuePerExactKey) {
  const std::string key = uniqueKey("Token");
  // For a key "test:Token:<id>", substr(0, 5) is "test:" and substr(10) is ":<id>", so lower
  // becomes "test:token:<id>".
  const std::string lower = key.substr(0, 5) + "token" + key.substr(10);  // differs only in case
  ASSERT_NE(key, lower);
  struct Step {
    std::string key;
    std::string value;
  };
  // An empty value, non-ASCII text and a long value all come back exactly.
  const std::vector<Step> values = {{key, "first"},
                                    {key, ""},
                                    {key, "s\u00e9cr\u00e8t \u2603 \"quoted\""},
                                    {key, std::string(4000, 'x')},
                                    {key, "final"}};
  // Every step overwrites the same key and reads it straight back, so each value must replace the
  // previous one exactly, including the empty string.
  for (const Step& step : values) {
    ASSERT_TRUE(set(step.key, step.value).ok());
    host::CommandResult read = get(step.key);
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_TRUE(read->is_string());
    EXPECT_EQ(read->get<std::string>(), step.value);
  }
  // Letter case makes another entry.
  EXPECT_TRUE(get(lower)->is_null());
  ASSERT_TRUE(set(lower, "other").ok());
  EXPECT_EQ(get(key)->get<std::string>(), "final");
  EXPECT_EQ(get(lower)->get<std::string>(), "other");

  // Deleting one spelling must leave the other in place. The final remove cleans up the shared
  // keyring.
  ASSERT_TRUE(remove(key).ok());
  EXPECT_TRUE(get(key)->is_null());
  EXPECT_EQ(get(lower)->get<std::string>(), "other");
  ASSERT_TRUE(remove(lower).ok());
}

TEST_F(SecretCommands, ManyCallsAtOnceEachReachTheirOwnEntry) {
  // Calls arrive from many threads at once; each must land in its own entry.
  std::vector<std::string> keys;
  std::vector<QFuture<host::CommandResult>> writes;
  // All 16 writes start before any is awaited, so they overlap on the bridge.
  for (int i = 0; i < 16; ++i) {
    keys.push_back(uniqueKey("parallel"));
    writes.push_back(bridge_.invoke("secret_set", {{"key", keys.back()}, {"value", "v" + std::to_string(i)}}));
  }
  for (auto& write : writes) {
    write.waitForFinished();
    ASSERT_TRUE(write.result().ok()) << write.result().error();
  }
  std::vector<QFuture<host::CommandResult>> reads;
  // Reads also all start before any wait. Index i pairs keys[i] with the value "v" + i written
  // above.
  for (const std::string& key : keys) reads.push_back(bridge_.invoke("secret_get", {{"key", key}}));
  for (int i = 0; i < 16; ++i) {
    reads[i].waitForFinished();
    ASSERT_TRUE(reads[i].result().ok());
    EXPECT_EQ(reads[i].result().value(), core::Json("v" + std::to_string(i)));
  }
  // Cleans up every entry, since the keyring outlives this process.
  for (const std::string& key : keys) EXPECT_TRUE(remove(key).ok());
}

TEST_F(SecretCommands, RefusesKeysAndValuesThePlatformWouldCutShort) {
  const std::string key = uniqueKey("nul");
  // Stored through C strings, "a\0b" would silently become the entry "a".
  host::CommandResult refused = set(key + std::string(1, '\0') + "tail", "v");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "Attribute account is invalid: contains a NUL character");
  // The three-byte constructor keeps the embedded NUL, which a plain "a\0b" literal would drop.
  refused = set(key, std::string("a\0b", 3));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "Attribute secret is invalid: contains a NUL character");
  // Neither refused call stored anything, including under the truncated form of the first key.
  EXPECT_TRUE(get(key)->is_null());
}

// These errors come from argument checking: one required key is missing, and one has the wrong
// JSON type.
TEST_F(SecretCommands, MissingArgumentsAreRefusedByTheBridge) {
  host::CommandResult result = call("secret_set", {{"key", "k"}});
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "command secret_set missing required key value");
  result = call("secret_get", {{"key", 5}});
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(),
            "invalid args `key` for command `secret_get`: invalid type: integer `5`, expected a string");
}

// exitCode stays -1 when the CLI timed out or ended abnormally. On a timeout, out and err stay
// empty.
struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the built vexlo-cli with exactly the given environment, waiting up to 60 seconds, and
// captures both output streams.
CliRun runCli(const QStringList& arguments, const QProcessEnvironment& environment) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(binaryDir() + QStringLiteral("/src/app/vexlo-cli"), arguments);
  CliRun run;
  if (!process.waitForFinished(60000)) return run;
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  return run;
}

// Calls the CLI as "invoke <command> <json>", with args serialised by dump. By default it inherits
// this process's environment.
CliRun invoke(const std::string& command, const core::Json& args,
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  return runCli({QStringLiteral("invoke"), QString::fromStdString(command), QString::fromStdString(args.dump())},
                environment);
}

TEST_F(SecretCommands, CliRoundTrip) {
  const std::string key = uniqueKey("cli");
  CliRun run = invoke("secret_get", {{"key", key}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Commands that return nothing print JSON null followed by a newline.
  EXPECT_EQ(run.out, "null\n");
  run = invoke("secret_set", {{"key", key}, {"value", "p\u00e4ss"}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "null\n");
  run = invoke("secret_get", {{"key", key}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(core::Json::parse(run.out), core::Json("p\u00e4ss"));
  // Another process sees what this one stored: the value lives in the keyring, not in the host.
  EXPECT_EQ(get(key).value(), core::Json("p\u00e4ss"));
  run = invoke("secret_delete", {{"key", key}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "null\n");
  EXPECT_TRUE(get(key)->is_null());
}

// A private session bus that offers no Secret Service: a bus daemon whose configuration names no
// directory of startable services.
class BusWithoutSecretService {
 public:
  // Each failed step returns early and leaves address_ empty, which the test treats as the daemon
  // not starting. The config listens in a socket directory inside dir_.
  BusWithoutSecretService() {
    if (!dir_.isValid()) return;
    const QString config = dir_.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                              "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                              "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                              "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                              "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                   .arg(dir_.path())
                   .toUtf8());
    file.close();
    // --print-address=1 writes the bus address to standard output, read below as the first line.
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                                  QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(10000)) return;
    if (!waitUntil([this] { return daemon_.canReadLine(); }, std::chrono::seconds(10))) return;
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  // Kills and awaits the daemon before the members are destroyed, so dir_ is removed only after
  // the daemon stops using it.
  ~BusWithoutSecretService() {
    daemon_.kill();
    daemon_.waitForFinished();
  }
  const QString& address() const { return address_; }

 private:
  QTemporaryDir dir_;
  QProcess daemon_;
  QString address_;
};

// Two broken setups are tried: a bus address whose socket path does not exist, and a live bus with
// no Secret Service. Each of the three commands runs under both, making six CLI runs.
TEST(SecretCommandsWithoutStore, EveryCommandSaysTheStoreCannotBeReached) {
  QProcessEnvironment noBus = QProcessEnvironment::systemEnvironment();
  noBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/vexlo-test-bus"));
  BusWithoutSecretService bus;
  ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
  QProcessEnvironment noService = QProcessEnvironment::systemEnvironment();
  noService.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());

  struct Case {
    const char* what;
    QProcessEnvironment environment;
  };
  const std::vector<Case> cases = {{"no session bus", noBus}, {"a bus without a Secret Service", noService}};
  const std::vector<std::pair<std::string, core::Json>> commands = {{"secret_set", {{"key", "k"}, {"value", "v"}}},
                                                                    {"secret_get", {{"key", "k"}}},
                                                                    {"secret_delete", {{"key", "k"}}}};
  for (const Case& c : cases) {
    for (const auto& [command, args] : commands) {
      CliRun run = invoke(command, args, c.environment);
      EXPECT_EQ(run.exitCode, 1) << c.what << " " << command;
      // Nothing must reach standard output on failure.
      EXPECT_TRUE(run.out.empty());
      EXPECT_TRUE(run.err.starts_with("Couldn't access platform secure storage: ")) << c.what << ": " << run.err;
      // The platform's own words follow.
      EXPECT_GT(run.err.size(), std::string("Couldn't access platform secure storage: \n").size()) << run.err;
    }
  }
}

}  // namespace
}  // namespace vexlo::test
