// The embedded JavaScript engine's process-wide side: start-up on first use, the watchdog, worker threads.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "core/result.h"

struct JSContext;
struct JSRuntime;

namespace vexlo::core::scripts::internal {

class RunControl;

// The runtime every run's context is made a child of (it shares the engine's built-in code with
// them). The first call starts the engine and later callers wait for it; an error when the engine
// cannot start.
Result<JSRuntime*> parentRuntime();

// The watchdog expires a run when its deadline passes and from then on interrupts its context
// until the context is detached. A run is watched from its start until its worker has finished.
void watchRun(std::shared_ptr<RunControl> run);
void unwatchRun(const RunControl& run);
// The run's live context; it is interrupted at once when the run already has to stop.
void attachContext(const RunControl& run, JSContext* cx);
// Before the context is destroyed: the watchdog never touches it again.
void detachContext(const RunControl& run);

// Runs `work` on a new, detached thread with the given stack size (a fixed size, because the
// engine's recursion limit is set below it); false when no thread could be started.
bool startThread(std::size_t stackBytes, std::function<void()> work);

}  // namespace vexlo::core::scripts::internal
