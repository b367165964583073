// Layout preferences: flag and pane-size parsing, clamping and the drag rule.
#include "core/app_state/layout_prefs.h"

#include <algorithm>
#include <cmath>

namespace vexlo::core {

bool flagOpenUnlessZero(const std::optional<QString>& stored) {
  return !(stored && *stored == QLatin1String("0"));
}

bool flagOnlyIfOne(const std::optional<QString>& stored) { return stored && *stored == QLatin1String("1"); }

QString flagText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

double clampPaneSize(double size, const PaneSpec& spec) {
  return std::min(spec.maximum, std::max(spec.minimum, size));
}

double paneSizeFromStored(const std::optional<QString>& stored, const PaneSpec& spec) {
  if (!stored) return spec.defaultSize;
  bool ok = false;
  const double value = stored->trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return spec.defaultSize;
  return clampPaneSize(value, spec);
}

QString paneSizeText(double size) { return QString::number(size, 'g', 15); }

double paneSizeAfterDrag(double startSize, double start, double current, HandleEdge edge, const PaneSpec& spec) {
  const bool growsWithPointer = edge == HandleEdge::Right || edge == HandleEdge::Bottom;
  const double distance = growsWithPointer ? current - start : start - current;
  return clampPaneSize(std::round(startSize + distance), spec);
}

}  // namespace vexlo::core
