// UiZoom: the one zoom factor shared by all windows, behind its own lock, never persisted.
#pragma once

#include <mutex>

namespace vexlo::host {

class UiZoom {
 public:
  static constexpr double kMin = 0.5;
  static constexpr double kMax = 3.0;
  static constexpr double kStep = 0.1;

  double factor() const;
  // Adds `delta` to the shared factor, clamped to [kMin, kMax], and answers the new factor.
  double step(double delta);
  double reset();

 private:
  mutable std::mutex mutex_;
  double factor_ = 1.0;
};

}  // namespace vexlo::host
