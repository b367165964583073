// The default clock of the environment stores, for the intervals of their notices.
#pragma once

#include <QElapsedTimer>

#include <cstdint>

namespace vexlo::core::environments {

// Milliseconds of a monotonic clock since its first reading in this process.
inline std::int64_t steadyMs() {
  static const QElapsedTimer started = [] {
    QElapsedTimer timer;
    timer.start();
    return timer;
  }();
  return started.elapsed();
}

}  // namespace vexlo::core::environments
