// Start-up phase marks, printed only when asked for.
#include "core/startup_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace vexlo::core {

namespace {

struct Trace {
  bool enabled = std::getenv("VEXLO_STARTUP_TRACE") != nullptr;
  std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
};

const Trace& trace() {
  static const Trace instance;  // thread-safe initialisation: the first mark sets the origin
  return instance;
}

}  // namespace

void startupMark(const char* phase) {
  const Trace& t = trace();
  if (!t.enabled) return;
  const auto since = std::chrono::steady_clock::now() - t.origin;
  // One call per line: stdio locks the stream, so lines from several threads never interleave.
  std::fprintf(stderr, "startup %7.1f %s\n", std::chrono::duration<double, std::milli>(since).count(), phase);
}

}  // namespace vexlo::core
