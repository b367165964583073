// Placement rules of the variable field's popups.
#include "ui/editor/popup_placement.h"

#include <algorithm>

namespace vexlo::ui {

namespace {
constexpr double kEdgeMargin = 8;
constexpr double kGap = 6;

double clampLeft(double left, double width, double windowWidth) {
  // max is applied after min, so when the window is narrower than width + 16 the left margin wins:
  // a width of 260 in a 200 px window gives min(left, -68), which is then raised to 8.
  return std::max(kEdgeMargin, std::min(left, windowWidth - kEdgeMargin - width));
}
}  // namespace

QRectF hintGeometry(const QRectF& anchor, double height, double windowWidth, double windowHeight) {
  // A 150 px window gives 134, which is raised to 180; a 1000 px window is capped at 260.
  const double width = std::max(180.0, std::min(260.0, windowWidth - 16));
  const double below = windowHeight - anchor.bottom() - kGap;
  const double above = anchor.top() - kGap;
  // The hint stays below while at least 96 px remain there, even if more room is above; it flips
  // only when space is short below and larger above.
  const bool flip = below < 96 && above > below;
  const double top = flip ? anchor.top() - kGap - height : anchor.bottom() + kGap;
  return {clampLeft(anchor.left(), width, windowWidth), top, width, height};
}

QRectF suggestionGeometry(const QRectF& caret, double wanted, double minimum, double maximum, double height,
                          double windowWidth) {
  const double width = std::clamp(wanted, minimum, maximum);
  // The list always opens 2 px under the caret and never flips above it; only its left edge is
  // clamped.
  return {clampLeft(caret.left(), width, windowWidth), caret.bottom() + 2, width, height};
}

}  // namespace vexlo::ui
