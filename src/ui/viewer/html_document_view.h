// HtmlDocumentView: the response's HTML preview, parsed and laid out on a worker thread and
// painted one viewport at a time.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QString>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <memory>

namespace vexlo::ui {

// A rich-text document that loads nothing from outside: images only from data URLs, no files, no
// network, no style sheets. The preview's HTML has had its remote references disarmed already;
// this keeps a reference that slipped through from reading the disk.
class SealedHtmlDocument : public QTextDocument {
  Q_OBJECT
 public:
  using QTextDocument::QTextDocument;

  // Parses and lays out `html` at `width` on the calling thread, then hands the document to
  // `owner` (the thread that will paint it). Any thread may call this.
  static std::unique_ptr<SealedHtmlDocument> layOut(const QString& html, const QFont& font, qreal width,
                                                    QThread* owner);

 protected:
  QVariant loadResource(int type, const QUrl& name) override;
};

// Qt Quick's own rich text parses and lays out on the UI thread: a 2 MB page froze the window
// for seconds. Here the work runs on one worker thread, newer text abandons older text (a job
// that has not started yet is skipped), and the item, sized to the viewport, paints only the
// part of the document scrolled into it.
class HtmlDocumentView : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString html READ html WRITE setHtml NOTIFY htmlChanged)
  Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
  Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textColorChanged)
  Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor NOTIFY linkColorChanged)
  // How far the document is scrolled: the document's y shown at the item's top.
  Q_PROPERTY(qreal contentY READ contentY WRITE setContentY NOTIFY contentYChanged)
  // The laid-out document's height (0 until the first layout arrives).
  Q_PROPERTY(qreal documentHeight READ documentHeight NOTIFY documentChanged)
  // True while the shown text is still being parsed or laid out.
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  // The shown document as plain text, made when read (for tests and tools; a 2 MB page makes a
  // 2 MB string, so nothing binds to it).
  Q_PROPERTY(QString plainText READ plainText NOTIFY documentChanged)

 public:
  explicit HtmlDocumentView(QQuickItem* parent = nullptr);
  ~HtmlDocumentView() override;

  QString html() const { return html_; }
  void setHtml(const QString& html);
  QFont font() const { return font_; }
  void setFont(const QFont& font);
  QColor textColor() const { return textColor_; }
  void setTextColor(const QColor& color);
  QColor linkColor() const { return linkColor_; }
  void setLinkColor(const QColor& color);
  qreal contentY() const { return contentY_; }
  void setContentY(qreal y);
  qreal documentHeight() const;
  bool busy() const { return busy_; }
  QString plainText() const;

  void paint(QPainter* painter) override;

 Q_SIGNALS:
  void htmlChanged();
  void fontChanged();
  void textColorChanged();
  void linkColorChanged();
  void contentYChanged();
  void documentChanged();
  void busyChanged();

 protected:
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  struct Jobs;
  void scheduleLayout(int delayMs);
  void startLayout();
  void adopt(std::shared_ptr<SealedHtmlDocument> document);
  void setBusy(bool busy);
  void fitTexture();

  QString html_;
  QFont font_;
  QColor textColor_ = Qt::black;
  QColor linkColor_ = Qt::blue;
  qreal contentY_ = 0;
  qreal laidOutWidth_ = -1;
  bool busy_ = false;
  std::shared_ptr<SealedHtmlDocument> document_;
  std::shared_ptr<Jobs> jobs_;
  QTimer layoutTimer_;
};

}  // namespace vexlo::ui
