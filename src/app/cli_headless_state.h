// A window's application state without a window, for the `vexlo-cli` commands that act as the app would.
#pragma once

#include <QCoroTask>

#include <functional>
#include <string>

#include "core/app_state/app_state.h"

namespace vexlo::cli {

// Hydrates a window's state over the user's database, with everything a window has behind it:
// secret values in the credential store, requests and downloads through the engine, scripts in
// the sandbox. Runs `action` and answers its exit status. The preferences and tab session of the
// run are its own, so the application's stay untouched. When the database cannot be loaded,
// `failed` prints the command's failure and answers the status.
int runWithHeadlessState(const std::function<QCoro::Task<int>(core::app_state::AppState&)>& action,
                         const std::function<int(const std::string&)>& failed);

}  // namespace vexlo::cli
