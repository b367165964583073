// Start-up phases on stderr, for finding where start-up time goes (VEXLO_STARTUP_TRACE=1).
#pragma once

namespace vexlo::core {

// Prints "startup <ms> <phase>" when VEXLO_STARTUP_TRACE is set: milliseconds on the monotonic
// clock since the first mark (made first thing in main). Costs next to nothing when tracing is
// off. Any thread may mark.
void startupMark(const char* phase);

}  // namespace vexlo::core
