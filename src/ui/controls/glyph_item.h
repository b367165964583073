// GlyphItem: the small line icons of the frame, painted with QPainter.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickPaintedItem>
#include <QString>

namespace vexlo::ui {

// Painted rather than drawn with Qt Quick Shapes: Qt 6.4's software Shape renderer can write past
// its node's path list when an item leaves and re-enters a window (a popup closing and opening
// again), which crashed the process. The texture is painted at twice the device resolution so
// that the frame's zoom stays sharp.
class GlyphItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  // close, sidebar, layout, variables, sun, moon, check, info, plus, history, copy, import, code,
  // sliders, chevron-right/-down/-up, lock, search, download, folder, star, star-filled, more,
  // minimize, maximize, restore, ring; an unknown name paints nothing.
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

 public:
  explicit GlyphItem(QQuickItem* parent = nullptr);

  QString name() const { return name_; }
  void setName(const QString& name);
  QColor color() const { return color_; }
  void setColor(const QColor& color);

  void paint(QPainter* painter) override;

  // The names that paint something.
  static QStringList knownNames();

 Q_SIGNALS:
  void nameChanged();
  void colorChanged();

 protected:
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  void fitTexture();

  QString name_ = QStringLiteral("close");
  QColor color_ = Qt::white;
};

}  // namespace vexlo::ui
