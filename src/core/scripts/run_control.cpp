// RunControl: the first of the worker's answer, the time-out and a failure settles the run.
#include "core/scripts/internal/run_control.h"

#include <utility>

namespace vexlo::core::scripts::internal {

// A limit of 1500 ms gives "Script timed out after 1500ms".
std::string timeoutMessage(std::chrono::milliseconds limit) {
  return "Script timed out after " + std::to_string(limit.count()) + "ms";
}

RunControl::RunControl(std::vector<records::Variable> inputVariables, std::chrono::milliseconds limit)
    : inputVariables_(std::move(inputVariables)), limit_(limit), deadline_(Clock::now() + limit) {
  promise_.start();
}

bool RunControl::settle(RunResult result) {
  // The mutex and the flag let exactly one of the worker, the time-out and a failure deliver a
  // result; every later call answers false and its result is dropped.
  const std::lock_guard lock(mutex_);
  if (settled_) return false;
  settled_ = true;
  promise_.addResult(std::move(result));
  promise_.finish();
  return true;
}

bool RunControl::settleUnchanged(std::string error) { return settle(RunResult{inputVariables_, {}, std::move(error)}); }

void RunControl::expire() {
  // The stop is requested before settling, so the interrupt callback ends the script; if the
  // worker settled first, the time-out message is dropped.
  requestStop();
  settleUnchanged(timeoutMessage(limit_));
}

}  // namespace vexlo::core::scripts::internal
