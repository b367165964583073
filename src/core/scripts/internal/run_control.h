// RunControl: where one run's caller, worker and watchdog meet; the first answer settles the run.
#pragma once

#include <QFuture>
#include <QPromise>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "core/records/records.h"
#include "core/scripts/script_runner.h"

namespace vexlo::core::scripts::internal {

inline constexpr std::string_view kWorkerFailed = "Script worker failed";
inline constexpr std::string_view kNoResponse = "No response available in pre-request scripts";

// "Script timed out after 5000ms" for the limit given.
std::string timeoutMessage(std::chrono::milliseconds limit);

class RunControl {
 public:
  using Clock = std::chrono::steady_clock;

  RunControl(std::vector<records::Variable> inputVariables, std::chrono::milliseconds limit);

  QFuture<RunResult> future() { return promise_.future(); }
  Clock::time_point deadline() const { return deadline_; }

  // Hands the caller its answer unless another one got there first; answers whether this one did.
  bool settle(RunResult result);
  // The answer of a run that produced nothing: copies of the input variables, no tests, `error`.
  bool settleUnchanged(std::string error);
  // The time limit has passed: the caller gets the time-out answer and the script must stop.
  void expire();

  // Set once the script must stop (time-out or process exit); the engine's interrupt check reads it.
  bool stopRequested() const { return stop_.load(std::memory_order_acquire); }
  void requestStop() { stop_.store(true, std::memory_order_release); }

 private:
  std::mutex mutex_;
  bool settled_ = false;
  QPromise<RunResult> promise_;
  const std::vector<records::Variable> inputVariables_;
  const std::chrono::milliseconds limit_;
  const Clock::time_point deadline_;
  std::atomic<bool> stop_{false};
};

}  // namespace vexlo::core::scripts::internal
