// The glyph paths on a 16 × 16 grid, their painting, and the textures the icons of a window share.
#include "ui/controls/glyph_item.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <unordered_map>

namespace vexlo::ui {
namespace {

constexpr qreal kGrid = 16.0;
constexpr qreal kStrokeWidth = 1.4;
// Texture pixels per device pixel: at twice the resolution, the scene graph's linear filter
// averages whole 2 × 2 blocks at 100 % and stays sharp up to a 200 % zoom.
constexpr qreal kOversample = 2.0;

void line(QPainterPath& path, qreal x1, qreal y1, qreal x2, qreal y2) {
  path.moveTo(x1, y1);
  path.lineTo(x2, y2);
}

void frameRect(QPainterPath& path) {
  path.moveTo(2.5, 3.5);
  path.lineTo(13.5, 3.5);
  path.lineTo(13.5, 12.5);
  path.lineTo(2.5, 12.5);
  path.closeSubpath();
}

// One curly brace; `side` is 1 for the left one and -1 for the right one (mirrored about x = 8).
void brace(QPainterPath& path, qreal side) {
  auto x = [side](qreal left) { return side > 0 ? left : kGrid - left; };
  path.moveTo(x(5), 3);
  path.quadTo(x(3), 3, x(3), 5);
  path.lineTo(x(3), 7);
  path.quadTo(x(3), 8, x(2), 8);
  path.quadTo(x(3), 8, x(3), 9);
  path.lineTo(x(3), 11);
  path.quadTo(x(3), 13, x(5), 13);
}

QHash<QString, QPainterPath> makePaths() {
  QHash<QString, QPainterPath> paths;
  QPainterPath p;

  line(p, 4, 4, 12, 12);
  line(p, 12, 4, 4, 12);
  paths.insert(QStringLiteral("close"), p);

  p = {};
  frameRect(p);
  line(p, 6.5, 3.5, 6.5, 12.5);
  paths.insert(QStringLiteral("sidebar"), p);

  p = {};
  frameRect(p);
  line(p, 2.5, 9.5, 13.5, 9.5);
  paths.insert(QStringLiteral("layout"), p);

  p = {};
  brace(p, 1);
  brace(p, -1);
  paths.insert(QStringLiteral("variables"), p);

  p = {};
  p.addEllipse(QPointF(8, 8), 3, 3);
  line(p, 8, 1, 8, 2.5);
  line(p, 8, 13.5, 8, 15);
  line(p, 1, 8, 2.5, 8);
  line(p, 13.5, 8, 15, 8);
  line(p, 3, 3, 4, 4);
  line(p, 12, 12, 13, 13);
  line(p, 3, 13, 4, 12);
  line(p, 12, 4, 13, 3);
  paths.insert(QStringLiteral("sun"), p);

  // A crescent: the outer arc (radius 5.5) from (12.5, 10) clockwise round to (6, 3.5), then the
  // inner arc back, a half circle over the chord between the two tips.
  p = {};
  const QPointF outerCentre(7.1136, 8.8864);
  const qreal outerRadius = 5.5;
  const QPointF innerCentre(9.25, 6.75);
  const qreal innerRadius = std::hypot(12.5 - 9.25, 10 - 6.75);
  p.moveTo(12.5, 10);
  p.arcTo(QRectF(outerCentre.x() - outerRadius, outerCentre.y() - outerRadius, 2 * outerRadius, 2 * outerRadius),
          -11.69, -246.62);
  p.arcTo(QRectF(innerCentre.x() - innerRadius, innerCentre.y() - innerRadius, 2 * innerRadius, 2 * innerRadius), 135,
          180);
  p.closeSubpath();
  paths.insert(QStringLiteral("moon"), p);

  p = {};
  p.moveTo(3, 8.5);
  p.lineTo(6.5, 12);
  p.lineTo(13, 4.5);
  paths.insert(QStringLiteral("check"), p);

  p = {};
  p.addEllipse(QPointF(8, 8), 6.5, 6.5);
  line(p, 8, 7, 8, 11.5);
  line(p, 8, 4.6, 8, 4.9);
  paths.insert(QStringLiteral("info"), p);

  p = {};
  line(p, 8, 3, 8, 13);
  line(p, 3, 8, 13, 8);
  paths.insert(QStringLiteral("plus"), p);

  // A clock face with its hands at ten past two.
  p = {};
  p.addEllipse(QPointF(8, 8), 6, 6);
  p.moveTo(8, 4.5);
  p.lineTo(8, 8);
  p.lineTo(10.5, 9.5);
  paths.insert(QStringLiteral("history"), p);

  // Two overlapping sheets.
  p = {};
  p.addRoundedRect(QRectF(5.5, 5.5, 8, 8), 1.5, 1.5);
  p.moveTo(3.5, 10.5);
  p.lineTo(2.5, 10.5);
  p.lineTo(2.5, 2.5);
  p.lineTo(10.5, 2.5);
  p.lineTo(10.5, 3.5);
  paths.insert(QStringLiteral("copy"), p);

  // An arrow down into a tray.
  p = {};
  line(p, 8, 2, 8, 10);
  p.moveTo(4.5, 6.5);
  p.lineTo(8, 10);
  p.lineTo(11.5, 6.5);
  p.moveTo(2.5, 10);
  p.lineTo(2.5, 13.5);
  p.lineTo(13.5, 13.5);
  p.lineTo(13.5, 10);
  paths.insert(QStringLiteral("import"), p);

  // Angle brackets around a slash.
  p = {};
  p.moveTo(5.5, 4.5);
  p.lineTo(2, 8);
  p.lineTo(5.5, 11.5);
  p.moveTo(10.5, 4.5);
  p.lineTo(14, 8);
  p.lineTo(10.5, 11.5);
  line(p, 9, 3.5, 7, 12.5);
  paths.insert(QStringLiteral("code"), p);

  // Three sliders: settings.
  p = {};
  line(p, 2.5, 4.5, 13.5, 4.5);
  line(p, 2.5, 8, 13.5, 8);
  line(p, 2.5, 11.5, 13.5, 11.5);
  p.addEllipse(QPointF(5.5, 4.5), 1.5, 1.5);
  p.addEllipse(QPointF(10.5, 8), 1.5, 1.5);
  p.addEllipse(QPointF(7, 11.5), 1.5, 1.5);
  paths.insert(QStringLiteral("sliders"), p);

  p = {};
  p.moveTo(6, 4);
  p.lineTo(10, 8);
  p.lineTo(6, 12);
  paths.insert(QStringLiteral("chevron-right"), p);

  p = {};
  p.moveTo(4, 6);
  p.lineTo(8, 10);
  p.lineTo(12, 6);
  paths.insert(QStringLiteral("chevron-down"), p);

  p = {};
  p.moveTo(4, 10);
  p.lineTo(8, 6);
  p.lineTo(12, 10);
  paths.insert(QStringLiteral("chevron-up"), p);

  // A padlock: the body and its shackle (secret variables).
  p = {};
  p.addRoundedRect(QRectF(3.5, 7, 9, 6.5), 1.5, 1.5);
  p.moveTo(5.5, 7);
  p.lineTo(5.5, 5);
  p.arcTo(QRectF(5.5, 2.5, 5, 5), 180, -180);
  p.lineTo(10.5, 7);
  paths.insert(QStringLiteral("lock"), p);

  // A lens and its handle.
  p = {};
  p.addEllipse(QPointF(7, 7), 4.5, 4.5);
  line(p, 10.3, 10.3, 13.5, 13.5);
  paths.insert(QStringLiteral("search"), p);

  // An arrow down onto a tray.
  p = {};
  line(p, 8, 2.5, 8, 10);
  p.moveTo(4.5, 6.5);
  p.lineTo(8, 10);
  p.lineTo(11.5, 6.5);
  p.moveTo(2.5, 11);
  p.lineTo(2.5, 13.5);
  p.lineTo(13.5, 13.5);
  p.lineTo(13.5, 11);
  paths.insert(QStringLiteral("download"), p);

  p = {};
  p.moveTo(2, 4.5);
  p.lineTo(6.5, 4.5);
  p.lineTo(8, 6);
  p.lineTo(14, 6);
  p.lineTo(14, 12.5);
  p.lineTo(2, 12.5);
  p.closeSubpath();
  paths.insert(QStringLiteral("folder"), p);

  // A five-pointed star: outer points on a radius of 6, inner ones on 2.6.
  p = {};
  for (int i = 0; i < 10; ++i) {
    const qreal radius = i % 2 == 0 ? 6.0 : 2.6;
    const qreal angle = (-90.0 + 36.0 * i) * std::numbers::pi / 180.0;
    const QPointF point(8 + radius * std::cos(angle), 8.4 + radius * std::sin(angle));
    if (i == 0)
      p.moveTo(point);
    else
      p.lineTo(point);
  }
  p.closeSubpath();
  paths.insert(QStringLiteral("star"), p);
  paths.insert(QStringLiteral("star-filled"), p);

  p = {};
  for (qreal x : {3.5, 8.0, 12.5}) p.addEllipse(QPointF(x, 8), 0.9, 0.9);
  paths.insert(QStringLiteral("more"), p);

  // The window's caption buttons: minimise, maximise, restore (two stacked frames).
  p = {};
  line(p, 3, 8, 13, 8);
  paths.insert(QStringLiteral("minimize"), p);
  p = {};
  p.addRect(QRectF(3.5, 3.5, 9, 9));
  paths.insert(QStringLiteral("maximize"), p);
  p = {};
  p.addRect(QRectF(3.5, 5.5, 7, 7));
  p.moveTo(5.5, 5.5);
  p.lineTo(5.5, 3.5);
  p.lineTo(12.5, 3.5);
  p.lineTo(12.5, 10.5);
  p.lineTo(10.5, 10.5);
  paths.insert(QStringLiteral("restore"), p);

  // Three quarters of a circle, for the busy indicator to turn.
  p = {};
  p.arcMoveTo(QRectF(2, 2, 12, 12), 0);
  p.arcTo(QRectF(2, 2, 12, 12), 0, 270);
  paths.insert(QStringLiteral("ring"), p);
  return paths;
}

const QHash<QString, QPainterPath>& glyphPaths() {
  static const QHash<QString, QPainterPath> paths = makePaths();
  return paths;
}

// The textures of one window's icons, each painted once and counted by the nodes showing it; the
// last node to let go of one deletes it. Used only where that window's scene graph is synced and
// torn down (its render thread), so it needs no lock.
class GlyphTextures {
 public:
  struct Key {
    QString name;
    QRgb color;
    QSize pixels;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const {
      return qHashMulti(0, key.name, key.color, key.pixels.width(), key.pixels.height());
    }
  };

  QSGTexture* acquire(QQuickWindow* window, const Key& key) {
    Entry& entry = entries_[key];
    if (!entry.texture) {
      const QImage image = GlyphItem::render(key.name, QColor::fromRgba(key.color), key.pixels);
      entry.texture.reset(window->createTextureFromImage(image));
      if (entry.texture) entry.texture->setFiltering(QSGTexture::Linear);
    }
    ++entry.users;
    return entry.texture.get();
  }

  void release(const Key& key) {
    auto it = entries_.find(key);
    if (it != entries_.end() && --it->second.users <= 0) entries_.erase(it);
  }

 private:
  struct Entry {
    std::unique_ptr<QSGTexture> texture;
    int users = 0;
  };
  std::unordered_map<Key, Entry, KeyHash> entries_;
};

// The window's shared textures, made when its first icon is drawn and gone with its last one.
std::shared_ptr<GlyphTextures> texturesOf(QQuickWindow* window) {
  static QMutex mutex;  // windows sync their scene graphs on render threads of their own
  static QHash<QQuickWindow*, std::weak_ptr<GlyphTextures>> all;
  QMutexLocker lock(&mutex);
  std::shared_ptr<GlyphTextures> textures = all.value(window).lock();
  if (!textures) {
    all.removeIf([](const auto& entry) { return entry.value().expired(); });
    textures = std::make_shared<GlyphTextures>();
    all.insert(window, textures);
  }
  return textures;
}

// An icon's node: the shared texture of its key, scaled into the item.
class GlyphNode : public QSGNode {
 public:
  GlyphNode(QQuickWindow* window, std::shared_ptr<GlyphTextures> textures)
      : textures_(std::move(textures)), image_(window->createImageNode()) {
    image_->setOwnsTexture(false);
    image_->setFiltering(QSGTexture::Linear);
    appendChildNode(image_);
  }
  ~GlyphNode() override {
    // The image node goes before the texture it shows.
    removeChildNode(image_);
    delete image_;
    if (key_) textures_->release(*key_);
  }
  GlyphNode(const GlyphNode&) = delete;
  GlyphNode& operator=(const GlyphNode&) = delete;

  void show(QQuickWindow* window, const GlyphTextures::Key& key, const QRectF& rect) {
    if (key_ != key) {
      QSGTexture* texture = textures_->acquire(window, key);
      if (key_) textures_->release(*key_);
      key_ = key;
      image_->setTexture(texture);
    }
    image_->setRect(rect);
  }

 private:
  std::shared_ptr<GlyphTextures> textures_;
  QSGImageNode* image_;
  std::optional<GlyphTextures::Key> key_;
};

}  // namespace

GlyphItem::GlyphItem(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemHasContents);
  setImplicitSize(kGrid, kGrid);
}

void GlyphItem::setName(const QString& name) {
  if (name_ == name) return;
  name_ = name;
  update();
  Q_EMIT nameChanged();
}

void GlyphItem::setColor(const QColor& color) {
  if (color_ == color) return;
  color_ = color;
  update();
  Q_EMIT colorChanged();
}

QStringList GlyphItem::knownNames() { return glyphPaths().keys(); }

QImage GlyphItem::render(const QString& name, const QColor& color, const QSize& pixels) {
  const auto it = glyphPaths().constFind(name);
  if (it == glyphPaths().constEnd() || pixels.isEmpty()) return {};
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(pixels.width() / kGrid, pixels.height() / kGrid);
  QPen pen(color, kStrokeWidth);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter.setPen(pen);
  // Filled variants, and the dots of "more", which are too small to read as outlines.
  const bool filled = name.endsWith(QLatin1String("-filled")) || name == QLatin1String("more");
  painter.setBrush(filled ? QBrush(color) : QBrush(Qt::NoBrush));
  painter.drawPath(*it);
  return image;
}

QSGNode* GlyphItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData* /*data*/) {
  QQuickWindow* win = window();
  const qreal ratio = (win ? win->effectiveDevicePixelRatio() : 1.0) * kOversample;
  const QSize pixels(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio)));
  if (!win || pixels.isEmpty() || !glyphPaths().contains(name_) || color_.alpha() == 0) {
    delete old;
    return nullptr;
  }
  auto* node = static_cast<GlyphNode*>(old);
  if (!node) node = new GlyphNode(win, texturesOf(win));
  node->show(win, GlyphTextures::Key{name_, color_.rgba(), pixels}, boundingRect());
  return node;
}

void GlyphItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size()) update();
}

void GlyphItem::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change == ItemDevicePixelRatioHasChanged) update();
}

}  // namespace vexlo::ui
