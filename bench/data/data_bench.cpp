// Data-layer benchmarks: loading a large database, saving a request with queuing, substituting in a 1 MB body.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "core/db/repository.h"
#include "core/records/ids.h"
#include "core/records/request_factory.h"
#include "core/variables/substitute.h"
#include "data/large_database.h"

using namespace vexlo::core;
using namespace vexlo::core::records;

namespace {

// The large data set in a temporary file, made once per run.
class LargeDatabase {
 public:
  // The directory member is declared before the path, so it already exists when the body runs;
  // seeding writes the full data set once per object, and the only object is the static in
  // largeDatabase().
  LargeDatabase() {
    path_ = dir_.filePath(QStringLiteral("zantro.db")).toStdString();
    vexlo::bench::seedLargeDatabase(path_);
  }
  const std::string& path() const { return path_; }

 private:
  // QTemporaryDir deletes the directory, and the database file inside it, when destroyed; for the
  // static instance that happens at program exit.
  QTemporaryDir dir_;
  std::string path_;
};

// Function-local static: the first benchmark to call this pays for seeding, and it does so before
// its timed loop starts.
LargeDatabase& largeDatabase() {
  static LargeDatabase db;
  return db;
}

void BM_LoadSnapshot(benchmark::State& state) {
  // Calling getDb() once before the loop keeps the cost of opening the file out of the timings.
  auto repo = db::Repository::forFile(largeDatabase().path());
  (void)repo->getDb();
  for (auto _ : state) {
    auto snapshot = repo->loadSnapshot();
    // seedLargeDatabase writes 100 collections of 100 requests each, so any count other than
    // 10,000 means the load was incomplete; the iteration is then marked as failed rather than
    // timed as a success.
    if (!snapshot || snapshot->requests.size() != 10000) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(snapshot);
  }
}
// MinTime(2.0) keeps the benchmark repeating for at least two seconds, so a load measured in
// milliseconds gets enough samples.
BENCHMARK(BM_LoadSnapshot)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_UpsertRequestQueued(benchmark::State& state) {
  QTemporaryDir dir;
  auto repo = db::Repository::forFile(dir.filePath(QStringLiteral("zantro.db")).toStdString());
  // Push is switched on and a user id is supplied so that each save takes the queuing path being
  // measured; the listener counts its calls, and that count is reported as the queued counter.
  repo->setSyncPushEnabled([] { return true; });
  repo->setUserSyncUserId([] { return std::optional<std::string>("user-1"); });
  int listened = 0;
  repo->setSyncQueueListener([&] { ++listened; });
  Request req = newRequestRecord();
  req.collectionId = newId();
  req.workspaceId = newId();
  req.url = "{{baseUrl}}/v1/items?page=1";
  req.body.mode = "raw";
  req.body.raw = R"({"name":"item"})";
  std::int64_t n = 0;
  for (auto _ : state) {
    // Ids cycle through 1,000 values: iteration 1,500 saves "req-500" again.
    req.id = "req-" + std::to_string(n % 1000);  // replaces earlier queue entries, as repeated saves do
    // The timestamp moves forward 1 ms per iteration from a fixed epoch, so every save carries a
    // different updatedAt.
    req.updatedAt = isoFromEpochMs(1700000000000 + n++);
    if (!repo->upsertRequest(req)) state.SkipWithError("upsert failed");
  }
  state.counters["queued"] = listened;
}
BENCHMARK(BM_UpsertRequestQueued)->Unit(benchmark::kMicrosecond);

// The environment defines var0 to var49, but placeholders name var0 to var59, so var50 to var59
// find no variable in the scope.
void BM_SubstituteLargeBody(benchmark::State& state) {
  variables::ResolveScope scope;
  for (int i = 0; i < 50; ++i)
    scope.environment.push_back(
        Variable{newId(), "var" + std::to_string(i), "value-" + std::to_string(i), false, true});
  scope.global.push_back(Variable{newId(), "shared", "global value", false, true});
  std::string body;
  body.reserve(1 << 20);
  int placeholders = 0;
  // Building stops once the body is within 64 bytes of 1 MiB; the last 48-byte filler piece can
  // push it slightly past that mark.
  while (body.size() < (1u << 20) - 64) {
    // A placeholder is added only when the size modulo 1,000 is below 40, and at most 1,000 are
    // added; the single braces in the filler are plain text.
    if (placeholders < 1000 && body.size() % 1000 < 40) {
      body += "{{ var" + std::to_string(placeholders % 60) + " }}";  // some names are unresolved
      ++placeholders;
    } else {
      body += "lorem ipsum dolor sit amet, {not a placeholder} ";
    }
  }
  // The index is built once, outside the loop, so only substitution itself is timed.
  const variables::ScopeIndex index(scope);
  for (auto _ : state) {
    auto result = variables::substitute(body, index);
    benchmark::DoNotOptimize(result);
  }
  state.counters["placeholders"] = placeholders;
  // Bytes processed is iterations times body size, so the report also shows throughput.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(BM_SubstituteLargeBody)->Unit(benchmark::kMillisecond);

}  // namespace

// The QCoreApplication exists for the whole run, before any benchmark creates Qt objects such as
// QTemporaryDir.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
