// host::Bridge: the one registry of native commands, with argument checks before any body runs.
#pragma once

#include <QFuture>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/result.h"

namespace vexlo::host {

// The JSON shape an argument must have. The reasons for a mismatch use the wording of the
// user interface's decoder ("invalid type: integer `5`, expected a string").
enum class ArgKind {
  String,           // a JSON string
  NullableString,   // a string or null; a missing key reads as null
  UnsignedInteger,  // a non-negative integer that fits in 64 bits
  Boolean,
  Object,  // any object; `check` may refine it
  Any,     // anything, including null
};

struct ArgRule {
  std::string name;
  ArgKind kind = ArgKind::String;
  // Extra decoding of a present value (for records such as a request payload): answers the
  // reason the value does not decode, or nothing when it does.
  std::function<std::optional<std::string>(const core::Json&)> check = {};
};

// Who called: commands that act on "the calling window" read its label.
struct CommandContext {
  QString windowLabel = QStringLiteral("main");
};

using CommandResult = core::Result<core::Json>;
using CommandHandler = std::function<CommandResult(const core::Json& args, const CommandContext& context)>;
// The part of a command that runs later, where its `RunOn` says.
using CommandWork = std::function<CommandResult()>;
// The part of a command that runs inside `invoke` itself, after the argument check and before
// anything waits for a thread: quick bookkeeping such as making an execution cancellable. It
// answers the work that then runs.
using CommandAdmission = std::function<CommandWork(const core::Json& args, const CommandContext& context)>;

// Where a command's work runs.
enum class RunOn {
  // The bridge's worker pool: short blocking work (files, host state).
  Pool,
  // A thread of its own for as long as it runs (an HTTP transfer): never capped, so any number
  // run at once and none waits behind another, nor anything behind them.
  OwnThread,
  // Inside `invoke` on the calling thread, answering a finished future: only for work that never
  // blocks (a map look-up and a wake-up), so that it never waits behind anything.
  Caller,
};

class Bridge {
 public:
  Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Registers a command; registering a name twice replaces the earlier one.
  void add(std::string name, std::vector<ArgRule> args, CommandHandler handler, RunOn runOn = RunOn::Pool);
  // Registers a command in two stages: `admit` runs inside `invoke`, its work on `runOn`.
  void addAdmitted(std::string name, std::vector<ArgRule> args, CommandAdmission admit, RunOn runOn);
  bool has(const std::string& name) const;

  // Validates and runs the command on the calling thread.
  CommandResult invokeBlocking(const std::string& name, const core::Json& args,
                               const CommandContext& context = {}) const;
  // Validates and admits the command on the calling thread, then runs its work where the
  // command's `RunOn` says; the future answers on any thread (await it with QCoro on the UI
  // thread).
  QFuture<CommandResult> invoke(const std::string& name, core::Json args, CommandContext context = {});

  // The argument check alone: the bridge's error text, or nothing when the arguments decode.
  std::optional<std::string> validate(const std::string& name, const core::Json& args) const;

 private:
  struct Command {
    std::vector<ArgRule> args;
    CommandAdmission admit;
    RunOn runOn = RunOn::Pool;
  };
  const Command* find(const std::string& name) const;
  // The argument check and the admission; a failure of either is the work's answer.
  CommandWork admit(const std::string& name, const core::Json& args, const CommandContext& context, RunOn* runOn) const;

  std::map<std::string, Command> commands_;
  // Declared after the commands: destroying a pool waits for the work still running on it.
  QThreadPool pool_;
  QThreadPool ownThreads_;
};

// Reason texts shared with record decoders (for example "invalid type: null, expected a string").
std::string describeJsonValue(const core::Json& value);
std::string invalidTypeReason(const core::Json& value, const std::string& expected);

}  // namespace vexlo::host
