// Import store benchmark: a generated Postman collection of 5,000 requests in 100 folders imported into a
// window's state over a database file, with the longest stall of the UI thread while it runs.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "core/app_state/app_state.h"
#include "core/db/repository.h"
#include "core/json.h"
#include "core/local_storage.h"
#include "core/secrets/secret_store.h"
#include "host/bridge.h"
#include "host/import/import_converters.h"

namespace {

using vexlo::core::Json;

// 100 folders × 50 requests gives the 5,000 requests that the final check expects.
constexpr int kFolders = 100;
constexpr int kRequestsPerFolder = 50;

// Every generated request has two headers, a raw body and a test script, and the single collection
// variable is baseUrl.
std::string generatedCollection() {
  Json folders = Json::array();
  for (int f = 0; f < kFolders; ++f) {
    Json items = Json::array();
    for (int r = 0; r < kRequestsPerFolder; ++r) {
      const std::string id = std::to_string(f * kRequestsPerFolder + r);
      items.push_back(
          {{"name", "Request " + id},
           {"request",
            {{"method", "POST"},
             {"url", "{{baseUrl}}/v1/items/" + id + "?page=1&limit=20"},
             {"header", Json::array({{{"key", "Accept"}, {"value", "application/json"}},
                                     {{"key", "Authorization"}, {"value", "Bearer {{token}}"}}})},
             {"body", {{"mode", "raw"}, {"raw", "{\"name\": \"item " + id + "\", \"tags\": [\"a\", \"b\"]}"}}}}},
           {"event", Json::array({{{"listen", "test"}, {"script", {{"exec", Json::array({"pm.test('ok');"})}}}}})}});
    }
    folders.push_back({{"name", "Folder " + std::to_string(f)}, {"item", std::move(items)}});
  }
  return Json{{"info", {{"name", "Generated"}}},
              {"variable", Json::array({{{"key", "baseUrl"}, {"value", "https://api.h.test"}}})},
              {"item", std::move(folders)}}
      .dump();
}

// The whole import as the Postman tab runs it (parse, convert, store, show), timed on the UI
// thread's clock; `stallMs` is the longest gap between ticks of a 5 ms timer meanwhile.
void BM_StorePostman5000(benchmark::State& state) {
  // The text is generated once, outside the loop, and reused by every iteration.
  const std::string text = generatedCollection();
  vexlo::host::Bridge bridge;
  double longestStall = 0;
  double wall = 0;
  for (auto _ : state) {
    // Setup is untimed and repeats on every iteration: a fresh directory, storage, state and
    // database file, so each import starts empty.
    state.PauseTiming();
    QTemporaryDir dir;
    vexlo::core::LocalStorage storage(dir.filePath(QStringLiteral("ls.json")));
    vexlo::core::app_state::AppState::Options options;
    // An in-memory secret store stands in for the app's real one during the run.
    options.secretStore = std::make_shared<vexlo::core::secrets::MemorySecretStore>();
    options.importConverters = vexlo::host::import::importConverters(bridge);
    vexlo::core::app_state::AppState app(storage, options);
    app.setRepository(vexlo::core::db::Repository::forFile(dir.filePath(QStringLiteral("zantro.db")).toStdString()));
    // hydrate() finishes through the event loop, which is why the loop below waits for hydrated().
    app.hydrate();
    while (!app.frame()->hydrated()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    state.ResumeTiming();

    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    qint64 stall = 0;
    QTimer ticker;
    ticker.setInterval(5);
    // Records the longest gap between ticks: ticks at 10 ms and then 85 ms give a 75 ms stall.
    // With a 5 ms interval, a gap near 5 ms means the thread was free.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      const qint64 now = clock.elapsed();
      stall = std::max(stall, now - lastTick);
      lastTick = now;
    });
    ticker.start();
    std::optional<bool> stored;
    // The continuation sets stored when the import finishes; the wait loop below keeps processing
    // events until that happens.
    app.imports()->importPostmanText(text).then(
        [&stored](const vexlo::core::imports::ImportOutcome& outcome) { stored = outcome.stored; });
    while (!stored) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // The span from the last tick to the end also counts, so a stall at the very end is not
    // missed.
    stall = std::max(stall, clock.elapsed() - lastTick);
    // Both wall and stall keep the maximum across iterations, not the mean.
    wall = std::max(wall, static_cast<double>(clock.elapsed()));
    longestStall = std::max(longestStall, static_cast<double>(stall));
    // The iteration fails unless the import reports it stored its data and the state holds exactly
    // 5,000 requests.
    if (!*stored || app.requests().size() != static_cast<std::size_t>(kFolders * kRequestsPerFolder))
      state.SkipWithError("not stored");
  }
  state.counters["stallMs"] = longestStall;
  state.counters["wallMs"] = wall;
  state.counters["inputMB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
}
// Three iterations, because each one builds a full state and imports 5,000 requests.
BENCHMARK(BM_StorePostman5000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
