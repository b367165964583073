// What `vexlo-cli import …` prints of a stored import: the records and the notifications shown.
#pragma once

#include <QString>

#include <vector>

#include "core/app_state/app_state.h"
#include "core/json.h"

namespace vexlo::cli {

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
