// What a script sees besides the language's built-ins: `pm` over the run's state, and a few host functions.
#pragma once

#include <jsapi.h>

#include <vector>

#include "core/records/records.h"
#include "core/scripts/script_runner.h"

namespace vexlo::core::scripts::internal {

class RunControl;

// One run's state, the private data of its context: the variable list `pm` works on, the tests
// recorded so far and the response (none for a pre-request script).
struct RunState {
  const RunControl& control;
  std::vector<records::Variable> variables;
  std::vector<TestResult> tests;
  const records::ResponseRecord* response = nullptr;
  double lastTimerId = 0;
};

RunState& runState(JSContext* cx);

// The global object's class; one reserved slot keeps the response text once made.
extern const JSClass kSandboxGlobalClass;

// Defines console (its methods do nothing), atob and btoa, and timer functions whose callbacks
// never run (a run ends with its top-level code) on the current global.
bool defineHostFunctions(JSContext* cx, JS::HandleObject global);
// The `pm` object over the context's run state.
JSObject* newPmObject(JSContext* cx);

}  // namespace vexlo::core::scripts::internal
