// Loading a window's local data on a worker, and the main window's load begun before the application object.
#include "core/app_state/local_data_load.h"

#include <QPromise>
#include <QThreadPool>

#include <mutex>
#include <thread>

#include "core/app_paths.h"
#include "core/db/repository.h"
#include "core/local_storage.h"
#include "core/startup_trace.h"
#include "core/tree/tree_rules.h"

namespace vexlo::core::app_state {
namespace {

// Keeps at most one environment active: the one updated last (ISO texts compare in time order).
// Answers the id that stays active, or nothing when none is.
std::optional<std::string> keepOneActiveEnvironment(std::vector<records::Environment>& environments) {
  const records::Environment* winner = nullptr;
  int active = 0;
  for (const records::Environment& environment : environments) {
    if (!environment.isActive) continue;
    ++active;
    if (!winner || environment.updatedAt > winner->updatedAt) winner = &environment;
  }
  if (!winner) return std::nullopt;
  const std::string id = winner->id;
  if (active > 1) {
    for (records::Environment& environment : environments) environment.isActive = environment.id == id;
  }
  return id;
}

std::shared_ptr<LoadedData> loadLocalData(db::Repository& repository, const std::optional<std::string>& storedSession) {
  auto loaded = std::make_shared<LoadedData>();
  startupMark("loading local data (worker)");
  Result<db::Snapshot> snapshot = repository.loadAtStartup();
  if (!snapshot) {
    loaded->error = snapshot.error();
    return loaded;
  }
  loaded->snapshot = std::move(*snapshot);
  // Checked against the requests of every workspace, not only the shown ones.
  loaded->session = tabs::restoreSession(storedSession, loaded->snapshot.requests);
  // Moved, not copied: a copy of 10,000 requests doubled the memory and time of the load.
  loaded->content = db::takeLocalOnlyContent(loaded->snapshot);
  const db::SnapshotContent& content = loaded->content;
  std::vector<std::string> expanded = tree::restoredExpansion(
      content.collections, loaded->session ? std::optional(loaded->session->expandedCollectionIds) : std::nullopt);
  std::vector<tree::SidebarRow> rows =
      tree::buildSidebarRows(content.collections, content.folders, content.requests, expanded, {});
  loaded->sidebarRows = tree::PrebuiltSidebarRows{std::move(expanded), std::move(rows)};

  std::vector<records::Environment>& environments = loaded->snapshot.environments;
  int activeCount = 0;
  for (const records::Environment& environment : environments) activeCount += environment.isActive ? 1 : 0;
  if (activeCount > 1) {
    const std::optional<std::string> keep = keepOneActiveEnvironment(environments);
    Result<void> stored = repository.environments().setActive(std::string(), keep);
    if (!stored) loaded->error = stored.error();
  }
  startupMark("local data loaded (worker)");
  return loaded;
}

// The load as a job for a thread: the tab session is read by the caller.
struct LoadJob {
  std::shared_ptr<db::Repository> repository;
  std::shared_ptr<QPromise<std::shared_ptr<LoadedData>>> promise;
  std::optional<std::string> storedSession;

  void operator()() const {
    promise->addResult(loadLocalData(*repository, storedSession));
    promise->finish();
  }
};

LoadJob makeJob(std::shared_ptr<db::Repository> repository, LocalStorage& storage) {
  LoadJob job{std::move(repository), std::make_shared<QPromise<std::shared_ptr<LoadedData>>>(), std::nullopt};
  if (const std::optional<QString> text = storage.getItem(QString::fromLatin1(tabs::kSessionKey)))
    job.storedSession = text->toStdString();
  job.promise->start();
  return job;
}

// The early load runs on a thread of its own: before the application object exists, Qt's global
// pool is not there (it answers nothing once the single-instance probe's object has ended).
// Joined when the process exits, which in practice finds it long finished.
struct EarlySlot {
  std::mutex mutex;
  std::optional<EarlyLoad> load;
  std::thread thread;
  ~EarlySlot() {
    if (thread.joinable()) thread.join();
  }
};

EarlySlot& earlySlot() {
  static EarlySlot slot;
  return slot;
}

}  // namespace

LoadedDataFuture startLocalDataLoad(std::shared_ptr<db::Repository> repository, LocalStorage& storage) {
  LoadJob job = makeJob(std::move(repository), storage);
  LoadedDataFuture future = job.promise->future();
  QThreadPool::globalInstance()->start([job = std::move(job)]() mutable {
    // Released here rather than with the task, which Qt's pool deletes in its own code.
    const LoadJob run = std::move(job);
    run();
  });
  return future;
}

void startEarlyLocalDataLoad(LocalStorage& storage) {
  // The per-user configuration directory, home of the database file, exists from here on.
  paths::appConfigDir();
  std::shared_ptr<db::Repository> repository = db::Repository::forConnection();
  LoadJob job = makeJob(repository, storage);
  EarlySlot& slot = earlySlot();
  const std::lock_guard lock(slot.mutex);
  if (slot.thread.joinable()) slot.thread.join();  // a former one (tests start several)
  slot.load = EarlyLoad{std::move(repository), job.promise->future()};
  slot.thread = std::thread(std::move(job));
}

std::optional<EarlyLoad> takeEarlyLocalDataLoad(const std::string& path) {
  EarlySlot& slot = earlySlot();
  const std::lock_guard lock(slot.mutex);
  if (!slot.load || slot.load->repository->path() != path) return std::nullopt;
  std::optional<EarlyLoad> taken = std::move(slot.load);
  slot.load.reset();
  return taken;
}

}  // namespace vexlo::core::app_state
