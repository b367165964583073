// The script runner of the application and vexlo-cli: the engine module, opened by the first script.
#pragma once

#include <memory>

#include "core/scripts/script_runner.h"

namespace vexlo::core::scripts {

// The file name of the engine module, looked for in <directory of the executable>/../lib/vexlo,
// where the build tree and an installation both put it.
inline constexpr const char* kScriptEngineModule = "vexlo-script-engine.so";

// A runner that opens the engine module when the first script that is not blank runs, and hands
// every run to the engine's runner from then on (safe from several threads at once, as the engine
// is). When the module cannot be opened, each run answers its variables unchanged and the error
// "The script engine could not be loaded: …".
std::shared_ptr<ScriptRunner> moduleScriptRunner();

}  // namespace vexlo::core::scripts
