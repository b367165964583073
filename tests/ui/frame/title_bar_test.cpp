// The title bar through the real QML offscreen: the controls in their order and sizes, the Close
// button's hover colours, tooltips beneath their controls, the view-only badge, and the
// application menu's commands reaching the window (a forced close cancels a running send).
#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QtTest/QTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include "host/http/bridge_http_exchange.h"
#include "support/loopback_http_server.h"
#include "support/main_window_fixture.h"
#include "support/quick_items.h"
#include "support/test_env.h"

namespace vexlo::ui {
namespace {

class TitleBarTest : public test::MainWindowFixture {
 protected:
  TitleBarTest() : server(test::replyWhenReleased(holdReplies, 200, "OK", {}, "ok")) {}

  void SetUp() override {
    test::MainWindowFixture::SetUp();
    core::app_state::AppState::Options options;
    options.ephemeral = true;
    options.httpExchange = std::make_shared<host::http::BridgeHttpExchange>(bridge);
    manager.setAppStateOptions(options);
    openMain();
    activate();
  }
  void TearDown() override { holdReplies = false; }

  // Points at the item the way a pointer arrives: from beside it, then onto it.
  void pointAt(QQuickItem* target) {
    const QPoint centre = center(target);
    QTest::mouseMove(view, centre - QPoint(3, 0));
    QTest::mouseMove(view, centre);
  }
  QQuickItem* waitForTip(const QString& text) {
    QQuickItem* tip = nullptr;
    EXPECT_TRUE(test::waitUntil([&] {
      tip = item("tipText:" + text);
      return tip && tip->isVisible() && tip->width() > 0;
    })) << text.toStdString();
    settle();
    return tip;
  }
  // The tooltip popups that exist in the window, shown or not.
  int tooltipPopups() {
    int count = 0;
    std::function<void(QObject*)> walk = [&](QObject* object) {
      if (object->inherits("QQuickToolTip")) ++count;
      for (QObject* child : object->children()) walk(child);
      if (auto* item = qobject_cast<QQuickItem*>(object)) {
        for (QQuickItem* child : item->childItems()) {
          if (child->parent() != item) walk(child);  // not reached through children() above
        }
      }
    };
    walk(view->contentItem());
    return count;
  }

  std::atomic<bool> holdReplies{false};
  test::LoopbackHttpServer server;
};

TEST_F(TitleBarTest, ControlsInOrderWithCaptionButtonsAtTheRightEdge) {
  QQuickItem* bar = item("titleBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->height(), 44.0);
  const char* order[] = {"productLogo",     "productName",    "requestSearchButton", "environmentSwitcher",
                         "titleBarDivider", "importButton",   "historyToggle",       "themeToggle",
                         "minimizeButton",  "maximizeButton", "closeButton"};
  double previousRight = -1;
  for (const char* name : order) {
    QQuickItem* control = item(name);
    ASSERT_NE(control, nullptr) << name;
    ASSERT_TRUE(control->isVisible()) << name;
    const QRectF r = sceneRect(control);
    EXPECT_GE(r.left(), previousRight) << name;
    previousRight = r.right();
  }
  for (const char* name : {"minimizeButton", "maximizeButton", "closeButton"}) {
    EXPECT_EQ(item(name)->width(), 46.0) << name;
    EXPECT_EQ(item(name)->height(), 44.0) << name;
  }
  EXPECT_EQ(sceneRect(item("closeButton")).right(), view->width());
  // Nothing marks a view-only user here.
  EXPECT_FALSE(item("viewOnlyBadge")->isVisible());

  // Close turns red under the pointer, with a white glyph.
  pointAt(item("closeButton"));
  settle();
  const QRectF close = sceneRect(item("closeButton"));
  const QImage shot = view->grabWindow();
  EXPECT_EQ(shot.pixelColor(QPoint(int(close.left()) + 4, int(close.top()) + 4)), QColor("#e81123"));
  EXPECT_EQ(item("closeButton")->property("glyphColor").value<QColor>(), QColor("#ffffff"));
  saveShot("title-bar-dark");
  app()->frame()->toggleTheme();
  settle();
  saveShot("title-bar-light");
}

// A tooltip's popup is made when its control has been hovered for a moment, and dropped when the
// pointer leaves: a window has dozens of them (two on every sidebar row) and shows one at a time.
TEST_F(TitleBarTest, TooltipsSitEightPixelsBelowTheirControlCentred) {
  EXPECT_EQ(tooltipPopups(), 0);
  struct Case {
    const char* control;
    QString tip;
  };
  const Case cases[] = {
      {"importButton", "Import cURL, Postman, or Swagger"},
      {"requestSearchButton", "Search requests (Ctrl+K)"},
      {"themeToggle", "Switch to light mode"},
      {"historyToggle", "History"},
  };
  for (const Case& c : cases) {
    QQuickItem* control = item(c.control);
    pointAt(control);
    QQuickItem* tip = waitForTip(c.tip);
    ASSERT_NE(tip, nullptr) << c.control;
    // The text sits inside the tooltip's padding: its box is measured through its parent.
    const QRectF box = sceneRect(tip->parentItem());
    const QRectF r = sceneRect(control);
    EXPECT_NEAR(box.top(), r.bottom() + 8, 1.0) << c.control;
    EXPECT_NEAR(box.center().x(), r.center().x(), 1.0) << c.control;
    EXPECT_LE(box.right(), view->width() - 8 + 0.5) << c.control;
    QTest::mouseMove(view, QPoint(view->width() / 2, view->height() / 2));
    EXPECT_TRUE(test::waitUntil([&] { return !shown("tipText:" + c.tip); })) << c.control;
    EXPECT_TRUE(test::waitUntil([&] { return tooltipPopups() == 0; })) << c.control;
  }
}

TEST_F(TitleBarTest, ViewOnlyBadgeIsCentredWithItsExplanation) {
  core::app_state::WorkspaceData* data = app()->data();
  data->signedIn = true;
  data->currentRole = "viewer";
  Q_EMIT data->roleChanged();
  settle();
  QQuickItem* badge = item("viewOnlyBadge");
  ASSERT_TRUE(badge->isVisible());
  EXPECT_NEAR(sceneRect(badge).center().x(), sceneRect(item("titleBar")).center().x(), 1.0);
  pointAt(badge);
  EXPECT_NE(waitForTip("You can send requests and explore, but changes are not saved to this shared workspace."),
            nullptr);
  saveShot("title-bar-view-only");

  data->currentRole = "member";
  Q_EMIT data->roleChanged();
  settle();
  EXPECT_FALSE(badge->isVisible());
}

TEST_F(TitleBarTest, MenuCommandsToggleTheSidebarAndForceCloseASendingTab) {
  const bool open = app()->frame()->sidebarOpen();
  manager.handleMenuEvent("toggle-sidebar");
  EXPECT_EQ(app()->frame()->sidebarOpen(), !open);
  manager.handleMenuEvent("toggle-sidebar");
  EXPECT_EQ(app()->frame()->sidebarOpen(), open);

  // A changed draft whose request is being sent.
  core::tabs::TabsStore* tabs = app()->tabs();
  tabs->createNewRequest();
  tabs->patchDraft(QVariantMap{{"url", QString::fromStdString(server.url("/slow"))}});
  holdReplies = true;
  app()->send()->sendActive();
  ASSERT_TRUE(test::waitUntil([&] { return server.requests().size() == 1; }));
  const std::string tabId = tabs->activeTabIdText().toStdString();
  ASSERT_TRUE(app()->send()->inFlightRequestId(tabId).has_value());

  // Closed without the "Save changes?" prompt, and the send is cancelled.
  manager.handleMenuEvent("force-close-tab");
  EXPECT_EQ(tabs->count(), 0);
  EXPECT_EQ(tabs->closePromptTabIdText(), "");
  EXPECT_TRUE(test::waitUntil([&] { return !app()->send()->inFlightRequestId(tabId).has_value(); }));
  EXPECT_FALSE(app()->send()->activeSending());
}

}  // namespace
}  // namespace vexlo::ui
