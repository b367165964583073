// The secret commands: one text value per key in the credential store; null answers, or one error text.
#include "host/secrets/secret_commands.h"

#include "core/text/utf8.h"
#include "host/bridge.h"
#include "host/secrets/credential_store.h"

namespace vexlo::host::secrets {

namespace {

// The platform's messages follow the user's locale; an answer must stay valid JSON text.
CommandResult failure(const std::string& error) { return core::fail(core::text::toValidUtf8(error)); }

CommandResult nullOrError(const core::Result<void>& result) {
  if (!result) return failure(result.error());
  return core::Json(nullptr);
}

std::string text(const core::Json& args, const char* name) { return args.at(name).get<std::string>(); }

}  // namespace

void registerSecretCommands(Bridge& bridge, CredentialStore& store) {
  // Each call may wait for the user to unlock the store: a thread of its own, so that nothing
  // else waits behind it.
  bridge.add(
      "secret_set", {{"key", ArgKind::String}, {"value", ArgKind::String}},
      [&store](const core::Json& args, const CommandContext&) -> CommandResult {
        return nullOrError(store.set(text(args, "key"), text(args, "value")));
      },
      RunOn::OwnThread);
  bridge.add(
      "secret_get", {{"key", ArgKind::String}},
      [&store](const core::Json& args, const CommandContext&) -> CommandResult {
        core::Result<std::optional<std::string>> value = store.get(text(args, "key"));
        if (!value) return failure(value.error());
        return *value ? core::Json(**value) : core::Json(nullptr);
      },
      RunOn::OwnThread);
  bridge.add(
      "secret_delete", {{"key", ArgKind::String}},
      [&store](const core::Json& args, const CommandContext&) -> CommandResult {
        return nullOrError(store.remove(text(args, "key")));
      },
      RunOn::OwnThread);
}

}  // namespace vexlo::host::secrets
