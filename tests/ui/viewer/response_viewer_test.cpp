// The response pane through the real QML offscreen: real sends to a loopback server produce the
// responses; panes, find and the full-response banner are driven with mouse and key events.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <atomic>
#include <memory>
#include <string>

#include "core/scripts/script_runner.h"
#include "host/bridge.h"
#include "host/commands.h"
#include "host/http/bridge_http_exchange.h"
#include "host/http/bridge_response_files.h"
#include "support/await_task.h"
#include "support/loopback_http_server.h"
#include "support/main_window_fixture.h"
#include "support/quick_items.h"
#include "support/test_env.h"

namespace vexlo::ui {
namespace {

using core::viewer::ResponseViewer;

// The canned answer the loopback server gives to every request. delayMs holds the answer back so
// that the working state can be observed.
struct Reply {
  int status = 200;
  std::string reason = "OK";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  int delayMs = 0;
};

class ResponseViewerTest : public test::MainWindowFixture {
 protected:
  // The handler reads the current reply with atomic_load while the test thread swaps it with
  // atomic_store. Each request uses a snapshot of the reply taken when it arrives. When pause
  // returns false, the handler returns without writing a response.
  ResponseViewerTest()
      : server([this](const test::ReceivedRequest&, test::ServerConnection& connection) {
          const Reply r = *std::atomic_load(&reply);
          if (r.delayMs > 0 && !connection.pause(std::chrono::milliseconds(r.delayMs))) return;
          connection.respond(r.status, r.reason, r.headers, r.body);
        }) {}

  // Commands are registered on the bridge, and the app-state options send HTTP, response files and
  // scripts through the real bridge and script engine. These options are set before any test calls
  // openMain. The default reply (200 OK, empty body) means the handler never sees a null reply.
  void SetUp() override {
    test::MainWindowFixture::SetUp();
    host::registerCommands(bridge, state);
    core::app_state::AppState::Options options;
    options.ephemeral = true;
    options.httpExchange = std::make_shared<host::http::BridgeHttpExchange>(bridge);
    options.responseFiles = std::make_shared<host::http::BridgeResponseFiles>(bridge);
    options.scriptRunner = core::scripts::engineScriptRunner();
    manager.setAppStateOptions(options);
    respondWith(Reply{});
  }

  // Replaces the reply for all later requests. A request already being handled keeps the snapshot
  // it took.
  void respondWith(Reply r) { std::atomic_store(&reply, std::make_shared<const Reply>(std::move(r))); }

  ResponseViewer* viewer() { return app()->viewer(); }

  // A new request tab aimed at the server, with an optional post-response script.
  void openRequest(const std::string& path = "/", const std::string& postResponse = "") {
    app()->tabs()->createNewRequest();
    QVariantMap scripts{{QStringLiteral("preRequest"), QString()},
                        {QStringLiteral("postResponse"), QString::fromStdString(postResponse)}};
    app()->tabs()->patchDraft(QVariantMap{{QStringLiteral("url"), QString::fromStdString(server.url(path))},
                                          {QStringLiteral("scripts"), scripts}});
    // The pane is made asynchronously: its items exist once the loader is ready (status 1).
    ASSERT_TRUE(test::waitUntil([&] {
      QQuickItem* loader = item("responseLoader");
      return loader && loader->property("status").toInt() == 1 && shown("responsePane");
    }));
    waitForEditor();
  }
  // Sends the active tab (the editor's Send button belongs to the editor) and waits until the
  // panes show the response.
  void sendAndWait() {
    // The counter is read before sending so that an earlier response cannot satisfy the wait. The
    // wait ends only when a new preparation has finished, with up to 15 s for large bodies.
    const int before = viewer()->preparedCount();
    app()->send()->sendActive();
    ASSERT_TRUE(test::waitUntil([&] { return viewer()->preparedCount() > before && !viewer()->preparing(); },
                                std::chrono::milliseconds(15000)));
    settle();
  }
  QString textOf(const QString& name) {
    QQuickItem* found = item(name);
    return found ? found->property("text").toString() : QString();
  }
  // The text of every block a list view has made, joined.
  QString shownBlocks(const QString& viewName) {
    QQuickItem* list = item(viewName);
    if (!list) return {};
    QQuickItem* content = list->property("contentItem").value<QQuickItem*>();
    QStringList texts;
    for (QQuickItem* child : content->childItems()) {
      for (QQuickItem* inner : child->childItems()) {
        if (inner->objectName().startsWith(QStringLiteral("block:"))) {
          texts << inner->property("text").toString();
        }
      }
    }
    return texts.join(QLatin1Char('\n'));
  }

  // Members are destroyed in reverse order, so the server, whose handler captures this, stops
  // before the reply and the bridge go away.
  host::Bridge bridge;
  std::shared_ptr<const Reply> reply;
  test::LoopbackHttpServer server;
};

TEST_F(ResponseViewerTest, ShowsWorkingThenTheResponseAndSwitchesPanesByClick) {
  openMain();
  openRequest();
  EXPECT_TRUE(shown("idleHint"));

  // The 400 ms delay keeps the request in flight long enough to see the working text, the elapsed
  // counter and the disabled pane buttons.
  respondWith(
      Reply{200,
            "OK",
            {{"Content-Type", "application/json"}, {"Set-Cookie", "a=1"}, {"ETag", "\"v1\""}, {"X-Custom", "yes"}},
            R"({"name":"Ada","tags":["x","y"],"ok":true})",
            400});
  app()->send()->sendActive();
  ASSERT_TRUE(test::waitUntil([&] { return shown("workingText"); }));
  EXPECT_EQ(textOf("workingText"), QStringLiteral("Working…"));
  ASSERT_TRUE(test::waitUntil([&] { return textOf("elapsedText").endsWith(QStringLiteral(" s")); }));
  // While sending the pane buttons are there but disabled, and there is no summary.
  QQuickItem* rawButton = item("paneButton:raw");
  ASSERT_NE(rawButton, nullptr);
  EXPECT_FALSE(rawButton->isEnabled());
  EXPECT_FALSE(shown("responseSummary"));
  ASSERT_TRUE(test::waitUntil([&] { return viewer()->viewState() == "response" && !viewer()->preparing(); },
                              std::chrono::milliseconds(10000)));
  settle();

  EXPECT_EQ(textOf("responseStatus"), QStringLiteral("200 OK"));
  EXPECT_TRUE(textOf("responseLatency").endsWith(QStringLiteral(" ms")));
  // The body {"name":"Ada","tags":["x","y"],"ok":true} is exactly 41 bytes, so the size shows as
  // "41 B".
  EXPECT_EQ(textOf("responseSize"), QStringLiteral("41 B"));
  saveShot(QStringLiteral("viewer-pretty"));
  // Pretty: beautified, coloured, with line numbers.
  ASSERT_TRUE(shown("prettyView"));
  // The check accepts the key either entity-escaped or plain, depending on how the coloured blocks
  // are marked up.
  EXPECT_TRUE(shownBlocks("prettyView").contains(QStringLiteral("&quot;name&quot;")) ||
              shownBlocks("prettyView").contains(QStringLiteral("\"name\"")));

  click("paneButton:raw");
  EXPECT_EQ(viewer()->responsePane(), QStringLiteral("raw"));
  ASSERT_TRUE(shown("rawView"));
  EXPECT_FALSE(shown("prettyView"));
  // The raw pane shows the body indented by two spaces per level, one block per line.
  EXPECT_EQ(shownBlocks("rawView"),
            QStringLiteral("{\n  \"name\": \"Ada\",\n  \"tags\": [\n    \"x\",\n    \"y\"\n  ],\n  \"ok\": true\n}"));

  click("paneButton:headers");
  ASSERT_TRUE(shown("headersView"));
  // Groups in their fixed order: Content, Caching, Cookies, Other.
  QQuickItem* content = item("headerGroup:content");
  QQuickItem* caching = item("headerGroup:caching");
  QQuickItem* cookies = item("headerGroup:cookies");
  QQuickItem* other = item("headerGroup:other");
  ASSERT_TRUE(content && caching && cookies && other);
  EXPECT_LT(sceneRect(content).top(), sceneRect(caching).top());
  EXPECT_LT(sceneRect(caching).top(), sceneRect(cookies).top());
  EXPECT_LT(sceneRect(cookies).top(), sceneRect(other).top());
  saveShot(QStringLiteral("viewer-headers"));
  // The copy button is named by the header's lower-cased name, and it copies only the header's
  // value.
  click("copyHeader:x-custom");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("yes"));

  click("paneButton:preview");
  ASSERT_TRUE(shown("jsonTree"));
  // Tree rows are created lazily, so the test waits for row 2 before reading rows 0 and 1. The
  // root object shows its member count as "{3}".
  ASSERT_TRUE(test::waitUntil([&] { return item("treeValue:2") != nullptr; }));
  EXPECT_EQ(item("treeValue:0")->property("text").toString(), QStringLiteral("{3}"));
  EXPECT_EQ(item("treeValue:1")->property("text").toString(), QStringLiteral("\"Ada\""));
  saveShot(QStringLiteral("viewer-tree"));
  // The theme is switched so the tree and pretty panes are also captured in light colours.
  app()->frame()->toggleTheme();
  settle();
  saveShot(QStringLiteral("viewer-tree-light"));
  click("paneButton:pretty");
  saveShot(QStringLiteral("viewer-pretty-light"));
  click("paneButton:preview");

  click("paneButton:tests");
  ASSERT_TRUE(shown("noTests"));
  // Centred in the pane, nothing of it cut off at the top.
  const QRectF testsPane = sceneRect(item("testsView"));
  const QRectF noTests = sceneRect(item("noTests"));
  EXPECT_GE(noTests.top(), testsPane.top());
  EXPECT_NEAR(noTests.center().y(), testsPane.center().y(), 2);
  saveShot(QStringLiteral("viewer-no-tests"));

  // In a narrow pane the pane buttons give way and scroll; the summary and the buttons stay inside.
  view->resize(700, view->height());
  settle();
  QQuickItem* strip = item("paneStrip");
  ASSERT_NE(strip, nullptr);
  EXPECT_LT(strip->width(), strip->property("contentWidth").toReal());
  const QRectF pane = sceneRect(item("responsePane"));
  EXPECT_LE(sceneRect(item("saveButton")).right(), pane.right());
  EXPECT_LE(sceneRect(item("responseSummary")).right(), sceneRect(item("findButton")).left());
  EXPECT_GE(sceneRect(item("responseSummary")).left(), sceneRect(strip).right());
  // The wheel scrolls the clipped strip sideways.
  const QPointF over = sceneRect(strip).center();
  // A purely vertical wheel step of -120 over the strip must move it sideways, so contentX rises
  // above 0.
  QWheelEvent wheel(over, view->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QGuiApplication::sendEvent(view, &wheel);
  settle();
  EXPECT_GT(strip->property("contentX").toReal(), 0);
  saveShot(QStringLiteral("viewer-narrow"));
}

TEST_F(ResponseViewerTest, FindCountsMatchesMovesWithEnterAndKeepsTheCurrentOneInSight) {
  std::string body;
  for (int i = 1; i <= 3000; ++i)
    body += (i == 40 || i == 1500 || i == 2900 ? "Needle at " : "line ") + std::to_string(i) + "\n";
  respondWith(Reply{200, "OK", {{"Content-Type", "text/plain"}}, body});
  openMain();
  activate();
  openRequest();
  sendAndWait();
  click("paneButton:raw");

  key(Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(shown("findBar"));
  EXPECT_EQ(focusName(), QStringLiteral("findField"));
  type("needle ");
  ASSERT_TRUE(test::waitUntil([&] { return textOf("findCounter") == QStringLiteral("1 of 3"); }));
  key(Qt::Key_Return);
  EXPECT_EQ(textOf("findCounter"), QStringLiteral("2 of 3"));
  settle();
  // The current match (line 1500, far below the first screen) was brought into the middle of the view.
  QQuickItem* view = item("rawView");
  // Scrolling to the match can take several frames, so the predicate settles before each check and
  // then requires the whole match inside the raw view.
  ASSERT_TRUE(test::waitUntil([&] {
    settle();
    QQuickItem* current = item("currentMatch");
    if (!current) return false;
    const QRectF r = sceneRect(current);
    const QRectF v = sceneRect(view);
    return r.top() >= v.top() && r.bottom() <= v.bottom();
  }));
  // Two more presses go 2 → 3 → 1, wrapping past the last match. Shift+Return then goes back to 3,
  // and the previous button goes to 2.
  key(Qt::Key_Return);
  key(Qt::Key_Return);
  EXPECT_EQ(textOf("findCounter"), QStringLiteral("1 of 3"));  // wraps
  key(Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(textOf("findCounter"), QStringLiteral("3 of 3"));
  click("previousMatch");
  EXPECT_EQ(textOf("findCounter"), QStringLiteral("2 of 3"));

  // The Headers pane is not searched; back on Pretty the matches are counted again.
  click("paneButton:headers");
  // Switching to the Headers pane resets the counter, and returning to Pretty counts the same
  // three matches again.
  ASSERT_TRUE(test::waitUntil([&] { return textOf("findCounter") == QStringLiteral("No matches"); }));
  click("paneButton:pretty");
  ASSERT_TRUE(test::waitUntil([&] { return textOf("findCounter") == QStringLiteral("1 of 3"); }));

  click("findField");
  key(Qt::Key_A, Qt::ControlModifier);
  type("zzz");
  ASSERT_TRUE(test::waitUntil([&] { return textOf("findCounter") == QStringLiteral("No matches"); }));
  // Escape both hides the bar and clears the query.
  key(Qt::Key_Escape);
  EXPECT_FALSE(shown("findBar"));
  EXPECT_EQ(viewer()->findQuery(), QString());
  // The toolbar button toggles the bar.
  click("findButton");
  EXPECT_TRUE(shown("findBar"));
  click("findButton");
  EXPECT_FALSE(shown("findBar"));
}

TEST_F(ResponseViewerTest, ASpilledBodyIsBrowsedByHeadAndTailAndSavedWhole) {
  // 5 MB of text: the engine keeps a 200,000-character preview and spills the rest.
  std::string body;
  // Rows are appended until the body reaches 5 MiB. The extra 64 bytes reserved cover the last
  // row's overshoot and "THE END".
  body.reserve(5 * 1024 * 1024 + 64);
  for (int i = 0; body.size() < 5 * 1024 * 1024; ++i)
    body += "row " + std::to_string(i) + " .........................\n";
  body += "THE END";
  respondWith(Reply{200, "OK", {{"Content-Type", "text/plain"}}, body});
  openMain();
  openRequest();
  sendAndWait();
  click("paneButton:raw");

  ASSERT_TRUE(shown("showFullResponse"));
  EXPECT_EQ(textOf("showFullResponse"),
            QStringLiteral("Response is 5.0 MB. Showing a truncated view — show full response"));
  // Before the full response is requested, only the preview is searchable, so the tail marker is
  // absent.
  EXPECT_FALSE(viewer()->searchedText().contains(QStringLiteral("THE END")));
  click("paneButton:preview");
  // For this large text body the Preview pane falls back to the pretty kind.
  EXPECT_EQ(viewer()->previewKind(), QStringLiteral("pretty"));

  const int before = viewer()->preparedCount();
  // Showing the full response triggers a new preparation, which is waited for through the prepared
  // counter.
  click("showFullResponse");
  ASSERT_TRUE(test::waitUntil([&] { return viewer()->preparedCount() > before; }, std::chrono::milliseconds(15000)));
  settle();
  EXPECT_TRUE(
      textOf("bannerText").startsWith(QStringLiteral("Full response (5.0 MB) — viewer shows the start and end only.")));
  EXPECT_EQ(textOf("previewNotice"), QStringLiteral("Preview is not available for very large responses. Use Pretty or "
                                                    "Raw, or Copy / Save for the full file."));
  click("paneButton:raw");
  const QString raw = viewer()->searchedText();
  EXPECT_TRUE(raw.startsWith(QStringLiteral("row 0 ")));
  EXPECT_TRUE(raw.endsWith(QStringLiteral("THE END")));
  EXPECT_TRUE(raw.contains(QStringLiteral("not shown in the viewer (Copy and Save include the entire file) …")));
  // Only the head, the tail and the omission notice are kept, which stays far below the 5 MB body.
  EXPECT_LE(raw.size(), 240'200);

  // Save offers "response.txt" in the downloads folder (here home, which has none) and copies the
  // spill file byte for byte.
  QTemporaryDir dir;
  // HOME is pointed at an empty temporary directory only until the dialog is visible. The
  // suggested file therefore lands in that directory, since it has no downloads folder. HOME is
  // restored right after.
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", dir.path().toLocal8Bit());
  click("saveButton");
  QObject* dialog = view->rootObject()->findChild<QObject*>(QStringLiteral("saveDialog"));
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return dialog->property("visible").toBool(); }));
  qputenv("HOME", home);
  const QString path = dir.filePath(QStringLiteral("response.txt"));
  EXPECT_EQ(dialog->property("selectedFile").toUrl().toLocalFile(), path);
  EXPECT_EQ(dialog->property("fileMode").toInt(), 2);  // FileDialog.SaveFile
  // No filters of its own: the dialog keeps Qt's "All Files (*)", not an empty choice.
  EXPECT_EQ(dialog->property("nameFilters").toStringList(), QStringList{QStringLiteral("All Files (*)")});
  acceptFileDialog();
  // The spill file is copied asynchronously, so the test waits until the saved file has the body's
  // full byte count and then compares the contents.
  ASSERT_TRUE(test::waitUntil([&] { return QFileInfo(path).size() == static_cast<qint64>(body.size()); }));
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.size(), static_cast<qint64>(body.size()));
  EXPECT_EQ(saved.readAll().toStdString(), body);

  // Copy takes the whole file as well.
  click("copyButton");
  ASSERT_TRUE(test::waitUntil([&] { return viewer()->copyTip() == QStringLiteral("Copied"); }));
  // The body is ASCII, so the clipboard's character count equals the body's byte count only if the
  // whole file was copied.
  EXPECT_EQ(QGuiApplication::clipboard()->text().size(), static_cast<qsizetype>(body.size()));
}

TEST_F(ResponseViewerTest, AFailingTestSwitchesToTestResultsOncePerSend) {
  // The 500 status makes the first pm.test throw while the second passes, which gives the "1
  // failed" badge.
  respondWith(Reply{500, "Internal Server Error", {{"Content-Type", "text/plain"}}, "boom"});
  openMain();
  openRequest(
      "/",
      "pm.test('status is 200', () => { if (pm.response.code !== 200) throw new Error('got ' + pm.response.code); });"
      "pm.test('has body', () => {});");
  sendAndWait();
  EXPECT_EQ(viewer()->responsePane(), QStringLiteral("tests"));
  EXPECT_EQ(textOf("testsBadge"), QStringLiteral("1 failed"));
  EXPECT_EQ(textOf("responseStatus"), QStringLiteral("500 Internal Server Error"));
  ASSERT_TRUE(shown("testRow:0"));
  saveShot(QStringLiteral("viewer-tests-failed"));

  // The user leaves the pane: it stays left while the results stay the same, whatever else of
  // the tab's state changes.
  click("paneButton:pretty");
  EXPECT_EQ(viewer()->responsePane(), QStringLiteral("pretty"));
  // A change to other tab state with unchanged test results must not pull the pane back to Test
  // results.
  app()->send()->setActiveShowFullResponse(true);
  settle();
  EXPECT_EQ(viewer()->responsePane(), QStringLiteral("pretty"));

  // The next send fails the test again: back to Test results.
  sendAndWait();
  EXPECT_EQ(viewer()->responsePane(), QStringLiteral("tests"));
}

TEST_F(ResponseViewerTest, FailuresAreExplainedAndAScriptErrorLeavesTheResponse) {
  openMain();
  // "{{missing}}" has no value, so the send fails before any request reaches the server. The error
  // explanation is shown in place of the panes.
  openRequest("/{{missing}}");
  app()->send()->sendActive();
  ASSERT_TRUE(test::waitUntil([&] { return shown("errorExplanation"); }));
  EXPECT_EQ(textOf("errorTitle"), QStringLiteral("Some variables have no value"));
  EXPECT_EQ(textOf("errorDetail"), QStringLiteral("{{missing}}"));
  EXPECT_FALSE(shown("paneButton:pretty"));

  // A post-response script that throws: the response stays, with the one-line strip under it.
  app()->tabs()->patchDraft(
      QVariantMap{{QStringLiteral("url"), QString::fromStdString(server.url("/"))},
                  {QStringLiteral("scripts"),
                   QVariantMap{{QStringLiteral("preRequest"), QString()},
                               {QStringLiteral("postResponse"), QStringLiteral("throw new Error('bad')")}}}});
  // The request now succeeds and only the post-response script throws. The response stays in the
  // Pretty pane, and the failure shows in the one-line strip.
  sendAndWait();
  ASSERT_TRUE(shown("errorStrip"));
  EXPECT_TRUE(viewer()->errorLine().startsWith(QStringLiteral("The post-response script failed: ")));
  EXPECT_TRUE(viewer()->errorLine().endsWith(QStringLiteral(" — Fix the script in the Scripts tab, then send again.")));
  EXPECT_TRUE(shown("prettyView"));
}

TEST_F(ResponseViewerTest, PreviewShowsHtmlWithoutFetchingImagesAndTreesByPages) {
  // HTML: shown as rich text, the theme named, and the image it points at never requested.
  const std::string html = "<html><head><title>t</title></head><body><h1>Hello</h1><img src=\"" +
                           server.url("/tracker.png") + "\"></body></html>";
  respondWith(Reply{200, "OK", {{"Content-Type", "text/html"}}, html});
  openMain();
  openRequest();
  sendAndWait();
  click("paneButton:preview");
  ASSERT_TRUE(shown("previewHtml"));
  EXPECT_TRUE(viewer()->previewHtml().contains(QStringLiteral("<meta name=\"color-scheme\" content=\"dark\">")));
  // Laid out off the UI thread, then painted: the heading's pixels differ from the background.
  QQuickItem* page = item("previewHtmlDocument");
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return page->property("plainText").toString().startsWith("Hello"); }));
  settle();
  const QImage frame = view->grabWindow();
  // The page rectangle is clipped to the grabbed frame, then trimmed to its top 40 px, where the
  // heading sits. The background is sampled near that strip's bottom-right corner.
  const QRect heading = sceneRect(page).toRect().intersected(frame.rect()).adjusted(0, 0, 0, -(page->height() - 40));
  ASSERT_FALSE(heading.isEmpty());
  const QRgb background = frame.pixel(heading.right() - 2, heading.bottom() - 2);
  int inked = 0;
  for (int y = heading.top(); y <= heading.bottom(); ++y)
    for (int x = heading.left(); x <= heading.left() + 120; ++x) inked += frame.pixel(x, y) != background;
  EXPECT_GT(inked, 50);
  // The 300 ms wait gives a stray image fetch time to reach the server before the count is
  // checked. Only the page request itself may appear.
  QTest::qWait(300);
  settle();
  EXPECT_EQ(server.requests().size(), 1u);

  // An image: decoded from the Base64 body into a picture.
  const QByteArray png = QByteArray::fromBase64(
      "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAFklEQVR4nGP8z8DAwMDAxMDAwMDAAAANHQEDasKb6QAAAABJRU5ErkJggg==");
  respondWith(Reply{200, "OK", {{"Content-Type", "image/png"}}, png.toStdString()});
  sendAndWait();
  ASSERT_TRUE(test::waitUntil([&] {
    QQuickItem* image = item("previewImage");
    // Status 1 is Image.Ready. The test also expects a 2×2 source size, which shows the Base64
    // body was decoded into a picture.
    return image && image->isVisible() && image->property("status").toInt() == 1;  // Image.Ready
  }));
  EXPECT_EQ(item("previewImage")->property("sourceSize").toSize(), QSize(2, 2));

  // A tree with a large array: collapsed at first; expanding shows 200 members and a button for more.
  std::string items = "{\"items\":[";
  for (int i = 0; i < 250; ++i) items += (i ? "," : "") + std::to_string(i);
  items += "]}";
  respondWith(Reply{200, "OK", {{"Content-Type", "application/json"}}, items});
  sendAndWait();
  ASSERT_TRUE(test::waitUntil([&] { return shown("treeRow:1"); }));
  // Collapsed, the tree has two rows, the root object and the "items" array (row 1).
  EXPECT_EQ(viewer()->jsonTree()->count(), 2);
  click("treeToggle:1");
  // Expanding the 250-member array shows the first 200 members and one "show more" row. That makes
  // 2 + 200 + 1 = 203 rows, with the button at index 202.
  ASSERT_EQ(viewer()->jsonTree()->count(), 2 + 200 + 1);
  QQuickItem* tree = item("jsonTree");
  // The view is scrolled to its end so that the delegate for the last row exists and can be
  // clicked.
  QMetaObject::invokeMethod(tree, "positionViewAtEnd");
  settle();
  ASSERT_TRUE(shown("treeMore:202"));
  EXPECT_EQ(textOf("treeMore:202"), QStringLiteral("Show 50 more (50 hidden)"));
  click("treeMore:202");
  // "Show more" reveals the remaining 50 members and drops the button, leaving 2 + 250 rows.
  EXPECT_EQ(viewer()->jsonTree()->count(), 2 + 250);
}

TEST_F(ResponseViewerTest, OpenPostResponseScriptShowsTheEditorsScriptTab) {
  openMain();
  openRequest();
  sendAndWait();
  click("paneButton:tests");
  ASSERT_TRUE(test::waitUntil([&] { return shown("openPostResponseScript"); }));
  // The pre-request script tab is selected first, so the click must visibly switch the editor to
  // Scripts and its post-response tab.
  app()->editor()->setScriptTab("pre-request");
  click("openPostResponseScript");
  EXPECT_EQ(app()->editor()->editorTab(), "scripts");
  EXPECT_EQ(app()->editor()->scriptTab(), "post-response");
  ASSERT_TRUE(test::waitUntil([&] { return shown("scriptEditor"); }));
  EXPECT_EQ(item("scriptHint")->property("text").toString(),
            QStringLiteral(
                "Runs after the response. Use pm.test() for assertions \u2014 results appear under Test results."));
}

}  // namespace
}  // namespace vexlo::ui
