// Loading a window's local data on a worker, and the main window's load begun before the application object.
#pragma once

#include <QFuture>

#include <memory>
#include <optional>
#include <string>

#include "core/db/snapshot.h"
#include "core/tabs/tab_set.h"
#include "core/tree/sidebar_rows.h"

namespace vexlo::core {
class LocalStorage;
}
namespace vexlo::core::db {
class Repository;
}

namespace vexlo::core::app_state {

// What the worker hands back to the UI thread.
struct LoadedData {
  std::optional<std::string> error;
  db::Snapshot snapshot;  // its collections, folders and requests are moved into `content`
  db::SnapshotContent content;
  std::optional<tabs::RestoredSession> session;
  // The sidebar's rows for the restored expansion, built here rather than on the UI thread.
  std::optional<tree::PrebuiltSidebarRows> sidebarRows;
};

using LoadedDataFuture = QFuture<std::shared_ptr<LoadedData>>;

// Opens, loads and purges on the global thread pool; checks the stored tab session against the
// requests, keeps at most one environment active and builds the sidebar's first rows. The tab
// session is read now, on the caller's thread. The future always receives one result (with
// `error` set when the load failed).
LoadedDataFuture startLocalDataLoad(std::shared_ptr<db::Repository> repository, LocalStorage& storage);

// The main window's load, begun by main() before the GUI application object exists: making that
// object takes about 20 ms of the main thread in which the second core would have nothing to do.
// Reads the default database file.
void startEarlyLocalDataLoad(LocalStorage& storage);

struct EarlyLoad {
  std::shared_ptr<db::Repository> repository;
  LoadedDataFuture future;
};
// The early load, once, when there is one over the file at `path`; the caller then owns its
// repository (the connection the load opened).
std::optional<EarlyLoad> takeEarlyLocalDataLoad(const std::string& path);

}  // namespace vexlo::core::app_state
