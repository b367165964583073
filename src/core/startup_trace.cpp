// Start-up phase marks, printed only when asked for.
#include "core/startup_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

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
  // The calling thread's own CPU time and page faults so far: on a shared or virtual machine the
  // wall clock drifts by tens of per cent between runs, these much less, and first-touch page
  // faults are a large share of start-up there.
  double cpuMs = 0;
  long faults = 0;
#ifdef RUSAGE_THREAD
  rusage usage{};
  if (getrusage(RUSAGE_THREAD, &usage) == 0) {
    cpuMs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    faults = usage.ru_minflt + usage.ru_majflt;
  }
#endif
  // One call per line: stdio locks the stream, so lines from several threads never interleave.
  std::fprintf(stderr, "startup %7.1f %s (thread: %.1f ms CPU, %ld page faults)\n",
               std::chrono::duration<double, std::milli>(since).count(), phase, cpuMs, faults);
}

}  // namespace vexlo::core
