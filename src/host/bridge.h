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
  Object,           // any object; `check` may refine it
  Any,              // anything, including null
};

struct ArgRule {
  std::string name;
  ArgKind kind = ArgKind::String;
  // Extra decoding of a present value (for records such as a request payload): answers the
  // reason the value does not decode, or nothing when it does.
  std::function<std::optional<std::string>(const Json&)> check = {};
};

// Who called: commands that act on "the calling window" read its label.
struct CommandContext {
  QString windowLabel = QStringLiteral("main");
};

using CommandResult = Result<Json>;
using CommandHandler = std::function<CommandResult(const Json& args, const CommandContext& context)>;

class Bridge {
 public:
  Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Registers a command; registering a name twice replaces the earlier one.
  void add(std::string name, std::vector<ArgRule> args, CommandHandler handler);
  bool has(const std::string& name) const;
  std::vector<std::string> commandNames() const;

  // Validates and runs the command on the calling thread.
  CommandResult invokeBlocking(const std::string& name, const Json& args,
                               const CommandContext& context = {}) const;
  // Validates and runs the command on the bridge's worker pool; the future answers on any
  // thread (await it with QCoro on the UI thread).
  QFuture<CommandResult> invoke(const std::string& name, Json args, CommandContext context = {});

  // The argument check alone: the bridge's error text, or nothing when the arguments decode.
  std::optional<std::string> validate(const std::string& name, const Json& args) const;

 private:
  struct Command {
    std::vector<ArgRule> args;
    CommandHandler handler;
  };
  const Command* find(const std::string& name) const;

  std::map<std::string, Command> commands_;
  QThreadPool pool_;
};

// Reason texts shared with record decoders (for example "invalid type: null, expected a string").
std::string describeJsonValue(const Json& value);
std::string invalidTypeReason(const Json& value, const std::string& expected);

}  // namespace vexlo::host
