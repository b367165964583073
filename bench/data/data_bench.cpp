// Data-layer benchmarks: loading a large database, saving a request with queuing, substituting in a 1 MB body.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "core/db/repository.h"
#include "core/records/ids.h"
#include "core/records/request_factory.h"
#include "core/variables/substitute.h"

using namespace vexlo::core;

namespace {

// A database file with 100 collections, 1,000 folders, 10,000 requests and 500 history entries,
// shaped like real ones: a few headers and query rows, a JSON body, one collection variable.
class LargeDatabase {
 public:
  LargeDatabase() {
    path_ = dir_.filePath(QStringLiteral("zantro.db")).toStdString();
    auto repo = db::Repository::forFile(path_);
    auto& database = **repo->getDb();
    (void)database.withTransaction([&]() -> vexlo::Result<void> {
      for (int c = 0; c < 100; ++c) {
        Collection col;
        col.id = newId();
        col.name = "Collection " + std::to_string(c);
        col.variables = {Variable{newId(), "baseUrl", "https://api.example.test", false, true}};
        col.createdAt = col.updatedAt = nowIso();
        (void)repo->upsertCollection(col);
        std::vector<std::string> folderIds;
        for (int f = 0; f < 10; ++f) {
          Folder folder;
          folder.id = newId();
          folder.collectionId = col.id;
          folder.name = "Folder " + std::to_string(f);
          folder.sortOrder = f;
          folder.createdAt = folder.updatedAt = col.createdAt;
          (void)repo->upsertFolder(folder);
          folderIds.push_back(folder.id);
        }
        for (int r = 0; r < 100; ++r) {
          Request req = newRequestRecord();
          req.collectionId = col.id;
          req.folderId = folderIds[static_cast<std::size_t>(r % 10)];
          req.name = "Request " + std::to_string(r);
          req.method = "POST";
          req.url = "{{baseUrl}}/v1/items/" + std::to_string(r) + "?page=1&limit=50";
          req.headers = {KeyValueRow{newId(), "Content-Type", "application/json", true},
                         KeyValueRow{newId(), "Authorization", "Bearer {{token}}", true}};
          req.queryParams = {KeyValueRow{newId(), "page", "1", true}, KeyValueRow{newId(), "limit", "50", true}};
          req.body.mode = "raw";
          req.body.raw = R"({"name":"item","tags":["a","b"],"count":3})";
          (void)repo->upsertRequest(req);
        }
      }
      for (int h = 0; h < 500; ++h) {
        HistoryEntry entry;
        entry.id = newId();
        entry.method = "GET";
        entry.url = "https://api.example.test/v1/items/" + std::to_string(h);
        entry.request = newRequestRecord();
        entry.response.status = 200;
        entry.response.body = std::string(2000, 'x');
        entry.response.bodyBytes = 2000;
        entry.response.timestamp = nowIso();
        entry.createdAt = isoFromEpochMs(1700000000000 + h);
        (void)repo->insertHistory(entry);
      }
      return {};
    });
  }
  const std::string& path() const { return path_; }

 private:
  QTemporaryDir dir_;
  std::string path_;
};

LargeDatabase& largeDatabase() {
  static LargeDatabase db;
  return db;
}

void BM_LoadSnapshot(benchmark::State& state) {
  auto repo = db::Repository::forFile(largeDatabase().path());
  (void)repo->getDb();
  for (auto _ : state) {
    auto snapshot = repo->loadSnapshot();
    if (!snapshot || snapshot->requests.size() != 10000) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(snapshot);
  }
}
BENCHMARK(BM_LoadSnapshot)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_UpsertRequestQueued(benchmark::State& state) {
  QTemporaryDir dir;
  auto repo = db::Repository::forFile(dir.filePath(QStringLiteral("zantro.db")).toStdString());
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
    req.id = "req-" + std::to_string(n % 1000);  // replaces earlier queue entries, as repeated saves do
    req.updatedAt = isoFromEpochMs(1700000000000 + n++);
    if (!repo->upsertRequest(req)) state.SkipWithError("upsert failed");
  }
  state.counters["queued"] = listened;
}
BENCHMARK(BM_UpsertRequestQueued)->Unit(benchmark::kMicrosecond);

void BM_SubstituteLargeBody(benchmark::State& state) {
  variables::ResolveScope scope;
  for (int i = 0; i < 50; ++i) scope.environment.push_back(Variable{newId(), "var" + std::to_string(i), "value-" + std::to_string(i), false, true});
  scope.global.push_back(Variable{newId(), "shared", "global value", false, true});
  std::string body;
  body.reserve(1 << 20);
  int placeholders = 0;
  while (body.size() < (1u << 20) - 64) {
    if (placeholders < 1000 && body.size() % 1000 < 40) {
      body += "{{ var" + std::to_string(placeholders % 60) + " }}";  // some names are unresolved
      ++placeholders;
    } else {
      body += "lorem ipsum dolor sit amet, {not a placeholder} ";
    }
  }
  const variables::ScopeIndex index(scope);
  for (auto _ : state) {
    auto result = variables::substitute(body, index);
    benchmark::DoNotOptimize(result);
  }
  state.counters["placeholders"] = placeholders;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(BM_SubstituteLargeBody)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
