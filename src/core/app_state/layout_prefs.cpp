// Layout preferences: flag and pane-size parsing, clamping and the drag rule.
#include "core/app_state/layout_prefs.h"

#include <algorithm>
#include <cmath>

namespace vexlo::core::app_state {

// Only the exact text "0" closes, so " 0" or "false" still read as open.
bool flagOpenUnlessZero(const std::optional<QString>& stored) { return !(stored && *stored == QLatin1String("0")); }

bool flagOnlyIfOne(const std::optional<QString>& stored) { return stored && *stored == QLatin1String("1"); }

QString flagText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Example with panes::kSidebar: 500 becomes 480 and 100 becomes 180.
double clampPaneSize(double size, const PaneLimits& limits) {
  return std::min(limits.maximum, std::max(limits.minimum, size));
}

// Surrounding spaces are trimmed, so " 312.5 " gives 312.5; "abc" or "inf" gives the default.
double paneSizeFromStored(const std::optional<QString>& stored, const PaneLimits& limits) {
  if (!stored) return limits.defaultSize;
  bool ok = false;
  const double value = stored->trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return limits.defaultSize;
  return clampPaneSize(value, limits);
}

QString paneSizeText(double size) { return QString::number(size, 'g', 15); }

// Example: a left handle on kRightSidebar, with startSize 360, dragged from x 1000 to 950, gives a
// distance of 50 and a size of 410. Rounding happens before the clamp.
double paneSizeAfterDrag(double startSize, double start, double current, HandleEdge edge, const PaneLimits& limits) {
  const bool growsWithPointer = edge == HandleEdge::Right || edge == HandleEdge::Bottom;
  const double distance = growsWithPointer ? current - start : start - current;
  return clampPaneSize(std::round(startSize + distance), limits);
}

}  // namespace vexlo::core::app_state
