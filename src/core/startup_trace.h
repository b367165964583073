// Start-up phases on stderr, for finding where start-up time goes (VEXLO_STARTUP_TRACE=1).
#pragma once

namespace vexlo::core {

// Prints "startup <ms> <phase> (thread: <ms> ms CPU, <n> page faults)" when VEXLO_STARTUP_TRACE
// is set: milliseconds on the monotonic clock since the first mark (made first thing in main),
// then the marking thread's CPU time and page faults so far. Costs next to nothing when tracing
// is off. Any thread may mark.
void startupMark(const char* phase);

}  // namespace vexlo::core
