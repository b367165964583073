// PressOutsideWatcher: a window event filter comparing each press with the item's scene rectangle.
#include "ui/variables/press_outside_watcher.h"

#include <QMouseEvent>
#include <QTouchEvent>

namespace vexlo::ui {

PressOutsideWatcher::PressOutsideWatcher(QObject* parent) : QObject(parent) {}

void PressOutsideWatcher::setArea(QQuickItem* area) {
  if (area_ == area) return;
  // Removes every connection from the old item to this watcher, so that item's window changes no
  // longer move the filter.
  if (area_) disconnect(area_, nullptr, this, nullptr);
  area_ = area;
  // Following `windowChanged` moves the filter along when the item is reparented into another
  // window, or removes it when the item leaves its window.
  if (area_) connect(area_, &QQuickItem::windowChanged, this, &PressOutsideWatcher::watchWindow);
  // Called at once because the item may already be in a window. A null area passes null, which
  // removes the filter.
  watchWindow(area_ ? area_->window() : nullptr);
  Q_EMIT areaChanged();
}

void PressOutsideWatcher::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Q_EMIT enabledChanged();
}

void PressOutsideWatcher::watchWindow(QQuickWindow* window) {
  // The same-window guard keeps the filter from being installed twice on one window.
  if (window_ == window) return;
  if (window_) window_->removeEventFilter(this);
  window_ = window;
  if (window_) window_->installEventFilter(this);
}

bool PressOutsideWatcher::eventFilter(QObject* watched, QEvent* event) {
  // Events of objects other than the watched window are ignored. Nothing is reported while the
  // watcher is disabled, or while the area is unset or hidden.
  if (!enabled_ || !area_ || !area_->isVisible() || watched != window_) return false;
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::TouchBegin) return false;
  // Mouse presses and touch begins are both `QPointerEvent`s, so the cast holds for the only two
  // types that pass the check above.
  const auto* pointer = static_cast<QPointerEvent*>(event);
  if (pointer->points().isEmpty()) return false;
  // Only the first point is compared; any other touch points of the same begin event are not
  // checked.
  const QPointF at = pointer->points().first().scenePosition();
  // The item's rectangle in scene coordinates, so its ancestors' positions and transforms are
  // taken into account.
  const QRectF inside = area_->mapRectToScene(QRectF(0, 0, area_->width(), area_->height()));
  // Only reported: the press goes on to whatever is under it.
  if (!inside.contains(at)) Q_EMIT pressedOutside();
  // The filter always returns false, so the event reaches its normal receiver whether or not it
  // was reported.
  return false;
}

}  // namespace vexlo::ui
