// Placement of the row and tab menus: beside their button, flipped near the right edge, or at the pointer.
#include "ui/frame/menu_placement.h"

#include <algorithm>

namespace vexlo::ui {

QPointF MenuPlacement::besideButton(const QRectF& button, double windowWidth, double menuWidth) {
  double x = button.right() + kButtonGap;
  if (x + menuWidth > windowWidth - kEdgeGap) x = std::max(kEdgeGap, button.left() - kButtonGap - menuWidth);
  return {x, button.bottom() + kButtonGap};
}

QPointF MenuPlacement::atPointer(const QPointF& pointer, const QSizeF& window, const QSizeF& menuSize) {
  const double x = std::min(pointer.x(), window.width() - kEdgeGap - menuSize.width());
  const double y = std::min(pointer.y(), window.height() - kEdgeGap - menuSize.height());
  return {std::max(kEdgeGap, x), std::max(kEdgeGap, y)};
}

}  // namespace vexlo::ui
