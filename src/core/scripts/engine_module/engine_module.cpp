// The script engine as a loadable module: its one exported function hands out the engine's runner.
#include "core/scripts/script_runner.h"

// The process's runner on the engine in this module; it lives as long as the process (the module
// is never unloaded).
extern "C" __attribute__((visibility("default"))) vexlo::core::scripts::ScriptRunner* vexlo_script_engine_runner() {
  static const std::shared_ptr<vexlo::core::scripts::ScriptRunner> runner = vexlo::core::scripts::engineScriptRunner();
  return runner.get();
}
