// execute_http through the bridge (JSON text in and out) against a bare libcurl easy transfer with
// a fresh handle, 2,000 small GETs each; and the latency of cancelling an idle exchange.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <QCoreApplication>
#include <QFuture>
#include <QThread>

#include <chrono>
#include <string>

#include "core/json.h"
#include "host/bridge.h"
#include "host/commands.h"
#include "host/host_state.h"
#include "http/bench_server.h"

namespace {

// One shared server, on a kernel-chosen port with its own thread, serves all three benchmarks.
vexlo::bench::BenchServer& server() {
  static vexlo::bench::BenchServer instance;
  return instance;
}

// The curl write callback appends size × count bytes; returning that same count tells curl all the
// data was taken.
size_t collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

void BM_BareCurlEasyFreshHandle(benchmark::State& state) {
  // Global curl setup has to run before any easy handle is created.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  const std::string url = server().url("/small");
  for (auto _ : state) {
    std::string body;
    // A fresh handle on every iteration means there is no connection cache, so each transfer opens
    // its own connection.
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    // NOSIGNAL stops curl from using signals for timeouts, which multi-threaded programs need.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("transfer failed");
    curl_easy_cleanup(easy);
    benchmark::DoNotOptimize(body);
  }
}
BENCHMARK(BM_BareCurlEasyFreshHandle)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_ExecuteHttpThroughBridge(benchmark::State& state) {
  vexlo::host::HostState hostState;
  vexlo::host::Bridge bridge;
  vexlo::host::registerCommands(bridge, hostState);
  // The arguments are serialised once; each iteration parses them again and dumps the result, so
  // the JSON text cost is part of every call.
  const std::string argsText = vexlo::core::Json{
      {"requestId", "bench:1"},
      {"req",
       {{"method", "GET"},
        {"url", server().url("/small")},
        {"headers", vexlo::core::Json::array()},
        {"bodyMode", "none"},
        {"followRedirects", true},
        {"timeoutMs", 30000},
        {"verifyTls", true}}}}.dump();
  for (auto _ : state) {
    const vexlo::core::Json args = vexlo::core::Json::parse(argsText);
    vexlo::host::CommandResult result = bridge.invokeBlocking("execute_http", args);
    if (!result) state.SkipWithError(result.error().c_str());
    std::string out = result ? result->dump() : std::string();
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_ExecuteHttpThroughBridge)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// From the cancel command's call until the execution has answered "REQUEST_CANCELLED".
void BM_CancelIdleExchange(benchmark::State& state) {
  vexlo::host::HostState hostState;
  vexlo::host::Bridge bridge;
  vexlo::host::registerCommands(bridge, hostState);
  const vexlo::core::Json request = {
      {"method", "GET"},    {"url", server().url("/idle")}, {"headers", vexlo::core::Json::array()},
      {"bodyMode", "none"}, {"followRedirects", true},      {"timeoutMs", 60000},
      {"verifyTls", true}};
  for (auto _ : state) {
    // The count is taken before starting, then the loop waits until the server has read this
    // request's head, so the cancel lands on an exchange that is already in flight.
    const int seen = server().requestsSeen();
    QFuture<vexlo::host::CommandResult> running =
        bridge.invoke("execute_http", {{"req", request}, {"requestId", "idle"}});
    while (server().requestsSeen() == seen) QThread::usleep(200);
    QThread::msleep(20);  // let the exchange settle into waiting
    // Timing covers only the cancel call plus the wait for the running execution to finish.
    const auto start = std::chrono::steady_clock::now();
    (void)bridge.invokeBlocking("cancel_http_request", {{"requestId", "idle"}});
    running.waitForFinished();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Success means the execution ended with an error whose text is exactly REQUEST_CANCELLED; an
    // ordinary result counts as a failure.
    if (running.result() || running.result().error() != "REQUEST_CANCELLED") state.SkipWithError("not cancelled");
    state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
  }
}
// With manual time, only the span set by SetIterationTime is reported, and the setup wait before
// it is excluded.
BENCHMARK(BM_CancelIdleExchange)->Iterations(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
