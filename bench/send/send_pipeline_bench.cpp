// A send through the whole pipeline (assembly, send state, history entry, no scripts) against the same
// execute_http exchange awaited on its own, 1,000 small GETs each on loopback, in one run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>
#include <optional>

#include "core/app_state/app_state.h"
#include "core/local_storage.h"
#include "core/records/request_factory.h"
#include "host/bridge.h"
#include "host/commands.h"
#include "host/host_state.h"
#include "host/http/bridge_http_exchange.h"
#include "http/bench_server.h"

namespace {

using vexlo::core::Json;

vexlo::bench::BenchServer& server() {
  static vexlo::bench::BenchServer instance;
  return instance;
}

// Runs the event loop until the task has finished.
template <typename T>
T await(QCoro::Task<T> task) {
  std::optional<T> result;
  task.then([&result](T value) { result.emplace(std::move(value)); });
  while (!result) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
  return std::move(*result);
}

struct Host {
  vexlo::host::HostState state;
  vexlo::host::Bridge bridge;
  Host() { vexlo::host::registerCommands(bridge, state); }
};

void BM_ExchangeAlone(benchmark::State& state) {
  Host host;
  vexlo::host::http::BridgeHttpExchange exchange(host.bridge);
  vexlo::core::records::HttpRequestPayload payload;
  payload.method = "GET";
  payload.url = server().url("/small");
  payload.bodyMode = "none";
  payload.followRedirects = true;
  payload.timeoutMs = 30000;
  payload.verifyTls = true;
  int n = 0;
  for (auto _ : state) {
    auto result = await(exchange.execute(payload, "bench:" + std::to_string(++n)));
    if (!result) state.SkipWithError(result.error().c_str());
  }
}
BENCHMARK(BM_ExchangeAlone)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_SendThroughPipeline(benchmark::State& state) {
  Host host;
  QTemporaryDir dir;
  vexlo::core::LocalStorage storage(dir.filePath("ls.json"));
  vexlo::core::app_state::AppState::Options options;
  options.ephemeral = true;
  options.httpExchange = std::make_shared<vexlo::host::http::BridgeHttpExchange>(host.bridge);
  vexlo::core::app_state::AppState app(storage, options);
  app.hydrate();
  while (!app.frame()->hydrated()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  app.tabs()->openDraft(vexlo::core::records::newRequestRecord(Json{{"url", server().url("/small")}}));
  for (auto _ : state) {
    const auto outcome = await(app.send()->sendActiveAndWait());
    if (outcome.kind != vexlo::core::send::SendOutcome::Kind::Completed) state.SkipWithError("send failed");
    // The history entry is written on the next loop turn: part of the cost of a send.
    while (app.send()->hasBackgroundWork()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}
BENCHMARK(BM_SendThroughPipeline)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
