// UiZoom: shared, clamped zoom factor.
#include "host/ui_zoom.h"

#include <algorithm>
#include <cmath>

namespace vexlo::host {

double UiZoom::factor() const {
  std::lock_guard lock(mutex_);
  return factor_;
}

double UiZoom::step(double delta) {
  std::lock_guard lock(mutex_);
  double next = std::min(kMax, std::max(kMin, factor_ + delta));
  // Keep the factor on the 0.1 grid so ten steps do not drift (1.0 + 0.1 * 3 is 1.3000000000000003).
  next = std::round(next * 1000.0) / 1000.0;
  factor_ = next;
  return next;
}

double UiZoom::reset() {
  std::lock_guard lock(mutex_);
  factor_ = 1.0;
  return factor_;
}

}  // namespace vexlo::host
