// host::Bridge: command registry, argument validation and off-UI-thread execution.
#include "host/bridge.h"

#include <QtConcurrent/QtConcurrentRun>

namespace vexlo::host {

Bridge::Bridge() {
  // Commands may block for a whole transfer (execute_http waits for the body), so the pool
  // is deliberately wider than the core count: a slow download must not queue a cancel.
  pool_.setMaxThreadCount(64);
  pool_.setExpiryTimeout(30000);
}

void Bridge::add(std::string name, std::vector<ArgRule> args, CommandHandler handler) {
  commands_[std::move(name)] = Command{std::move(args), std::move(handler)};
}

bool Bridge::has(const std::string& name) const { return commands_.count(name) != 0; }

std::vector<std::string> Bridge::commandNames() const {
  std::vector<std::string> names;
  names.reserve(commands_.size());
  for (const auto& entry : commands_) names.push_back(entry.first);
  return names;
}

const Bridge::Command* Bridge::find(const std::string& name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

std::string describeJsonValue(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_integer: return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case Json::value_t::number_unsigned: return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case Json::value_t::number_float: return "floating point `" + value.dump() + "`";
    case Json::value_t::string: return "string " + value.dump();
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "value";
  }
}

std::string invalidTypeReason(const Json& value, const std::string& expected) {
  return "invalid type: " + describeJsonValue(value) + ", expected " + expected;
}

namespace {

std::optional<std::string> kindReason(ArgKind kind, const Json& value) {
  switch (kind) {
    case ArgKind::String:
      if (!value.is_string()) return invalidTypeReason(value, "a string");
      return std::nullopt;
    case ArgKind::NullableString:
      if (!value.is_string() && !value.is_null()) return invalidTypeReason(value, "a string");
      return std::nullopt;
    case ArgKind::UnsignedInteger:
      if (value.is_number_unsigned()) return std::nullopt;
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
    case ArgKind::Any:
      return std::nullopt;
  }
  return std::nullopt;
}

bool missingMeansNull(ArgKind kind) { return kind == ArgKind::NullableString || kind == ArgKind::Any; }

}  // namespace

std::optional<std::string> Bridge::validate(const std::string& name, const Json& args) const {
  const Command* command = find(name);
  if (!command) return "command " + name + " not found";
  const Json empty = Json::object();
  const Json& object = args.is_object() ? args : empty;
  for (const ArgRule& rule : command->args) {
    auto it = object.find(rule.name);
    if (it == object.end()) {
      if (missingMeansNull(rule.kind)) continue;
      return "command " + name + " missing required key " + rule.name;
    }
    std::optional<std::string> reason = kindReason(rule.kind, *it);
    if (!reason && rule.check && !it->is_null()) reason = rule.check(*it);
    if (reason) return "invalid args `" + rule.name + "` for command `" + name + "`: " + *reason;
  }
  return std::nullopt;
}

CommandResult Bridge::invokeBlocking(const std::string& name, const Json& args,
                                     const CommandContext& context) const {
  if (std::optional<std::string> error = validate(name, args)) return fail(*error);
  const Command* command = find(name);
  const Json normalized = args.is_object() ? args : Json::object();
  try {
    return command->handler(normalized, context);
  } catch (const std::exception& e) {
    // A failing command never takes the process or other commands down with it.
    return fail(e.what());
  }
}

QFuture<CommandResult> Bridge::invoke(const std::string& name, Json args, CommandContext context) {
  return QtConcurrent::run(&pool_, [this, name, args = std::move(args), context = std::move(context)] {
    return invokeBlocking(name, args, context);
  });
}

}  // namespace vexlo::host
