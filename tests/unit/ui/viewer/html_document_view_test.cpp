// The HTML preview's document: what it loads (data-URL images only), where it is laid out (a
// worker thread, handed to the painting thread), and which page a burst of responses leaves shown.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QtConcurrent/QtConcurrent>
#include <QtTest/QTest>

#include "core/viewer/html_nesting.h"
#include "support/test_env.h"
#include "ui/viewer/html_document_view.h"

namespace vexlo::ui {
namespace {

// Tests the HTML preview's sealed document and the view that shows it. SealedHtmlDocument::layOut
// takes HTML, a font, a width and a target thread, and returns a laid-out document whose resources
// come only from data URLs. HtmlDocumentView::setHtml starts an asynchronous layout, reports
// busy() until the result arrives, and exposes the result through plainText() and
// documentHeight(). setWidth lays the current page out again, and an empty string clears the view
// at once.
const char kRedDot[] =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAFklEQVR4nGP8z8DAwMDAxMDAwMDAAAANHQEDasKb6QAAAABJRU5ErkJggg==";

// Passes the calling thread as the owner, so a test can query the document directly without any
// worker or event loop.
std::unique_ptr<SealedHtmlDocument> layOutHere(const QString& html) {
  return SealedHtmlDocument::layOut(html, QFont(), 400, QThread::currentThread());
}

TEST(SealedHtmlDocument, LoadsImagesFromDataUrlsAndNothingFromDisk) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("local.png"));
  // The file on disk is the same image scaled to 40x40, so a disk load could not be mistaken for
  // the data-URL image.
  ASSERT_TRUE(QImage::fromData(QByteArray::fromBase64(kRedDot)).scaled(40, 40).save(file));
  const QUrl fileUrl = QUrl::fromLocalFile(file);
  const QUrl dataUrl(QStringLiteral("data:image/png;base64,") + QLatin1String(kRedDot));

  const auto document = layOutHere(QStringLiteral("<p>a</p><img src=\"%1\" width=\"30\" height=\"30\">"
                                                  "<img src=\"%2\"><img src=\"local.png\">")
                                       .arg(dataUrl.toString(), fileUrl.toString()));
  const QVariant data = document->resource(QTextDocument::ImageResource, dataUrl);
  ASSERT_TRUE(data.canConvert<QImage>());
  // 2x2 rather than the 30x30 from the tag's attributes: the stored resource is the decoded image
  // itself, not a scaled copy.
  EXPECT_EQ(data.value<QImage>().size(), QSize(2, 2));
  EXPECT_FALSE(document->resource(QTextDocument::ImageResource, fileUrl).isValid());
  // A relative src gets nothing either, even though a file of that name exists in the temporary
  // directory.
  EXPECT_FALSE(document->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("local.png"))).isValid());
  // Style sheets are not fetched either.
  EXPECT_FALSE(document->resource(QTextDocument::StyleSheetResource, fileUrl).isValid());
}

TEST(SealedHtmlDocument, AHostilePageIsLaidOutOnceItsNestingIsBounded) {
  // Unbounded, three thousand nested tables overflowed the stack, and fifty never finished.
  const QString page = QStringLiteral("<table><tr><td>").repeated(3000) + QStringLiteral("deep") +
                       QStringLiteral("<ul><li>").repeated(5000) + QStringLiteral("deeper");
  // Nesting is capped before layout. Finding both words shows that the text below each capped
  // depth is kept, not dropped.
  const auto document = layOutHere(core::viewer::withBoundedNesting(page));
  EXPECT_TRUE(document->toPlainText().contains(QStringLiteral("deep")));
  EXPECT_TRUE(document->toPlainText().contains(QStringLiteral("deeper")));
}

TEST(SealedHtmlDocument, IsLaidOutOnTheWorkerAndBelongsToTheOwnerAfterwards) {
  QThread* uiThread = QThread::currentThread();
  QString html = QStringLiteral("<h1>Title</h1>");
  for (int i = 0; i < 300; ++i) html += QStringLiteral("<p>paragraph %1 with some words to wrap</p>").arg(i);
  QThread* builtOn = nullptr;
  // takeResult moves the unique_ptr out of the future once the pool thread finishes.
  std::unique_ptr<SealedHtmlDocument> document = QtConcurrent::run([&] {
                                                   builtOn = QThread::currentThread();
                                                   return SealedHtmlDocument::layOut(html, QFont(), 300, uiThread);
                                                 }).takeResult();
  ASSERT_NE(document, nullptr);
  EXPECT_NE(builtOn, uiThread);
  // Both the document and its layout object must have moved to the owner thread, or painting there
  // would touch objects owned by a finished worker.
  EXPECT_EQ(document->thread(), uiThread);
  EXPECT_EQ(document->documentLayout()->thread(), uiThread);
  // 300 paragraphs at width 300 must exceed 3000 pixels, more than 10 per paragraph, so the layout
  // really ran before the hand-off.
  EXPECT_GT(document->size().height(), 300 * 10);
  EXPECT_TRUE(document->toPlainText().startsWith(QStringLiteral("Title\nparagraph 0")));
}

TEST(HtmlDocumentView, TheNewestPageWinsAndAnEmptyPageClearsTheView) {
  HtmlDocumentView view;
  view.setSize(QSizeF(500, 300));
  QString big;
  for (int i = 0; i < 20000; ++i) big += QStringLiteral("<p>old page line %1</p>").arg(i);
  // Twenty thousand paragraphs keep the first layout busy, so the next two pages arrive while it
  // is still running.
  view.setHtml(big);
  view.setHtml(QStringLiteral("<p>first</p>"));
  view.setHtml(QStringLiteral("<p>newest</p>"));
  EXPECT_TRUE(view.busy());
  ASSERT_TRUE(test::waitUntil([&] { return !view.busy(); }));
  EXPECT_EQ(view.plainText(), QStringLiteral("newest"));
  EXPECT_GT(view.documentHeight(), 0);
  // Late results of the older pages never replace it.
  QTest::qWait(200);
  EXPECT_EQ(view.plainText(), QStringLiteral("newest"));

  // An empty page clears synchronously: no layout is started, so busy() is already false.
  view.setHtml(QString());
  EXPECT_FALSE(view.busy());
  EXPECT_EQ(view.documentHeight(), 0);
  EXPECT_TRUE(view.plainText().isEmpty());
}

TEST(HtmlDocumentView, ANewWidthIsLaidOutAgain) {
  HtmlDocumentView view;
  view.setSize(QSizeF(600, 300));
  QString words;
  for (int i = 0; i < 200; ++i) words += QStringLiteral("word ");
  view.setHtml(QStringLiteral("<p>%1</p>").arg(words));
  ASSERT_TRUE(test::waitUntil([&] { return !view.busy() && view.documentHeight() > 0; }));
  const qreal wide = view.documentHeight();
  view.setWidth(150);
  // A width four times narrower wraps the same words into roughly four times the lines. Requiring
  // only double the height leaves room for rounding and margins.
  ASSERT_TRUE(test::waitUntil([&] { return !view.busy() && view.documentHeight() > wide * 2; }));
}

}  // namespace
}  // namespace vexlo::ui
