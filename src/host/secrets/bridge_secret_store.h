// BridgeSecretStore: the user interface's secret store, calling the host's secret commands.
#pragma once

#include "core/secrets/secret_store.h"

namespace vexlo::host {
class Bridge;
}

namespace vexlo::host::secrets {

// Awaited on the UI thread; the commands run where the bridge runs them. The bridge must outlive
// every window that uses this store.
class BridgeSecretStore final : public core::secrets::SecretStore {
 public:
  explicit BridgeSecretStore(Bridge& bridge) : bridge_(bridge) {}
  QCoro::Task<core::Result<void>> set(std::string key, std::string value) override;
  QCoro::Task<core::Result<std::optional<std::string>>> get(std::string key) override;
  QCoro::Task<core::Result<void>> remove(std::string key) override;

 private:
  Bridge& bridge_;
};

}  // namespace vexlo::host::secrets
