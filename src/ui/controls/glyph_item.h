// GlyphItem: the small line icons of the frame, drawn from textures shared by every icon alike.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QString>

namespace vexlo::ui {

// Painted with QPainter rather than drawn with Qt Quick Shapes: Qt 6.4's software Shape renderer
// can write past its node's path list when an item leaves and re-enters a window (a popup closing
// and opening again), which crashed the process. Each icon is painted once per name, colour and
// size into a texture that every item showing the same icon in the window shares: a tree shows
// the same chevrons and folders on every row, and a painted item of its own held two copies of
// its image and a paint engine. Textures are painted at twice the device resolution so that the
// frame's zoom stays sharp.
class GlyphItem : public QQuickItem {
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

  // The names that paint something.
  static QStringList knownNames();
  // The icon painted into an image of `pixels`; a null image for an unknown name or no size.
  static QImage render(const QString& name, const QColor& color, const QSize& pixels);

 Q_SIGNALS:
  void nameChanged();
  void colorChanged();

 protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  QString name_ = QStringLiteral("close");
  QColor color_ = Qt::white;
};

}  // namespace vexlo::ui
