// The import store headless: hydrating a window's state for `vexlo-cli import …` and printing what it stored.
#include "app/cli_import_store.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QTemporaryDir>

#include <algorithm>

#include "core/local_storage.h"
#include "core/records/record_json.h"
#include "host/bridge.h"
#include "host/commands.h"
#include "host/host_state.h"
#include "host/import/import_converters.h"
#include "host/secrets/bridge_secret_store.h"

namespace vexlo::cli {

namespace records = core::records;
using core::Json;

int runWithImportStore(const std::function<QCoro::Task<int>(core::app_state::AppState&)>& action,
                       const std::function<int(const std::string&)>& failed) {
  host::HostState hostState;
  host::Bridge bridge;
  host::registerCommands(bridge, hostState);

  // Preferences and the tab session of this run are its own: the application's stay untouched.
  QTemporaryDir scratch;
  if (!scratch.isValid()) return failed("Could not create a temporary directory");
  core::LocalStorage storage(scratch.filePath(QStringLiteral("storage.json")));

  core::app_state::AppState::Options options;
  options.secretStore = std::make_shared<host::secrets::BridgeSecretStore>(bridge);
  options.importConverters = host::import::importConverters(bridge);
  core::app_state::AppState state(storage, options);

  int status = 1;
  QCoro::connect(
      [](core::app_state::AppState& state, std::function<QCoro::Task<int>(core::app_state::AppState&)> action,
         std::function<int(const std::string&)> failed) -> QCoro::Task<int> {
        co_await qCoro(&state, &core::app_state::AppState::hydrateFinished);
        if (state.frame()->hasInitError()) co_return failed(state.frame()->initError().toStdString());
        co_return co_await action(state);
      }(state, action, failed),
      &state,
      [&status](int result) {
        status = result;
        QCoreApplication::exit(0);
      });
  state.hydrate();
  QCoreApplication::exec();
  return status;
}

NotificationLog::NotificationLog(core::app_state::AppState& state) : state_(state) {
  for (const core::app_state::Toast& toast : state_.toasts()->toasts()) before_.push_back(toast.id);
}

Json NotificationLog::shownSince() const {
  Json out = Json::array();
  for (const core::app_state::Toast& toast : state_.toasts()->toasts()) {
    if (std::find(before_.begin(), before_.end(), toast.id) != before_.end()) continue;
    out.push_back(Json{{"kind", toast.kind.toStdString()}, {"message", toast.message.toStdString()}});
  }
  return out;
}

Json storedRecordsJson(const core::app_state::AppState& state, const core::imports::ImportOutcome& outcome) {
  Json out = Json::object();
  out["collection"] = nullptr;
  if (outcome.collectionId) {
    for (const records::Collection& c : state.collections()) {
      if (c.id != *outcome.collectionId) continue;
      records::Collection shown = c;
      shown.variables = records::blankSecretValues(shown.variables);
      out["collection"] = records::toJson(shown);
    }
  }
  // In the order the import made them.
  Json folders = Json::array();
  for (const std::string& id : outcome.folderIds) {
    for (const records::Folder& f : state.folders())
      if (f.id == id) folders.push_back(records::toJson(f));
  }
  Json requests = Json::array();
  for (const std::string& id : outcome.requestIds) {
    for (const records::Request& r : state.requests())
      if (r.id == id) requests.push_back(records::toJson(r));
  }
  out["folders"] = std::move(folders);
  out["requests"] = std::move(requests);
  out["environment"] = nullptr;
  if (outcome.environmentId) {
    for (const records::Environment& e : state.environments()) {
      if (e.id != *outcome.environmentId) continue;
      records::Environment shown = e;
      shown.variables = records::blankSecretValues(shown.variables);
      out["environment"] = records::toJson(shown);
    }
  }
  return out;
}

}  // namespace vexlo::cli
