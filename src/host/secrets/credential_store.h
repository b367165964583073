// CredentialStore: text values in the operating system's credential store, under the application's service.
#pragma once

#include <optional>
#include <string>

#include "core/result.h"

namespace vexlo::host::secrets {

// Every entry: service "com.zantro.vexlo", account = the key exactly as given (letter case
// matters, nothing added), secret = the value as UTF-8 text.
//
// The calls block their caller until the store answers, from any thread. The platform jobs all
// run on one thread with an event loop for the whole process: the keychain library queues its
// jobs in one process-wide executor that stays bound to the thread that first used it, and its
// Secret Service backend answers through that thread's event loop. Failures answer the texts
// users see, with the platform's message as detail. Nothing is kept in memory.
class CredentialStore {
 public:
  CredentialStore() = default;
  CredentialStore(const CredentialStore&) = delete;
  CredentialStore& operator=(const CredentialStore&) = delete;

  core::Result<void> set(const std::string& key, const std::string& value);
  // Nothing when there is no entry.
  core::Result<std::optional<std::string>> get(const std::string& key);
  // A missing entry is no failure.
  core::Result<void> remove(const std::string& key);
};

}  // namespace vexlo::host::secrets
