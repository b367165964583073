// Placement of the row and tab menus (beside their button, flipped near the right edge, or at the
// pointer) and of a field's drop-down.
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

QRectF MenuPlacement::belowField(const QRectF& field, double windowWidth) {
  const double width = std::max(kDropDownMinWidth, field.width());
  const double x = std::max(kEdgeGap, std::min(field.left(), windowWidth - kEdgeGap - width));
  return {x, field.bottom() + kFieldGap, width, 0};
}

}  // namespace vexlo::ui
