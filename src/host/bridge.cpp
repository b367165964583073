// host::Bridge: command registry, argument validation and off-UI-thread execution.
#include "host/bridge.h"

#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <limits>

namespace vexlo::host {

Bridge::Bridge() {
  // Pool work is short file and state work; transfers hold threads of their own, so a few
  // threads beyond the cores are enough for a slow save not to hold up a read.
  pool_.setMaxThreadCount(16);
  // Idle pool threads end after 30,000 ms (30 s).
  pool_.setExpiryTimeout(30000);
  // One thread per running transfer, however many there are; idle threads are reused for the
  // next transfers and end after a while.
  ownThreads_.setMaxThreadCount(std::numeric_limits<int>::max());
  ownThreads_.setExpiryTimeout(30000);
}

void Bridge::add(std::string name, std::vector<ArgRule> args, CommandHandler handler, RunOn runOn) {
  // The one-stage handler is wrapped as an admission that does no work at invoke time. It only
  // packs the handler into the work that later runs where runOn says.
  CommandAdmission admit = [handler = std::move(handler)](const core::Json& args,
                                                          const CommandContext& context) -> CommandWork {
    // args and context are captured by copy because the work may run on another thread after
    // invoke has returned and its locals are gone.
    return [handler, args, context] { return handler(args, context); };
  };
  // Assigning through operator[] replaces any command already registered under the same name.
  commands_[std::move(name)] = Command{std::move(args), std::move(admit), runOn};
}

void Bridge::addAdmitted(std::string name, std::vector<ArgRule> args, CommandAdmission admit, RunOn runOn) {
  commands_[std::move(name)] = Command{std::move(args), std::move(admit), runOn};
}

bool Bridge::has(const std::string& name) const { return commands_.count(name) != 0; }

const Bridge::Command* Bridge::find(const std::string& name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

// For example, 5 gives "integer `5`", "a" gives `string "a"` (dump adds the quotes), and arrays
// and objects are named without their contents.
std::string describeJsonValue(const core::Json& value) {
  switch (value.type()) {
    case core::Json::value_t::null: return "null";
    case core::Json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case core::Json::value_t::number_integer: return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case core::Json::value_t::number_unsigned: return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case core::Json::value_t::number_float: return "floating point `" + value.dump() + "`";
    case core::Json::value_t::string: return "string " + value.dump();
    case core::Json::value_t::array: return "sequence";
    case core::Json::value_t::object: return "map";
    default: return "value";
  }
}

std::string invalidTypeReason(const core::Json& value, const std::string& expected) {
  // For example, 5 checked against "a string" gives "invalid type: integer `5`, expected a
  // string".
  return "invalid type: " + describeJsonValue(value) + ", expected " + expected;
}

namespace {

std::optional<std::string> kindReason(ArgKind kind, const core::Json& value) {
  switch (kind) {
    case ArgKind::String:
      if (!value.is_string()) return invalidTypeReason(value, "a string");
      return std::nullopt;
    case ArgKind::NullableString:
      if (!value.is_string() && !value.is_null()) return invalidTypeReason(value, "a string");
      return std::nullopt;
    case ArgKind::UnsignedInteger:
      if (value.is_number_unsigned()) return std::nullopt;
      // A number stored as a signed integer still passes when it is zero or more. A negative one
      // such as -3 gets value wording rather than type wording: "invalid value: integer `-3`,
      // expected u64".
      if (value.is_number_integer()) {
        if (value.get<std::int64_t>() >= 0) return std::nullopt;
        return "invalid value: " + describeJsonValue(value) + ", expected u64";
      }
      return invalidTypeReason(value, "u64");
    case ArgKind::Boolean:
      if (!value.is_boolean()) return invalidTypeReason(value, "a boolean");
      return std::nullopt;
    case ArgKind::Object:
      if (!value.is_object()) return invalidTypeReason(value, "a map");
      return std::nullopt;
    case ArgKind::Any: return std::nullopt;
  }
  // Reached only for an ArgKind value outside the listed cases.
  return std::nullopt;
}

// A missing key passes for these two kinds and is read as null; every other kind requires the key.
bool missingMeansNull(ArgKind kind) { return kind == ArgKind::NullableString || kind == ArgKind::Any; }

}  // namespace

std::optional<std::string> Bridge::validate(const std::string& name, const core::Json& args) const {
  const Command* command = find(name);
  if (!command) return "command " + name + " not found";
  const core::Json empty = core::Json::object();
  // Arguments that are not an object (null, an array) are checked as an empty object. Any required
  // key then reports "missing required key" rather than a type error.
  const core::Json& object = args.is_object() ? args : empty;
  for (const ArgRule& rule : command->args) {
    auto it = object.find(rule.name);
    if (it == object.end()) {
      if (missingMeansNull(rule.kind)) continue;
      return "command " + name + " missing required key " + rule.name;
    }
    std::optional<std::string> reason = kindReason(rule.kind, *it);
    // The extra check runs only after the kind check has passed and never on null. A
    // NullableString's check therefore only ever sees strings.
    if (!reason && rule.check && !it->is_null()) reason = rule.check(*it);
    // Checking stops at the first failing rule in declaration order. For example: "invalid args
    // `version` for command `set_update_menu`: invalid type: integer `5`, expected a string".
    if (reason) return "invalid args `" + rule.name + "` for command `" + name + "`: " + *reason;
  }
  return std::nullopt;
}

namespace {

// A failing command never takes the process or other commands down with it.
CommandResult runGuarded(const CommandWork& work) {
  try {
    return work();
  } catch (const std::exception& e) {
    return core::fail(e.what());
  }
}

CommandWork failure(std::string error) {
  // Validation and admission failures become work, so they reach the caller the same way a
  // command's own failure does.
  return [error = std::move(error)]() -> CommandResult { return core::fail(error); };
}

}  // namespace

CommandWork Bridge::admit(const std::string& name, const core::Json& args, const CommandContext& context,
                          RunOn* runOn) const {
  *runOn = RunOn::Caller;
  if (std::optional<std::string> error = validate(name, args)) return failure(*error);
  const Command* command = find(name);
  // Handlers always receive an object, even when the caller sent null.
  const core::Json normalized = args.is_object() ? args : core::Json::object();
  try {
    // command is non-null here because validate has just found the same name.
    CommandWork work = command->admit(normalized, context);
    *runOn = command->runOn;
    return work;
  } catch (const std::exception& e) {
    return failure(e.what());
  }
}

CommandResult Bridge::invokeBlocking(const std::string& name, const core::Json& args,
                                     const CommandContext& context) const {
  RunOn runOn = RunOn::Caller;
  // runOn is ignored: every command, OwnThread ones included, runs to completion on the calling
  // thread.
  return runGuarded(admit(name, args, context, &runOn));
}

QFuture<CommandResult> Bridge::invoke(const std::string& name, core::Json args, CommandContext context) {
  RunOn runOn = RunOn::Caller;
  CommandWork work = admit(name, args, context, &runOn);
  switch (runOn) {
    case RunOn::Pool: return QtConcurrent::run(&pool_, [work = std::move(work)] { return runGuarded(work); });
    case RunOn::OwnThread:
      return QtConcurrent::run(&ownThreads_, [work = std::move(work)] { return runGuarded(work); });
    case RunOn::Caller: break;
  }
  // For Caller, the work runs now and the returned future is already finished.
  QPromise<CommandResult> promise;
  QFuture<CommandResult> future = promise.future();
  promise.start();
  promise.addResult(runGuarded(work));
  promise.finish();
  return future;
}

}  // namespace vexlo::host
