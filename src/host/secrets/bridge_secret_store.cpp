// BridgeSecretStore: secret_set, secret_get and secret_delete through the command bridge.
#include "host/secrets/bridge_secret_store.h"

#include <QCoroFuture>

#include "host/bridge.h"

namespace vexlo::host::secrets {

namespace {

// A JSON object holding only the key; `set` adds the value to it.
core::Json keyArgs(const std::string& key) {
  core::Json args = core::Json::object();
  args["key"] = key;
  return args;
}

}  // namespace

QCoro::Task<core::Result<void>> BridgeSecretStore::set(std::string key, std::string value) {
  // The arguments are built by a lambda that runs at once, so `invoke` receives a finished object
  // holding both key and value.
  const CommandResult result = co_await bridge_.invoke("secret_set", [&] {
    core::Json args = keyArgs(key);
    args["value"] = value;
    return args;
  }());
  // A bridge failure is passed on as is. Any other answer counts as success and its content is not
  // read.
  if (!result) co_return result.failure();
  co_return core::Result<void>();
}

QCoro::Task<core::Result<std::optional<std::string>>> BridgeSecretStore::get(std::string key) {
  const CommandResult result = co_await bridge_.invoke("secret_get", keyArgs(key));
  if (!result) co_return result.failure();
  // Any answer that is not a string gives an empty optional rather than a failure. This covers the
  // null that `secret_get` answers when there is no entry.
  if (!result->is_string()) co_return std::optional<std::string>();
  co_return std::optional<std::string>(result->get<std::string>());
}

QCoro::Task<core::Result<void>> BridgeSecretStore::remove(std::string key) {
  const CommandResult result = co_await bridge_.invoke("secret_delete", keyArgs(key));
  // Deleting a key that has no entry succeeds, because the credential store does not count a
  // missing entry as a failure.
  if (!result) co_return result.failure();
  co_return core::Result<void>();
}

}  // namespace vexlo::host::secrets
