// SecretStore: where the user interface keeps text values that never go to the database or the cloud.
#pragma once

#include <QCoroTask>

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "core/result.h"

namespace vexlo::core::secrets {

// One text value per key. The desktop application reaches the operating system's credential store
// through the host's secret commands; the keeps-nothing mode and tests use the memory map below.
// Failures are the store's own texts, for the caller to show or not.
class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // Creates or replaces the entry.
  virtual QCoro::Task<Result<void>> set(std::string key, std::string value) = 0;
  // The stored value, or nothing when there is no entry.
  virtual QCoro::Task<Result<std::optional<std::string>>> get(std::string key) = 0;
  // Removes the entry; a missing entry is no failure.
  virtual QCoro::Task<Result<void>> remove(std::string key) = 0;
};

// The in-memory map: lost when the process ends. Shared by the windows of one process.
class MemorySecretStore final : public SecretStore {
 public:
  QCoro::Task<Result<void>> set(std::string key, std::string value) override;
  QCoro::Task<Result<std::optional<std::string>>> get(std::string key) override;
  QCoro::Task<Result<void>> remove(std::string key) override;

 private:
  std::mutex mutex_;
  std::map<std::string, std::string> values_;
};

}  // namespace vexlo::core::secrets
