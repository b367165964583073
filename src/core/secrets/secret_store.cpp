// The in-memory secret map of the keeps-nothing mode.
#include "core/secrets/secret_store.h"

namespace vexlo::core::secrets {

QCoro::Task<Result<void>> MemorySecretStore::set(std::string key, std::string value) {
  {
    std::lock_guard lock(mutex_);
    // The lock covers only the map and is released before the coroutine completes; a repeated key
    // overwrites the earlier value.
    values_[std::move(key)] = std::move(value);
  }
  co_return Result<void>();
}

QCoro::Task<Result<std::optional<std::string>>> MemorySecretStore::get(std::string key) {
  std::optional<std::string> value;
  {
    std::lock_guard lock(mutex_);
    // The value is copied out under the lock; a missing key answers success with no value.
    if (auto it = values_.find(key); it != values_.end()) value = it->second;
  }
  co_return value;
}

QCoro::Task<Result<void>> MemorySecretStore::remove(std::string key) {
  {
    std::lock_guard lock(mutex_);
    // Erasing an absent key does nothing and still succeeds.
    values_.erase(key);
  }
  co_return Result<void>();
}

}  // namespace vexlo::core::secrets
