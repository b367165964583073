// Sidebar model benchmarks: building and expanding every row of a large tree, and keeping the rows up to date after an
// edit.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "core/app_state/toast_list.h"
#include "core/app_state/workspace_data.h"
#include "core/records/request_factory.h"
#include "core/tree/tree_store.h"

using namespace vexlo::core;
using namespace vexlo::core::records;
using namespace vexlo::core::app_state;

namespace {

constexpr int kCollections = 100;
constexpr int kFoldersPerCollection = 10;  // five top-level folders, each with one sub-folder
constexpr int kRequestsPerCollection = 100;
constexpr int kRows = kCollections * (1 + kFoldersPerCollection + kRequestsPerCollection);

// The lists as a start-up load leaves them, in the order the database answers.
void fillTree(WorkspaceData& data) {
  const std::string now = "2024-01-01T00:00:00.000Z";
  for (int c = 0; c < kCollections; ++c) {
    Collection collection;
    collection.id = "c" + std::to_string(c);
    collection.name = "Collection " + std::to_string(c);
    collection.sortOrder = c;
    collection.favorite = c % 17 == 0;
    data.collections.push_back(collection);
    std::vector<std::string> folderIds;
    for (int f = 0; f < kFoldersPerCollection; ++f) {
      Folder folder;
      folder.id = collection.id + "-f" + std::to_string(f);
      folder.collectionId = collection.id;
      if (f % 2 == 1) folder.parentFolderId = folderIds.back();
      folder.name = "Folder " + std::to_string(f);
      folder.sortOrder = f;
      folderIds.push_back(folder.id);
      data.folders.push_back(std::move(folder));
    }
    for (int r = 0; r < kRequestsPerCollection; ++r) {
      Request request = newRequestRecord();
      request.id = collection.id + "-r" + std::to_string(r);
      request.collectionId = collection.id;
      // Ten at the top level, nine in each folder.
      if (r >= 10) request.folderId = folderIds[static_cast<std::size_t>((r - 10) / 9)];
      request.name = "Request " + std::to_string(r);
      request.method = httpMethods()[static_cast<std::size_t>(r) % httpMethods().size()];
      request.sortOrder = kRequestsPerCollection - r;  // stored out of order: the model sorts
      request.createdAt = request.updatedAt = now;
      data.requests.push_back(std::move(request));
    }
  }
}

struct Window {
  WorkspaceData data;
  ToastList toasts;
  tree::TreeStore tree{data, [] { return nullptr; }, toasts};
  Window() { fillTree(data); }
};

// A window after start-up with every collection collapsed, then "expand all": every row is built.
void BM_SidebarBuildAndExpandAll(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto window = std::make_unique<Window>();
    window->tree.restoreView(std::nullopt, std::vector<std::string>{});
    state.ResumeTiming();
    window->tree.model()->expandAll();
    if (window->tree.model()->rowCount() != kRows) state.SkipWithError("wrong row count");
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
  state.counters["rows"] = kRows;
#ifdef __GLIBC__
  // Heap held by the rows of the expanded sidebar (beyond the lists themselves).
  Window window;
  window.tree.restoreView(std::nullopt, std::vector<std::string>{});
  const std::size_t before = mallinfo2().uordblks;
  window.tree.model()->expandAll();
  state.counters["rowsHeapMB"] = static_cast<double>(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
#endif
}
BENCHMARK(BM_SidebarBuildAndExpandAll)->Unit(benchmark::kMillisecond);

// One rename in the fully expanded tree: the rows are rebuilt and only the changed one is reported.
void BM_SidebarRefreshAfterRename(benchmark::State& state) {
  Window window;
  window.tree.restoreView(std::nullopt, std::nullopt);
  std::int64_t n = 0;
  for (auto _ : state) {
    window.data.folders[500].name = "Renamed " + std::to_string(n++);
    Q_EMIT window.data.treeChanged();
  }
  if (window.tree.model()->rowCount() != kRows) state.SkipWithError("wrong row count");
}
BENCHMARK(BM_SidebarRefreshAfterRename)->Unit(benchmark::kMillisecond);

// Collapsing and expanding one folder in the fully expanded tree.
void BM_SidebarToggleFolder(benchmark::State& state) {
  Window window;
  window.tree.restoreView(std::nullopt, std::nullopt);
  const QString folder = QString::fromStdString(window.data.folders[500].id);
  for (auto _ : state) window.tree.model()->toggleFolderExpanded(folder);
}
BENCHMARK(BM_SidebarToggleFolder)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
