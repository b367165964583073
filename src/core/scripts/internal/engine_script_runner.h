// EngineScriptRunner: ScriptRunner on the embedded engine, one worker thread and fresh context per run.
#pragma once

#include <chrono>

#include "core/scripts/script_runner.h"

namespace vexlo::core::scripts::internal {

// How long a script may run, its worker's start-up included.
inline constexpr std::chrono::milliseconds kScriptTimeLimit{5000};

class EngineScriptRunner final : public ScriptRunner {
 public:
  // Tests shorten the limit; the time-out text names the limit in force.
  explicit EngineScriptRunner(std::chrono::milliseconds timeLimit = kScriptTimeLimit) : timeLimit_(timeLimit) {}

  QCoro::Task<RunResult> run(std::string code, std::vector<records::Variable> variables,
                             std::optional<records::ResponseRecord> response) override;

 private:
  std::chrono::milliseconds timeLimit_;
};

}  // namespace vexlo::core::scripts::internal
