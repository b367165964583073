// A window's application state without a window: set-up, hydration and the event loop of one run.
#include "app/cli_headless_state.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QTemporaryDir>

#include "core/local_storage.h"
#include "core/scripts/loader/module_script_runner.h"
#include "host/bridge.h"
#include "host/commands.h"
#include "host/host_state.h"
#include "host/http/bridge_http_exchange.h"
#include "host/import/import_converters.h"
#include "host/secrets/bridge_secret_store.h"

namespace vexlo::cli {

// Builds host state and a bridge with its commands, then an `AppState` over a throw-away storage
// file whose secrets, HTTP, scripts and importers go through that bridge. It then starts hydration
// and runs the Qt event loop until the coroutine finishes, and answers the status the coroutine
// produced.
int runWithHeadlessState(const std::function<QCoro::Task<int>(core::app_state::AppState&)>& action,
                         const std::function<int(const std::string&)>& failed) {
  host::HostState hostState;
  host::Bridge bridge;
  host::registerCommands(bridge, hostState);

  // The storage file lives in a temporary directory that is removed when `scratch` leaves scope.
  // The run's preferences and session therefore never reach the application's own storage.
  QTemporaryDir scratch;
  if (!scratch.isValid()) return failed("Could not create a temporary directory");
  core::LocalStorage storage(scratch.filePath(QStringLiteral("storage.json")));

  core::app_state::AppState::Options options;
  options.secretStore = std::make_shared<host::secrets::BridgeSecretStore>(bridge);
  options.httpExchange = std::make_shared<host::http::BridgeHttpExchange>(bridge);
  options.scriptRunner = core::scripts::moduleScriptRunner();
  options.importConverters = host::import::importConverters(bridge);
  core::app_state::AppState state(storage, options);

  // Stays 1 unless the coroutine completes and sets it.
  int status = 1;
  // The coroutine takes `state`, `action` and `failed` as parameters, so the `std::function`
  // copies live in its frame. It waits for hydration before `action` runs, and an init error skips
  // `action` entirely.
  QCoro::connect(
      [](core::app_state::AppState& state, std::function<QCoro::Task<int>(core::app_state::AppState&)> action,
         std::function<int(const std::string&)> failed) -> QCoro::Task<int> {
        co_await qCoro(&state, &core::app_state::AppState::hydrateFinished);
        if (state.frame()->hasInitError()) co_return failed(state.frame()->initError().toStdString());
        co_return co_await action(state);
      }(state, action, failed),
      &state,
      [&status](int result) {
        // The result becomes the return value; the loop itself exits with 0 regardless.
        status = result;
        QCoreApplication::exit(0);
      });
  // Hydration starts only after the coroutine is already waiting on `hydrateFinished`, so the
  // signal cannot fire unobserved.
  state.hydrate();
  QCoreApplication::exec();
  return status;
}

}  // namespace vexlo::cli
