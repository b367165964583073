// The command bridge: argument decoding and its error texts, before any command body runs.
#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <chrono>
#include <vector>

#include "host/bridge.h"

namespace vexlo::host {
namespace {

// One table row: the test's name, the argument JSON, and the error text the bridge must return.
struct ArgCase {
  const char* name;
  const char* args;
  const char* expected;  // nullptr when the call must reach the command body
};

class BridgeArguments : public ::testing::TestWithParam<ArgCase> {
 protected:
  void SetUp() override {
    // Each argument is a name, a kind and an optional check. The check returns a message on
    // failure or nullopt to accept, and its message follows the "invalid args `req` for command
    // `read_range`: " prefix.
    bridge.add("read_range",
               {{"spillPath", ArgKind::String},
                {"byteOffset", ArgKind::UnsignedInteger},
                {"version", ArgKind::NullableString},
                {"req", ArgKind::Object,
                 [](const core::Json& value) -> std::optional<std::string> {
                   if (!value.contains("method")) return "missing field `method`";
                   return std::nullopt;
                 }}},
               [this](const core::Json&, const CommandContext&) -> CommandResult {
                 ++bodyRuns;
                 return core::Json("ran");
               });
  }
  Bridge bridge;
  // The counter is atomic because the body may run on another thread.
  std::atomic<int> bodyRuns{0};
};

// In every failing row, bodyRuns stays 0, which shows that arguments are checked before the body
// runs.
TEST_P(BridgeArguments, RefusesBadArgumentsBeforeTheBodyRuns) {
  const ArgCase& c = GetParam();
  // invokeBlocking waits for the result, so bodyRuns can be read straight after it.
  CommandResult result = bridge.invokeBlocking("read_range", core::Json::parse(c.args));
  if (c.expected == nullptr) {
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(*result, core::Json("ran"));
    EXPECT_EQ(bodyRuns, 1);
  } else {
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.expected);
    EXPECT_EQ(bodyRuns, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BridgeArguments,
    ::testing::Values(
        ArgCase{"valid", R"({"spillPath":"a","byteOffset":3,"req":{"method":"GET"}})", nullptr},
        ArgCase{"nullable missing is null", R"({"spillPath":"a","byteOffset":0,"req":{"method":"GET"},"version":null})",
                nullptr},
        ArgCase{"missing key", R"({"byteOffset":3,"req":{"method":"GET"}})",
                "command read_range missing required key spillPath"},
        ArgCase{"integer for string", R"({"spillPath":5,"byteOffset":3,"req":{"method":"GET"}})",
                "invalid args `spillPath` for command `read_range`: invalid type: integer `5`, expected a string"},
        ArgCase{"null for string", R"({"spillPath":null,"byteOffset":3,"req":{"method":"GET"}})",
                "invalid args `spillPath` for command `read_range`: invalid type: null, expected a string"},
        ArgCase{"negative u64", R"({"spillPath":"a","byteOffset":-1,"req":{"method":"GET"}})",
                "invalid args `byteOffset` for command `read_range`: invalid value: integer `-1`, expected u64"},
        ArgCase{"float u64", R"({"spillPath":"a","byteOffset":1.5,"req":{"method":"GET"}})",
                "invalid args `byteOffset` for command `read_range`: invalid type: floating point `1.5`, expected u64"},
        ArgCase{"string u64", R"({"spillPath":"a","byteOffset":"7","req":{"method":"GET"}})",
                "invalid args `byteOffset` for command `read_range`: invalid type: string \"7\", expected u64"},
        ArgCase{"boolean for nullable", R"({"spillPath":"a","byteOffset":1,"version":true,"req":{"method":"GET"}})",
                "invalid args `version` for command `read_range`: invalid type: boolean `true`, expected a string"},
        ArgCase{"array for object", R"({"spillPath":"a","byteOffset":1,"req":[]})",
                "invalid args `req` for command `read_range`: invalid type: sequence, expected a map"},
        ArgCase{"object refinement", R"({"spillPath":"a","byteOffset":1,"req":{}})",
                "invalid args `req` for command `read_range`: missing field `method`"}),
    [](const auto& info) {
      // Test names may only contain letters, digits and underscores, so "nullable missing is null"
      // becomes "nullable_missing_is_null".
      std::string name = info.param.name;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(Bridge, UnknownCommandIsAnError) {
  Bridge bridge;
  CommandResult result = bridge.invokeBlocking("nope", core::Json::object());
  ASSERT_FALSE(result.ok());
  // An unregistered name fails with this fixed text rather than throwing.
  EXPECT_EQ(result.error(), "command nope not found");
}

TEST(Bridge, AThrowingCommandAnswersItsErrorAndOthersKeepWorking) {
  Bridge bridge;
  bridge.add("boom", {}, [](const core::Json&, const CommandContext&) -> CommandResult {
    // The exception's message becomes the call's error text.
    throw std::runtime_error("disk on fire");
  });
  bridge.add("ok", {}, [](const core::Json&, const CommandContext&) -> CommandResult { return core::Json(1); });
  EXPECT_EQ(bridge.invokeBlocking("boom", core::Json::object()).error(), "disk on fire");
  // A command that threw earlier doesn't stop the bridge from serving later calls.
  EXPECT_EQ(bridge.invokeBlocking("ok", core::Json::object()).value(), core::Json(1));
}

// Transfers hold their thread for as long as they run: however many there are, each gets one
// at once, and a command that runs on the caller answers while all of them still wait.
TEST(Bridge, OwnThreadCommandsAreNeverCappedAndCallerCommandsNeverWait) {
  Bridge bridge;
  // running counts the transfers that have started. release holds them all until it is set.
  std::atomic<int> running{0};
  std::atomic<bool> release{false};
  bridge.add(
      "transfer", {},
      [&](const core::Json&, const CommandContext&) -> CommandResult {
        ++running;
        while (!release) QThread::msleep(2);
        return core::Json("done");
      },
      RunOn::OwnThread);
  // A Caller command runs inside invoke itself.
  bridge.add(
      "cancel", {},
      [&](const core::Json&, const CommandContext&) -> CommandResult { return core::Json(running.load()); },
      RunOn::Caller);
  // A command with the default run mode must still complete while every transfer is holding its
  // thread.
  bridge.add("file", {}, [](const core::Json&, const CommandContext&) -> CommandResult { return core::Json("read"); });

  constexpr int kTransfers = 80;  // more than any fixed pool of this bridge has threads
  std::vector<QFuture<CommandResult>> transfers;
  for (int i = 0; i < kTransfers; ++i) transfers.push_back(bridge.invoke("transfer", core::Json::object()));
  // Waits up to 30 seconds for all transfers to start. If the bridge capped them, running would
  // stay below 80 and the check would fail.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (running < kTransfers && std::chrono::steady_clock::now() < deadline) QThread::msleep(5);
  EXPECT_EQ(running.load(), kTransfers);

  QFuture<CommandResult> cancel = bridge.invoke("cancel", core::Json::object());
  // The Caller command finished inside invoke, so it reports 80 while all the transfers are still
  // blocked.
  ASSERT_TRUE(cancel.isFinished());
  EXPECT_EQ(cancel.result().value(), core::Json(kTransfers));
  QFuture<CommandResult> file = bridge.invoke("file", core::Json::object());
  file.waitForFinished();
  EXPECT_EQ(file.result().value(), core::Json("read"));

  // Lets every transfer return so that each future resolves with "done".
  release = true;
  for (QFuture<CommandResult>& transfer : transfers) {
    transfer.waitForFinished();
    EXPECT_EQ(transfer.result().value(), core::Json("done"));
  }
}

// The admission stage runs inside invoke() itself, before the work waits for any thread; a bad
// argument is refused before it.
TEST(Bridge, AdmissionRunsBeforeInvokeReturns) {
  Bridge bridge;
  std::atomic<int> admitted{0};
  std::atomic<bool> release{false};
  // The admission function runs on the invoking thread and returns the work to run later.
  bridge.addAdmitted(
      "execute", {{"id", ArgKind::String}},
      [&](const core::Json& args, const CommandContext&) -> CommandWork {
        ++admitted;
        // Copies the id into the work, which runs after admission has returned.
        return [&release, id = args.at("id").get<std::string>()]() -> CommandResult {
          while (!release) QThread::msleep(2);
          return core::Json(id);
        };
      },
      RunOn::OwnThread);
  // A bad id is refused inside invoke: the future is already finished and admission never runs.
  QFuture<CommandResult> refused = bridge.invoke("execute", core::Json{{"id", 5}});
  ASSERT_TRUE(refused.isFinished());
  EXPECT_EQ(refused.result().error(),
            "invalid args `id` for command `execute`: invalid type: integer `5`, expected a string");
  EXPECT_EQ(admitted.load(), 0);

  QFuture<CommandResult> running = bridge.invoke("execute", core::Json{{"id", "a"}});
  // Admission has already run by the time invoke returns, while the work is still held.
  EXPECT_EQ(admitted.load(), 1);
  EXPECT_FALSE(running.isFinished());
  release = true;
  running.waitForFinished();
  EXPECT_EQ(running.result().value(), core::Json("a"));
  // invokeBlocking waits through both admission and work.
  EXPECT_EQ(bridge.invokeBlocking("execute", core::Json{{"id", "b"}}).value(), core::Json("b"));
}

TEST(Bridge, CommandsRunOffTheCallingThread) {
  Bridge bridge;
  bridge.add("where", {}, [](const core::Json&, const CommandContext&) -> CommandResult {
    // The command returns the address of the thread it runs on.
    return core::Json(reinterpret_cast<std::uintptr_t>(QThread::currentThread()));
  });
  QFuture<CommandResult> future = bridge.invoke("where", core::Json::object());
  future.waitForFinished();
  ASSERT_TRUE(future.result().ok());
  // That address must differ from the test's own thread.
  EXPECT_NE(future.result()->get<std::uintptr_t>(), reinterpret_cast<std::uintptr_t>(QThread::currentThread()));
}

}  // namespace
}  // namespace vexlo::host
