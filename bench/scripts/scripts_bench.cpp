// Script runs: a trivial script through the whole runner (worker thread, fresh context, answer on
// the caller's event loop), the fresh context alone on the calling thread, and 100 variables set.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <optional>
#include <string>

#include "core/scripts/internal/engine.h"
#include "core/scripts/internal/engine_script_runner.h"
#include "core/scripts/internal/run_control.h"
#include "core/scripts/internal/script_context.h"

using namespace vexlo::core;
using namespace vexlo::core::scripts;

namespace {

constexpr const char* kTrivial = "pm.environment.set('a', '1')";
constexpr const char* kSet100 = "for (let i = 0; i < 100; i++) pm.environment.set('key' + i, 'value ' + i)";

// One run, awaited on this thread's event loop as the application awaits it.
RunResult runOnce(ScriptRunner& runner, const std::string& code) {
  std::optional<RunResult> result;
  QEventLoop loop;
  runner.run(code, {}, std::nullopt).then([&](RunResult r) {
    result = std::move(r);
    loop.quit();
  });
  if (!result) loop.exec();
  return std::move(*result);
}

void runScript(benchmark::State& state, const char* code, std::size_t expectedVariables) {
  internal::EngineScriptRunner runner;
  runOnce(runner, code);  // the engine starts with the first run
  for (auto _ : state) {
    const RunResult result = runOnce(runner, code);
    if (result.error || result.variables.size() != expectedVariables) state.SkipWithError("the script failed");
  }
}

void BM_RunTrivialScript(benchmark::State& state) { runScript(state, kTrivial, 1); }
BENCHMARK(BM_RunTrivialScript)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RunScriptSetting100Variables(benchmark::State& state) { runScript(state, kSet100, 100); }
BENCHMARK(BM_RunScriptSetting100Variables)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The engine's share of a run: a fresh context, compile, call, destroy, here on the calling thread.
void BM_FreshContextTrivialScript(benchmark::State& state) {
  Result<JSRuntime*> parent = internal::parentRuntime();
  if (!parent) {
    state.SkipWithError("no engine");
    return;
  }
  for (auto _ : state) {
    internal::RunControl control({}, std::chrono::minutes(1));
    Result<RunResult> result = internal::runInFreshContext(*parent, control, kTrivial, {}, std::nullopt);
    if (!result || result->error) state.SkipWithError("the script failed");
  }
}
BENCHMARK(BM_FreshContextTrivialScript)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
