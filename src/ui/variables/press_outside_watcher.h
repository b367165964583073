// PressOutsideWatcher: reports pointer presses anywhere in the window that land outside one item.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace vexlo::ui {

// Watches the window's events before any item sees them, so a press that a control takes (and so
// never reaches a handler further down) is still reported.
class PressOutsideWatcher : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickItem* area READ area WRITE setArea NOTIFY areaChanged)
  Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

 public:
  explicit PressOutsideWatcher(QObject* parent = nullptr);

  QQuickItem* area() const { return area_; }
  void setArea(QQuickItem* area);
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);

 Q_SIGNALS:
  void areaChanged();
  void enabledChanged();
  void pressedOutside();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watchWindow(QQuickWindow* window);

  QPointer<QQuickItem> area_;
  QPointer<QQuickWindow> window_;
  bool enabled_ = true;
};

}  // namespace vexlo::ui
