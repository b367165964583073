// MenuPlacement: where a popup menu opens beside the button that opened it, or at the pointer.
#pragma once

#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QRectF>
#include <QSizeF>

namespace vexlo::ui {

class MenuPlacement : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  // The gap a menu keeps from the window's edges, and from the button it opens beside.
  static constexpr double kEdgeGap = 8;
  static constexpr double kButtonGap = 4;
  static constexpr double kFieldGap = 6;
  static constexpr double kDropDownMinWidth = 280;

  explicit MenuPlacement(QObject* parent = nullptr) : QObject(parent) {}

  // A menu of `menuWidth` opened by a button (rectangle in the window's coordinates): 4 px right
  // of and 4 px below the button; when that would pass the window's right edge less 8 px, it opens
  // to the button's left instead, never closer than 8 px to the left edge.
  Q_INVOKABLE static QPointF besideButton(const QRectF& button, double windowWidth, double menuWidth);
  // A menu of `menuSize` opened at the pointer: moved left or up as needed so that it stays 8 px
  // inside the window (and never above or left of that margin).
  Q_INVOKABLE static QPointF atPointer(const QPointF& pointer, const QSizeF& window, const QSizeF& menuSize);
  // A drop-down under a field (rectangle in the window's coordinates): 6 px below it, as wide as
  // the field but at least 280 px, moved left so that it keeps 8 px from the window's right edge,
  // and never closer than 8 px to its left edge.
  Q_INVOKABLE static QRectF belowField(const QRectF& field, double windowWidth);
};

}  // namespace vexlo::ui
