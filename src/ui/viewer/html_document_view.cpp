// HtmlDocumentView: the response's HTML preview, parsed and laid out on a worker thread and
// painted one viewport at a time.
#include "ui/viewer/html_document_view.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <cmath>

namespace vexlo::ui {

namespace {

// One thread for all previews: a page is parsed once, and a newer page makes older jobs that have
// not started yet pointless rather than parallel.
QThreadPool& layoutPool() {
  static QThreadPool* pool = [] {
    auto* created = new QThreadPool;
    created->setMaxThreadCount(1);
    return created;
  }();
  return *pool;
}

// Width changes come in bursts while a pane is dragged: one layout once they stop.
constexpr int kResizeDelayMs = 120;

// "data:<type>[;base64],<payload>": the image's bytes, or empty when the URL is not one.
QByteArray dataUrlBytes(const QUrl& url) {
  if (url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0) return {};
  const QString path = url.path(QUrl::FullyEncoded);
  const qsizetype comma = path.indexOf(QLatin1Char(','));
  if (comma < 0) return {};
  const QString header = path.left(comma);
  const QByteArray payload = QByteArray::fromPercentEncoding(path.mid(comma + 1).toLatin1());
  return header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive) ? QByteArray::fromBase64(payload) : payload;
}

}  // namespace

std::unique_ptr<SealedHtmlDocument> SealedHtmlDocument::layOut(const QString& html, const QFont& font, qreal width,
                                                               QThread* owner) {
  auto document = std::make_unique<SealedHtmlDocument>();
  document->setDefaultFont(font);
  document->setDocumentMargin(0);
  document->setHtml(html);
  document->setTextWidth(width);
  // Lays the whole document out now, on this thread, rather than when it is first painted.
  QAbstractTextDocumentLayout* layout = document->documentLayout();
  layout->documentSize();
  // Finishing the layout starts a zero-time timer that reports the new size. It fires here, so no
  // timer of this thread travels with the document (a moved timer is re-registered by an event
  // that would be lost if the document went before the owner saw it).
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  for (int round = 0; dispatcher && round < 10 && !dispatcher->registeredTimers(layout).isEmpty(); ++round)
    QCoreApplication::processEvents();
  document->moveToThread(owner);
  return document;
}

QVariant SealedHtmlDocument::loadResource(int type, const QUrl& name) {
  if (type != QTextDocument::ImageResource) return {};
  const QByteArray bytes = dataUrlBytes(name);
  if (bytes.isEmpty()) return {};
  // An image, not a pixmap: pixmaps belong to the UI thread and this runs on the worker.
  const QImage image = QImage::fromData(bytes);
  if (image.isNull()) return {};
  addResource(type, name, image);
  return image;
}

// What the view and its jobs share. `view` is read and written on the UI thread only; `latest`
// is the generation of the newest job, read by the worker to skip jobs that are already stale.
struct HtmlDocumentView::Jobs {
  HtmlDocumentView* view = nullptr;
  std::atomic<quint64> latest{0};
};

HtmlDocumentView::HtmlDocumentView(QQuickItem* parent)
    : QQuickPaintedItem(parent), jobs_(std::make_shared<Jobs>()) {
  jobs_->view = this;
  layoutTimer_.setSingleShot(true);
  connect(&layoutTimer_, &QTimer::timeout, this, &HtmlDocumentView::startLayout);
}

HtmlDocumentView::~HtmlDocumentView() {
  jobs_->view = nullptr;
  ++jobs_->latest;
}

void HtmlDocumentView::setHtml(const QString& html) {
  if (html == html_) return;
  html_ = html;
  Q_EMIT htmlChanged();
  scheduleLayout(0);
}

void HtmlDocumentView::setFont(const QFont& font) {
  if (font == font_) return;
  font_ = font;
  Q_EMIT fontChanged();
  scheduleLayout(0);
}

void HtmlDocumentView::setTextColor(const QColor& color) {
  if (color == textColor_) return;
  textColor_ = color;
  Q_EMIT textColorChanged();
  update();
}

void HtmlDocumentView::setLinkColor(const QColor& color) {
  if (color == linkColor_) return;
  linkColor_ = color;
  Q_EMIT linkColorChanged();
  scheduleLayout(0);
}

void HtmlDocumentView::setContentY(qreal y) {
  if (qFuzzyCompare(y, contentY_)) return;
  contentY_ = y;
  Q_EMIT contentYChanged();
  update();
}

qreal HtmlDocumentView::documentHeight() const { return document_ ? document_->size().height() : 0; }

QString HtmlDocumentView::plainText() const { return document_ ? document_->toPlainText() : QString(); }

void HtmlDocumentView::scheduleLayout(int delayMs) {
  // The previous document stays on screen until its successor is ready; an emptied view empties
  // at once.
  if (html_.isEmpty()) {
    layoutTimer_.stop();
    ++jobs_->latest;
    laidOutWidth_ = -1;
    if (document_) {
      document_.reset();
      Q_EMIT documentChanged();
      update();
    }
    setBusy(false);
    return;
  }
  setBusy(true);
  layoutTimer_.start(delayMs);
}

void HtmlDocumentView::startLayout() {
  if (html_.isEmpty() || width() <= 0) {
    setBusy(false);
    return;
  }
  const quint64 generation = ++jobs_->latest;
  laidOutWidth_ = width();
  // Anchors take their colour when the page is parsed, so the link colour goes in as a style.
  const QString html = QStringLiteral("<style>a { color: %1; }</style>").arg(linkColor_.name()) + html_;
  layoutPool().start([jobs = jobs_, generation, html, font = font_, width = laidOutWidth_,
                      owner = thread()] {
    if (jobs->latest.load() != generation) return;
    std::shared_ptr<SealedHtmlDocument> document = SealedHtmlDocument::layOut(html, font, width, owner);
    // Handed back through the application object, which outlives every view; a view that is gone
    // by then has cleared `view`, and the document is dropped on the UI thread, where it now lives.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [jobs, generation, document]() mutable {
          if (jobs->view && jobs->latest.load() == generation) jobs->view->adopt(std::move(document));
        },
        Qt::QueuedConnection);
  });
}

void HtmlDocumentView::adopt(std::shared_ptr<SealedHtmlDocument> document) {
  document_ = std::move(document);
  setBusy(false);
  Q_EMIT documentChanged();
  update();
}

void HtmlDocumentView::setBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  Q_EMIT busyChanged();
}

void HtmlDocumentView::paint(QPainter* painter) {
  if (!document_) return;
  const QRectF shown(0, contentY_, width(), height());
  painter->translate(0, -contentY_);
  painter->setClipRect(shown);
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, textColor_);
  context.clip = shown;
  document_->documentLayout()->draw(painter, context);
}

void HtmlDocumentView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() == oldGeometry.size()) return;
  fitTexture();
  if (!qFuzzyCompare(newGeometry.width(), laidOutWidth_) && !html_.isEmpty())
    scheduleLayout(laidOutWidth_ < 0 ? 0 : kResizeDelayMs);
}

void HtmlDocumentView::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickPaintedItem::itemChange(change, value);
  if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) fitTexture();
}

// The frame's zoom scales the item: the texture follows, so text stays sharp at any zoom.
void HtmlDocumentView::fitTexture() {
  const qreal sceneScale = mapRectToScene(QRectF(0, 0, 1, 1)).width();
  const qreal ratio = (window() ? window()->effectiveDevicePixelRatio() : 1.0) * std::max<qreal>(sceneScale, 1.0);
  setTextureSize(QSize(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio))));
  update();
}

}  // namespace vexlo::ui
