// The import store headless: a window's state over the user's database and keyring, for storing imports.
#pragma once

#include <QCoroTask>

#include <functional>
#include <string>

#include "core/app_state/app_state.h"
#include "core/json.h"

namespace vexlo::cli {

// Hydrates a window's state over the user's database (secret values to the credential store,
// documents downloaded through the engine), runs `action` and answers its exit status. When the
// database cannot be loaded, `failed` prints the format's failure and answers the status.
int runWithImportStore(const std::function<QCoro::Task<int>(core::app_state::AppState&)>& action,
                       const std::function<int(const std::string&)>& failed);

// The notifications shown since `before` notifications were shown, as [{kind, message}] in order.
class NotificationLog {
 public:
  explicit NotificationLog(core::app_state::AppState& state);
  core::Json shownSince() const;

 private:
  core::app_state::AppState& state_;
  std::vector<QString> before_;
};

// The stored records of an import, secret values printed blank: {"collection", "folders",
// "requests", "environment"} (collection null and the lists empty when there is none).
core::Json storedRecordsJson(const core::app_state::AppState& state, const core::imports::ImportOutcome& outcome);

}  // namespace vexlo::cli
