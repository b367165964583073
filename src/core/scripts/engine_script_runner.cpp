// EngineScriptRunner: hands each run to a worker thread of its own and awaits its one answer.
#include "core/scripts/internal/engine_script_runner.h"

#include <QCoroFuture>

#include <exception>
#include <utility>

#include "core/scripts/internal/engine.h"
#include "core/scripts/internal/run_control.h"
#include "core/scripts/internal/script_context.h"
#include "core/text/white_space.h"

namespace vexlo::core::scripts {

namespace internal {

namespace {

// The engine's recursion limit (1 MiB) sits well inside this.
constexpr std::size_t kWorkerStackBytes = 8 * 1024 * 1024;

// The worker: copies of the request in, one answer out, then it ends.
void work(RunControl& control, const std::string& code, std::vector<records::Variable> variables,
          const std::optional<records::ResponseRecord>& response) {
  try {
    Result<JSRuntime*> parent = parentRuntime();
    if (!parent) {
      control.settleUnchanged(parent.error());
      return;
    }
    Result<RunResult> result = runInFreshContext(*parent, control, code, std::move(variables), response);
    if (result)
      control.settle(std::move(result).value());
    else
      control.settleUnchanged(result.error());
  } catch (const std::exception&) {
    control.settleUnchanged(std::string(kWorkerFailed));
  }
}

}  // namespace

QCoro::Task<RunResult> EngineScriptRunner::run(std::string code, std::vector<records::Variable> variables,
                                               std::optional<records::ResponseRecord> response) {
  const std::string_view script = text::trimJsWhiteSpace(code);
  if (script.empty()) co_return RunResult{std::move(variables), {}, std::nullopt};

  // The clock starts here, so the worker's start-up counts against the limit.
  auto control = std::make_shared<RunControl>(variables, timeLimit_);
  QFuture<RunResult> answer = control->future();
  watchRun(control);
  const bool started =
      startThread(kWorkerStackBytes, [control, script = std::string(script), variables = std::move(variables),
                                      response = std::move(response)]() mutable {
        work(*control, script, std::move(variables), response);
        unwatchRun(*control);
      });
  if (!started) {
    control->settleUnchanged(std::string(kWorkerFailed));
    unwatchRun(*control);
  }
  co_return co_await answer;
}

}  // namespace internal

std::shared_ptr<ScriptRunner> engineScriptRunner() {
  // The engine itself starts with the first script that is not empty.
  static const std::shared_ptr<ScriptRunner> runner = std::make_shared<internal::EngineScriptRunner>();
  return runner;
}

}  // namespace vexlo::core::scripts
