// The import dialog driven through its real controls: the sidebar's and the title bar's entries,
// the cURL tab's live preview and choice dialog, the Swagger tab's busy lock and failure alert,
// and a Postman file dropped on the drop zone.
#include <gtest/gtest.h>

#include <QMimeData>
#include <QTemporaryDir>

#include <atomic>

#include "support/loopback_http_server.h"
#include "support/main_window_fixture.h"
#include "support/quick_items.h"
#include "support/test_env.h"

namespace vexlo::ui {
namespace {

// Each test starts from the main window, opened and activated by SetUp, and drives the import
// dialog only through clicks, keys and the import store that the window's app state owns.
class ImportDialogTest : public test::MainWindowFixture {
 protected:
  // The wait for sidebarContent comes before any test clicks a sidebar control such as
  // newCollectionButton, which would otherwise not be found yet.
  void SetUp() override {
    MainWindowFixture::SetUp();
    openMain();
    activate();
    ASSERT_TRUE(test::waitUntil([this] { return item("sidebarContent") != nullptr; }));
    settle();
  }
  core::imports::ImportStore* store() { return app()->imports(); }
  void clickWhenShown(const QString& name) {
    ASSERT_TRUE(test::waitUntil([&] { return shown(name); })) << name.toStdString();
    click(name);
  }
  bool dialogShown() { return shown(QStringLiteral("importDialog")); }
  QString textOf(const QString& name) {
    QQuickItem* found = item(name);
    return found ? found->property("text").toString() : QString();
  }
  // Waits for the field the dialog focuses 40 ms after opening.
  bool focusedSoon(const QString& name) {
    return test::waitUntil([&] { return focusName() == name; }, std::chrono::milliseconds(2000));
  }
  // Works only on whichever field holds the keyboard: Ctrl+A selects its whole text and Delete
  // removes the selection.
  void clearFocusedText() {
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Delete);
  }
  // Presses at half the dialog's left and top coordinates, so a dialog at (200, 100) gets a press
  // at (100, 50), above and left of it; this lands outside only while both coordinates are
  // positive.
  void pressOutsideDialog() {
    const QRectF dialog = sceneRect(item(QStringLiteral("importDialog")));
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(int(dialog.left()) / 2, int(dialog.top()) / 2));
    settle();
  }
};

TEST_F(ImportDialogTest, OpensFromTheSidebarAndTheTitleBarAndClosesByEscapeOrOutsidePress) {
  click("newCollectionButton");
  clickWhenShown("menuItem:importCollection");
  ASSERT_TRUE(test::waitUntil([&] { return dialogShown(); }));
  EXPECT_EQ(store()->importTab(), QStringLiteral("curl"));
  EXPECT_TRUE(focusedSoon(QStringLiteral("curlText")));
  EXPECT_EQ(textOf("curlStatus"),
            QStringLiteral(
                "Tip: in Chrome DevTools \u2192 Network \u2192 right-click a call \u2192 Copy \u2192 Copy as cURL."));
  // Escape closes the dialog, and importOpen turning false shows the store follows the dialog
  // instead of only hiding it.
  key(Qt::Key_Escape);
  EXPECT_TRUE(test::waitUntil([&] { return !dialogShown(); }));
  EXPECT_FALSE(store()->importOpen());

  // The title bar's entry; the Swagger tab moves the keyboard to its field; a press outside closes.
  click("importButton");
  ASSERT_TRUE(test::waitUntil([&] { return dialogShown(); }));
  click("importTab_swagger");
  EXPECT_TRUE(focusedSoon(QStringLiteral("swaggerUrl")));
  type("abc");
  EXPECT_EQ(textOf("swaggerUrl"), QStringLiteral("abc"));
  pressOutsideDialog();
  EXPECT_TRUE(test::waitUntil([&] { return !dialogShown(); }));
  EXPECT_FALSE(store()->importOpen());

  // Opened again: on the tab asked for, with the fields cleared.
  store()->setImportOpen(true, QStringLiteral("swagger"));
  // Reopening through the store chooses the tab directly, and the empty swaggerUrl shows text
  // typed before the outside press is not kept.
  ASSERT_TRUE(test::waitUntil([&] { return dialogShown(); }));
  EXPECT_TRUE(focusedSoon(QStringLiteral("swaggerUrl")));
  EXPECT_EQ(textOf("swaggerUrl"), QString());
}

TEST_F(ImportDialogTest, CurlTabPreviewsAsYouTypeAndImportsThroughTheChoiceDialog) {
  click("importButton");
  ASSERT_TRUE(focusedSoon(QStringLiteral("curlText")));
  // A body read from a file with @path is refused before any preview: the preview stays hidden,
  // the status explains why and Import is disabled.
  type("curl https://h.test -d @body.json");
  EXPECT_FALSE(shown("curlPreview"));
  EXPECT_TRUE(textOf("curlStatus").startsWith(QStringLiteral("File bodies (@path) can\u2019t be imported.")))
      << textOf("curlStatus").toStdString();
  EXPECT_FALSE(item("curlImportButton")->isEnabled());

  // type() adds to the field's text, so the rejected command is cleared before the next one.
  clearFocusedText();
  type("curl -X POST https://h.test/v1/users -H 'X-Trace: 1' -d '{\"a\":1}'");
  ASSERT_TRUE(shown("curlPreview"));
  EXPECT_EQ(textOf("curlPreviewMethod"), QStringLiteral("POST"));
  // The scheme and host are replaced by the {{baseUrl}} placeholder in the preview URL.
  EXPECT_EQ(textOf("curlPreviewUrl"), QStringLiteral("{{baseUrl}}/v1/users"));
  // Chips are checked by index: chip 1 carries the header count and chip 3 the body kind.
  EXPECT_EQ(item("curlChip1")->property("modelData").toString(), QStringLiteral("1 header"));
  EXPECT_EQ(item("curlChip3")->property("modelData").toString(), QStringLiteral("body \u00b7 raw"));
  saveShot(QStringLiteral("import-curl-preview"));

  // Ctrl+Enter asks how; Escape closes the question first, then the dialog would close.
  key(Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(test::waitUntil([&] { return shown("curlChoice"); }));
  EXPECT_EQ(textOf("curlChoiceDetail_persist"),
            QStringLiteral("Create a collection, save the request, and add environment variables."));
  key(Qt::Key_Escape);
  EXPECT_TRUE(test::waitUntil([&] { return !shown("curlChoice"); }));
  EXPECT_TRUE(dialogShown());

  // Choosing persist with no collection yet creates one named after the host, opens the saved
  // request in the active tab and turns the right sidebar to variables.
  click("curlImportButton");
  clickWhenShown("curlChoice_persist");
  EXPECT_TRUE(test::waitUntil([&] { return !dialogShown() && !shown("curlChoice"); }));
  ASSERT_EQ(app()->collections().size(), 1u);
  EXPECT_EQ(app()->collections()[0].name, "h.test");
  ASSERT_EQ(app()->requests().size(), 1u);
  EXPECT_EQ(app()->tabs()->activeRequestId().toStdString(), app()->requests()[0].id);
  EXPECT_EQ(app()->frame()->rightSidebarTab(), QStringLiteral("variables"));

  // Now a collection exists: the choice names it, and "without saving" opens a dirty tab.
  click("importButton");
  ASSERT_TRUE(focusedSoon(QStringLiteral("curlText")));
  type("curl https://h.test/health");
  click("curlImportButton");
  ASSERT_TRUE(test::waitUntil([&] { return shown("curlChoice"); }));
  EXPECT_EQ(textOf("curlChoiceDetail_persist"),
            QStringLiteral("Save into \u201Ch.test\u201D and create environment variables."));
  // Opening without saving adds no request, so the count stays at one, and the draft keeps the URL
  // as typed, with no placeholder.
  click("curlChoice_open");
  EXPECT_TRUE(test::waitUntil([&] { return !dialogShown(); }));
  EXPECT_EQ(app()->requests().size(), 1u);
  const core::records::Request* draft = app()->tabs()->activeDraft();
  ASSERT_NE(draft, nullptr);
  EXPECT_EQ(draft->url, "https://h.test/health");
}

TEST_F(ImportDialogTest, SwaggerTabIsLockedWhileFetchingAndKeepsTheTriedLinesOfAFailure) {
  std::atomic<bool> release{false};
  std::atomic<bool> serveDocument{true};
  // Every request is held in a 10 ms polling loop until release is set; when pause returns false
  // the handler ends without answering.
  test::LoopbackHttpServer server([&](const test::ReceivedRequest& request, test::ServerConnection& connection) {
    while (!release.load()) {
      if (!connection.pause(std::chrono::milliseconds(10))) return;
    }
    // The document is served only at /openapi.json and everything else gets 404, so the first
    // import succeeds only by reaching that path from the /docs address typed below.
    if (serveDocument.load() && request.target == "/openapi.json")
      connection.respond(200, "OK", {{"Content-Type", "application/json"}},
                         R"({"openapi": "3.0.0", "info": {"title": "Pets"}, "paths": {"/pets": {"get": {}}}})");
    else
      connection.respond(404, "Not Found", {}, "");
  });

  store()->setImportOpen(true, QStringLiteral("swagger"));
  ASSERT_TRUE(focusedSoon(QStringLiteral("swaggerUrl")));
  EXPECT_FALSE(item("swaggerImportButton")->isEnabled());
  type(server.url("/docs").c_str());
  key(Qt::Key_Return);
  // busy holds here because the server is still holding the fetch.
  ASSERT_TRUE(store()->busy());
  EXPECT_TRUE(shown("swaggerStatus"));
  EXPECT_EQ(item("swaggerImportButton")->property("text").toString(), QStringLiteral("Importing\u2026"));
  // Nothing dismisses it or changes its tab meanwhile.
  key(Qt::Key_Escape);
  pressOutsideDialog();
  click("importTab_curl");
  EXPECT_TRUE(dialogShown());
  EXPECT_EQ(store()->importTab(), QStringLiteral("swagger"));
  // Releasing lets all held requests answer at once; the 30 s bound covers every attempt the
  // import makes.
  release = true;
  EXPECT_TRUE(test::waitUntil([&] { return !dialogShown(); }, std::chrono::seconds(30)));
  ASSERT_EQ(app()->collections().size(), 1u);
  EXPECT_EQ(app()->collections()[0].name, "Pets");

  // With the document withheld every path gets 404, so the import fails, the alert shows and the
  // dialog stays open.
  serveDocument = false;
  store()->setImportOpen(true, QStringLiteral("swagger"));
  ASSERT_TRUE(focusedSoon(QStringLiteral("swaggerUrl")));
  type(server.url("/docs").c_str());
  click("swaggerImportButton");
  ASSERT_TRUE(test::waitUntil([&] { return shown("swaggerAlert"); }, std::chrono::seconds(30)));
  EXPECT_TRUE(dialogShown());
  const QString message = textOf("swaggerErrorText");
  EXPECT_TRUE(message.startsWith(QStringLiteral("Could not load an OpenAPI document from that URL.\nTried:\n")));
  // Preformatted: one line of the block per attempt.
  QQuickItem* block = item("swaggerErrorText");
  // The message's heading takes two lines, so ten or more lines means several attempts are listed
  // under it.
  EXPECT_GE(block->property("lineCount").toInt(), 10);
  saveShot(QStringLiteral("import-swagger-failed"));
}

TEST_F(ImportDialogTest, APostmanFileDroppedOnTheZoneIsImported) {
  store()->setImportOpen(true, QStringLiteral("postman"));
  ASSERT_TRUE(test::waitUntil([&] { return shown("postmanDropZone"); }));
  QQuickItem* zone = item("postmanDropZone");
  EXPECT_EQ(textOf("postmanDropLabel"), QStringLiteral("Choose or drop JSON file"));

  QMimeData mime;
  mime.setUrls(
      {QUrl::fromLocalFile(test::fixturePath(QStringLiteral("postman/seven_levels.postman_collection.json")))});
  // The drag events go straight to the view at the zone's centre: enter and move set dragOver, and
  // the drop must clear it.
  const QPoint at = center(zone);
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &move);
  settle();
  EXPECT_TRUE(zone->property("dragOver").toBool());
  QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &drop);
  EXPECT_FALSE(zone->property("dragOver").toBool());
  EXPECT_TRUE(test::waitUntil([&] { return !dialogShown(); }, std::chrono::seconds(10)));
  ASSERT_EQ(app()->collections().size(), 1u);
  EXPECT_EQ(app()->collections()[0].name, "Seven levels");
  // The imported collection becomes the tree's active collection.
  EXPECT_EQ(app()->tree()->activeCollectionId(), app()->collections()[0].id);
}

}  // namespace
}  // namespace vexlo::ui
