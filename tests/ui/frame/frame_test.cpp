// The frame with the real QML, offscreen: stored pane sizes and flags, swap order and drags,
// shortcuts, the splitter's keys, theme repaint, the start-up failure strip, menus by keyboard,
// popups at a zoom, tooltips and notifications.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleBridgePlugin>
#include <QDir>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QtPlugin>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include "core/app_paths.h"
#include "core/app_state/layout_prefs.h"
#include "core/local_storage.h"
#include "host/deep_links.h"
#include "host/host_state.h"
#include "support/main_window_fixture.h"
#include "support/quick_items.h"
#include "support/test_env.h"
#include "ui/shell/window_context.h"
#include "ui/shell/window_manager.h"

// A bridge of the accessibility layer, as a platform's screen-reader bridge is one: it records the
// name changes Qt sends. (Qt hands events to its update handlers only while a screen reader is
// active, which never happens offscreen; bridges get them always.)
namespace vexlo::ui::test_bridge {

struct NameChange {
  QAccessible::Role role;
  std::string name;
};

inline std::vector<NameChange>& nameChanges() {
  static std::vector<NameChange> changes;
  return changes;
}

class RecordingBridge : public QAccessibleBridge {
 public:
  void setRootObject(QAccessibleInterface*) override {}
  void notifyAccessibilityUpdate(QAccessibleEvent* event) override {
    if (event->type() != QAccessible::NameChanged) return;
    QAccessibleInterface* iface = event->accessibleInterface();
    if (iface) nameChanges().push_back({iface->role(), iface->text(QAccessible::Name).toStdString()});
  }
};

class RecordingBridgePlugin : public QAccessibleBridgePlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "recording_bridge.json")
 public:
  QAccessibleBridge* create(const QString&) override { return new RecordingBridge; }
};

}  // namespace vexlo::ui::test_bridge

Q_IMPORT_PLUGIN(RecordingBridgePlugin)

namespace vexlo::ui {
namespace {

using test::findItem;

class FrameTest : public test::MainWindowFixture {
 protected:
  core::app_state::FrameState* frame() { return context->appState()->frame(); }
  QPointF sceneCenter(QQuickItem* it) { return it->mapToScene(QPointF(it->width() / 2, it->height() / 2)); }
  // A click that leaves the scene unsettled, so a test can look at what happens on the way.
  void click(const QString& name) {
    QQuickItem* target = item(name);
    ASSERT_NE(target, nullptr) << name.toStdString();
    QTest::mouseClick(view, Qt::LeftButton, {}, sceneCenter(target).toPoint());
  }
  // Shown means visible here, whatever the size.
  bool shown(const QString& name) {
    QQuickItem* found = item(name);
    return found && found->isVisible();
  }
  // The menu a title of the menu bar opens.
  QObject* titleMenu(const QString& title) {
    QQuickItem* button = item("menuButton:" + title);
    return button ? button->property("popup").value<QObject*>() : nullptr;
  }
  bool menuOpen(const QString& title) {
    QObject* menu = titleMenu(title);
    return menu && menu->property("opened").toBool();
  }
};

TEST_F(FrameTest, StoredSidebarWidthsAreClampedOrDefaulted) {
  const std::pair<const char*, double> cases[] = {{"1000", 480}, {"abc", 240}, {"-5", 180}, {"300", 300}};
  for (const auto& [stored, expected] : cases) {
    core::LocalStorage::instance().setItem(core::app_state::pref_keys::kSidebarWidth, stored);
    WindowManager windows(state, deepLinks);
    WindowContext* window = windows.openMainWindow();
    ASSERT_TRUE(test::waitUntil([window] { return window->appState()->frame()->hydrated(); }));
    QTest::qWait(20);
    windows.view("main")->grabWindow();
    QQuickItem* sidebar = findItem(windows.view("main")->rootObject(), "sidebar");
    ASSERT_NE(sidebar, nullptr);
    EXPECT_DOUBLE_EQ(sidebar->width(), expected) << stored;
  }
}

TEST_F(FrameTest, OnlyZeroClosesAndOnlyOneSwaps) {
  core::LocalStorage::instance().setItem(core::app_state::pref_keys::kSidebarOpen, "false");
  core::LocalStorage::instance().setItem(core::app_state::pref_keys::kSidebarsSwapped, "true");
  openMain();
  EXPECT_TRUE(item("sidebar")->isVisible());
  EXPECT_FALSE(frame()->sidebarsSwapped());
  EXPECT_LT(item("sidebar")->x(), item("mainColumn")->x());
}

TEST_F(FrameTest, SwappedOrderAndDraggingTheSidebarHandleLeftWidensIt) {
  core::LocalStorage::instance().setItem(core::app_state::pref_keys::kSidebarsSwapped, "1");
  openMain();
  frame()->setEnvEditorOpen(true);
  settle();
  QQuickItem* sidebar = item("sidebar");
  QQuickItem* main = item("mainColumn");
  QQuickItem* right = item("rightSidebar");
  EXPECT_LT(right->x(), main->x());
  EXPECT_LT(main->x(), sidebar->x());
  saveShot("frame-swapped-right-sidebar");

  // Drag the sidebar's handle (now on its left edge) 60 px to the left.
  QQuickItem* handle = item("sidebarHandle");
  ASSERT_NE(handle, nullptr);
  const QPoint start = sceneCenter(handle).toPoint();
  QTest::mousePress(view, Qt::LeftButton, {}, start);
  QTest::mouseMove(view, start - QPoint(30, 0));
  QTest::mouseMove(view, start - QPoint(60, 0));
  QTest::mouseRelease(view, Qt::LeftButton, {}, start - QPoint(60, 0));
  settle();
  EXPECT_DOUBLE_EQ(sidebar->width(), 300);
  EXPECT_EQ(core::LocalStorage::instance().getItem(core::app_state::pref_keys::kSidebarWidth),
            std::optional<QString>("300"));
}

TEST_F(FrameTest, LayoutShortcuts) {
  openMain();
  view->requestActivate();
  ASSERT_TRUE(test::waitUntil([this] { return view->isActive(); }));

  QTest::keyClick(view, Qt::Key_QuoteLeft, Qt::ControlModifier);
  EXPECT_FALSE(frame()->statusBarOpen());
  settle();
  EXPECT_DOUBLE_EQ(item("statusBar")->height(), 30);  // the compact bar
  QTest::keyClick(view, Qt::Key_QuoteLeft, Qt::ControlModifier);
  EXPECT_TRUE(frame()->statusBarOpen());

  QTest::keyClick(view, Qt::Key_Backslash, Qt::ControlModifier);
  EXPECT_FALSE(frame()->sidebarOpen());
  QTest::keyClick(view, Qt::Key_Backslash, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(frame()->envEditorOpen());
  EXPECT_EQ(frame()->rightSidebarTab(), "variables");
  QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(frame()->sidebarsSwapped());
  QTest::keyClick(view, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(frame()->sidebarOpen());
  EXPECT_FALSE(frame()->envEditorOpen());
  EXPECT_FALSE(frame()->sidebarsSwapped());
}

TEST_F(FrameTest, LayoutMenuRowsActOnTheFrame) {
  openMain();
  QQuickItem* button = item("layoutOptions");
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(view, Qt::LeftButton, {}, sceneCenter(button).toPoint());
  settle();
  saveShot("frame-layout-menu");
  QQuickItem* swap = item("layoutRow:swap");
  ASSERT_NE(swap, nullptr);
  QTest::mouseClick(view, Qt::LeftButton, {}, sceneCenter(swap).toPoint());
  EXPECT_TRUE(frame()->sidebarsSwapped());
  settle();
  QQuickItem* reset = item("layoutRow:reset");
  ASSERT_NE(reset, nullptr);
  QTest::mouseClick(view, Qt::LeftButton, {}, sceneCenter(reset).toPoint());
  EXPECT_FALSE(frame()->sidebarsSwapped());
}

TEST_F(FrameTest, RequestSplitterKeysAndDoubleClick) {
  openMain();
  core::LocalStorage::instance().setItem(core::app_state::pref_keys::kRequestEditorHeight, "300");
  QQmlComponent component(manager.engine());
  component.setData(R"(
      import QtQuick
      import Vexlo
      Item {
          width: 400; height: 600
          ResizablePane { id: editorPane; pane: "requestEditor"; edge: "bottom" }
          property alias pane: editorPane
          Item { id: editor; width: parent.width; height: editorPane.size }
          RequestSplitter { y: editor.height; width: parent.width; pane: editorPane; space: parent }
      })",
                    QUrl("qrc:/test/Splitter.qml"));
  auto* host = qobject_cast<QQuickItem*>(component.create());
  ASSERT_NE(host, nullptr) << component.errorString().toStdString();
  host->setParentItem(view->rootObject());
  QObject* pane = host->property("pane").value<QObject*>();
  QQuickItem* splitter = findItem(host, "requestSplitter");
  ASSERT_NE(splitter, nullptr);
  EXPECT_DOUBLE_EQ(pane->property("size").toDouble(), 300);

  splitter->forceActiveFocus();
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_DOUBLE_EQ(pane->property("size").toDouble(), 316);
  QTest::keyClick(view, Qt::Key_Up);
  QTest::keyClick(view, Qt::Key_Up);
  EXPECT_DOUBLE_EQ(pane->property("size").toDouble(), 284);
  QTest::keyClick(view, Qt::Key_End);
  EXPECT_DOUBLE_EQ(pane->property("size").toDouble(), 900);
  QTest::keyClick(view, Qt::Key_Home);
  EXPECT_DOUBLE_EQ(pane->property("size").toDouble(), 96);

  settle();
  QTest::mouseDClick(view, Qt::LeftButton, {}, sceneCenter(splitter).toPoint());
  EXPECT_DOUBLE_EQ(pane->property("size").toDouble(), 220);
  delete host;
}

TEST_F(FrameTest, ThemeToggleRepaintsWithTheOtherPalette) {
  core::LocalStorage::instance().setItem(core::app_state::pref_keys::kTheme, "dark");
  openMain();
  auto backgroundPixel = [this] {
    const QImage image = view->grabWindow();
    // The middle of the main column shows the window background.
    const QPointF point = item("mainColumn")->mapToScene(QPointF(8, 8));
    return image.pixelColor(point.toPoint()).name();
  };
  EXPECT_EQ(backgroundPixel(), "#0e0f12");
  QQuickItem* toggle = item("themeToggle");
  ASSERT_NE(toggle, nullptr);
  QTest::mouseClick(view, Qt::LeftButton, {}, sceneCenter(toggle).toPoint());
  EXPECT_EQ(frame()->theme(), "light");
  EXPECT_EQ(backgroundPixel(), "#f6f5f1");
  EXPECT_EQ(core::LocalStorage::instance().getItem(core::app_state::pref_keys::kTheme),
            std::optional<QString>("light"));
}

TEST_F(FrameTest, UnreadableDatabaseShowsTheFailureStripAndStillHydrates) {
  // A directory where the database file should be: SQLite cannot open it.
  const QString dbPath = core::paths::sqliteConnectionPath("sqlite:zantro.db");
  ASSERT_TRUE(QDir().mkpath(dbPath));
  openMain();
  QDir(dbPath).removeRecursively();
  EXPECT_TRUE(frame()->hasInitError());
  QQuickItem* strip = item("initErrorStrip");
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->isVisible());
  saveShot("frame-init-error");
  bool found = false;
  for (QQuickItem* child : strip->childItems()) {
    const QString text = child->property("text").toString();
    if (text.startsWith("Failed to load local data: ") && text.size() > 27) found = true;
  }
  EXPECT_TRUE(found);
  EXPECT_NE(item("emptyRequestPane"), nullptr);  // the rest of the frame is usable
}

TEST_F(FrameTest, BusyOverlaysShowTheirTexts) {
  openMain();
  frame()->setWorkspaceSwitching(true, "Team API");
  settle();
  QQuickItem* overlay = item("workspaceSwitchOverlay");
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->isVisible());
  saveShot("frame-switching-overlay");
  EXPECT_EQ(overlay->property("title").toString(), QString::fromUtf8("Switching to \u201cTeam API\u201d\u2026"));
  frame()->setWorkspaceSwitching(true);
  EXPECT_EQ(overlay->property("title").toString(), QString::fromUtf8("Switching to workspace\u2026"));
  frame()->setWorkspaceSwitching(false);
  frame()->setSigningOut(true);
  settle();
  EXPECT_FALSE(overlay->isVisible());
  EXPECT_TRUE(item("signingOutOverlay")->isVisible());
}

TEST_F(FrameTest, ToastsAppearInTheHostWithDismissAndUndo) {
  openMain();
  int undone = 0;
  core::app_state::ToastList* toasts = context->appState()->toasts();
  toasts->toast(
      core::app_state::Toast{.kind = "undo", .message = "Request deleted", .onUndo = [&undone] { ++undone; }});
  toasts->toast("infoBanner", "Sign in with the invited email to join the team workspace.", "Workspace invitation");
  settle();
  saveShot("frame-toasts");
  QQuickItem* undoCard = item("toast:undo");
  QQuickItem* banner = item("toast:infoBanner");
  ASSERT_NE(undoCard, nullptr);
  ASSERT_NE(banner, nullptr);
  EXPECT_LT(undoCard->mapToScene({0, 0}).y(), banner->mapToScene({0, 0}).y());  // newer below
  QQuickItem* undoButton = findItem(undoCard, "toastUndo");
  ASSERT_NE(undoButton, nullptr);
  QTest::mouseClick(view, Qt::LeftButton, {}, sceneCenter(undoButton).toPoint());
  EXPECT_EQ(undone, 1);
  EXPECT_EQ(toasts->count(), 1);
}

TEST_F(FrameTest, TitleBarMenusWorkFromTheKeyboard) {
  openMain();
  activate();
  QSignalSpy forwarded(context, &WindowContext::appMenu);
  item("toggleVariablesPanel")->forceActiveFocus();
  ASSERT_EQ(focusName(), "toggleVariablesPanel");

  // Opening gives the menu the keyboard with its first item current.
  click("menuButton:View");
  ASSERT_TRUE(test::waitUntil([this] { return menuOpen("View"); }));
  EXPECT_EQ(focusName(), "menuItem:toggle-fullscreen");
  saveShot("frame-view-menu");
  // Up and Down wrap and pass over separators.
  const std::pair<Qt::Key, const char*> moves[] = {{Qt::Key_Up, "menuItem:toggle-sidebar"},
                                                   {Qt::Key_Down, "menuItem:toggle-fullscreen"},
                                                   {Qt::Key_Down, "menuItem:toggle-normal-screen"},
                                                   {Qt::Key_Down, "menuItem:zoom-in"}};
  for (const auto& [key, expected] : moves) {
    QTest::keyClick(view, key);
    EXPECT_EQ(focusName(), expected);
  }

  // The window's layout shortcuts still work while a menu is open.
  QTest::keyClick(view, Qt::Key_Backslash, Qt::ControlModifier);
  EXPECT_FALSE(frame()->sidebarOpen());

  // Left and Right move between the menus of the bar, wrapping at its ends.
  QTest::keyClick(view, Qt::Key_Right);
  ASSERT_TRUE(test::waitUntil([this] { return menuOpen("Help"); }));
  EXPECT_FALSE(menuOpen("View"));
  EXPECT_EQ(focusName(), "menuItem:about");
  QTest::keyClick(view, Qt::Key_Right);
  ASSERT_TRUE(test::waitUntil([this] { return menuOpen("Files"); }));
  EXPECT_EQ(focusName(), "menuItem:new-tab");
  QTest::keyClick(view, Qt::Key_Left);
  ASSERT_TRUE(test::waitUntil([this] { return menuOpen("Help"); }));

  // Escape closes and gives the keyboard back to where it was.
  QTest::keyClick(view, Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([this] { return !menuOpen("Help"); }));
  EXPECT_EQ(focusName(), "toggleVariablesPanel");

  // Enter and Space choose the current item.
  click("menuButton:Files");
  ASSERT_TRUE(test::waitUntil([this] { return menuOpen("Files"); }));
  QTest::keyClick(view, Qt::Key_Return);
  ASSERT_TRUE(test::waitUntil([this] { return !menuOpen("Files"); }));
  click("menuButton:Help");
  ASSERT_TRUE(test::waitUntil([this] { return menuOpen("Help"); }));
  QTest::keyClick(view, Qt::Key_Space);
  ASSERT_TRUE(test::waitUntil([this] { return !menuOpen("Help"); }));
  ASSERT_EQ(forwarded.count(), 2);
  EXPECT_EQ(forwarded.at(0).at(0).toString(), "new-tab");
  EXPECT_EQ(forwarded.at(1).at(0).toString(), "about");
}

// Qt's menu bar took a menu closed by Escape under the pointer for still open: the next click on
// its title did nothing. Every click on a closed menu's title opens it.
TEST_F(FrameTest, AMenuClosedByEscapeUnderThePointerOpensOnTheNextClick) {
  openMain();
  activate();
  QQuickItem* title = item("menuButton:View");
  ASSERT_NE(title, nullptr);
  // Desktops show hover; the offscreen platform's style hints turn it off for controls.
  title->setProperty("hoverEnabled", true);
  for (int round = 0; round < 3; ++round) {
    hover(title);
    ASSERT_TRUE(title->property("hovered").toBool());
    click("menuButton:View");
    ASSERT_TRUE(test::waitUntil([this] { return menuOpen("View"); })) << "round " << round;
    QTest::keyClick(view, Qt::Key_Escape);
    ASSERT_TRUE(test::waitUntil([this] { return !menuOpen("View"); })) << "round " << round;
  }
  // A click on the title of an open menu still closes it.
  click("menuButton:View");
  ASSERT_TRUE(test::waitUntil([this] { return menuOpen("View"); }));
  click("menuButton:View");
  EXPECT_TRUE(test::waitUntil([this] { return !menuOpen("View"); }));
  settle();
  EXPECT_FALSE(menuOpen("View"));
}

TEST_F(FrameTest, LayoutMenuWorksFromTheKeyboardAndKeepsTheShortcuts) {
  openMain();
  activate();
  item("toggleVariablesPanel")->forceActiveFocus();
  click("layoutOptions");
  ASSERT_TRUE(test::waitUntil([this] { return focusName() == "layoutRow:left"; }));

  const std::pair<Qt::Key, const char*> moves[] = {{Qt::Key_Up, "layoutRow:reset"},
                                                   {Qt::Key_Down, "layoutRow:left"},
                                                   {Qt::Key_Down, "layoutRow:right"},
                                                   {Qt::Key_Down, "layoutRow:bottom"},
                                                   {Qt::Key_Down, "layoutRow:swap"}};
  for (const auto& [key, expected] : moves) {
    QTest::keyClick(view, key);
    EXPECT_EQ(focusName(), expected);
  }
  // Enter and Space choose the current row; this row keeps the menu open.
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_TRUE(frame()->sidebarsSwapped());
  QTest::keyClick(view, Qt::Key_Space);
  EXPECT_FALSE(frame()->sidebarsSwapped());
  EXPECT_EQ(focusName(), "layoutRow:swap");

  // The layout shortcuts apply while the menu is open.
  QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(frame()->sidebarsSwapped());
  QTest::keyClick(view, Qt::Key_QuoteLeft, Qt::ControlModifier);
  EXPECT_FALSE(frame()->statusBarOpen());

  QTest::keyClick(view, Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([this] { return focusName() == "toggleVariablesPanel"; }));
  EXPECT_TRUE(test::waitUntil([this] { return !shown("layoutRow:left"); }));
}

TEST_F(FrameTest, PopupsScaleWithTheZoomAndStayBesideTheirControl) {
  openMain();
  struct Measure {
    double itemHeight;      // a title-bar menu's item
    double gapBelowTitle;   // from the title's bottom to the menu's first item
    double rowHeight;       // a layout menu row
    double gapAboveButton;  // from the layout menu's last row to the button's top
    double rightOffset;     // from the layout menu's right edge to the button's right edge
  };
  auto measure = [this](double zoom) {
    context->setZoom(zoom);
    settle();
    Measure m{};
    click("menuButton:View");
    EXPECT_TRUE(test::waitUntil([this] { return menuOpen("View"); }));
    settle();
    saveShot(QString("frame-view-menu-zoom-%1").arg(zoom));
    const QRectF first = sceneRect(item("menuItem:toggle-fullscreen"));
    m.itemHeight = first.height();
    m.gapBelowTitle = first.top() - sceneRect(item("menuButton:View")).bottom();
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_TRUE(test::waitUntil([this] { return !menuOpen("View"); }));

    click("layoutOptions");
    EXPECT_TRUE(test::waitUntil([this] { return shown("layoutRow:reset"); }));
    settle();
    saveShot(QString("frame-layout-menu-zoom-%1").arg(zoom));
    const QRectF reset = sceneRect(item("layoutRow:reset"));
    const QRectF button = sceneRect(item("layoutOptions"));
    m.rowHeight = reset.height();
    m.gapAboveButton = button.top() - reset.bottom();
    m.rightOffset = button.right() - reset.right();
    QTest::keyClick(view, Qt::Key_Escape);
    settle();
    return m;
  };
  activate();
  const Measure plain = measure(1.0);
  EXPECT_GT(plain.gapAboveButton, 0);
  // Below 100 % as well: Qt's own keep-inside-the-window rules would measure the zoomed overlay
  // in window pixels and move or shrink the layout menu.
  for (const double zoom : {1.3, 0.9, 0.5}) {
    const Measure zoomed = measure(zoom);
    EXPECT_NEAR(zoomed.itemHeight, plain.itemHeight * zoom, 1.0) << zoom;
    EXPECT_NEAR(zoomed.gapBelowTitle, plain.gapBelowTitle * zoom, 1.0) << zoom;
    EXPECT_NEAR(zoomed.rowHeight, plain.rowHeight * zoom, 1.0) << zoom;
    EXPECT_NEAR(zoomed.gapAboveButton, plain.gapAboveButton * zoom, 1.0) << zoom;
    EXPECT_NEAR(zoomed.rightOffset, plain.rightOffset * zoom, 1.0) << zoom;
  }
}

TEST_F(FrameTest, TooltipClosesWhenItsButtonOpensAMenu) {
  openMain();
  activate();
  QQuickItem* button = item("layoutOptions");
  const QPoint centre = sceneCenter(button).toPoint();
  QTest::mouseMove(view, centre - QPoint(3, 0));
  QTest::mouseMove(view, centre);
  auto tipShown = [this] { return shown("tipText:Layout options"); };
  ASSERT_TRUE(test::waitUntil(tipShown));
  QTest::mouseClick(view, Qt::LeftButton, {}, centre);
  ASSERT_TRUE(test::waitUntil([this] { return shown("layoutRow:left"); }));
  EXPECT_TRUE(test::waitUntil([&] { return !tipShown(); }));
  // Still over the button, the tooltip does not come back while the menu is open.
  QTest::mouseMove(view, centre + QPoint(2, 0));
  QTest::qWait(700);
  settle();
  saveShot("frame-layout-menu-hovered");
  EXPECT_FALSE(tipShown());
}

TEST_F(FrameTest, NotificationsEnterWithARiseAndFadeUnlessMotionIsReduced) {
  openMain();
  core::app_state::ToastList* toasts = context->appState()->toasts();
  toasts->toast("info", "Copied");
  // The card exists at once (the list made it) and starts transparent, then fades in.
  QQuickItem* card = item("toast:info");
  ASSERT_NE(card, nullptr);
  EXPECT_LT(card->opacity(), 1.0);
  EXPECT_TRUE(test::waitUntil([card] { return card->opacity() == 1.0; }));

  toasts->setReducedMotion(true);
  toasts->toast("success", "Saved");
  QQuickItem* still = item("toast:success");
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(still->opacity(), 1.0);
}

TEST_F(FrameTest, NotificationsAreAnnouncedPolitelyToAssistiveTechnology) {
  openMain();
  std::vector<test_bridge::NameChange>& changes = test_bridge::nameChanges();
  changes.clear();
  core::app_state::ToastList* toasts = context->appState()->toasts();
  toasts->toast("successBanner", "Workspace invitation accepted.");
  toasts->toast("danger", "Network error");
  toasts->toast("danger", "Network error");  // the same text again is announced again

  std::vector<std::string> announced;
  for (const test_bridge::NameChange& change : changes) {
    // A status text (polite), never an alert (which interrupts).
    EXPECT_NE(change.role, QAccessible::AlertMessage) << change.name;
    if (change.role == QAccessible::StatusBar && !change.name.empty()) announced.push_back(change.name);
  }
  EXPECT_EQ(announced,
            (std::vector<std::string>{"Success: Workspace invitation accepted.", "Network error", "Network error"}));

  settle();
  for (const char* name : {"toast:successBanner", "toast:danger"}) {
    QQuickItem* card = item(name);
    ASSERT_NE(card, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(card);
    ASSERT_NE(iface, nullptr);
    EXPECT_NE(iface->role(), QAccessible::AlertMessage) << name;
  }
}

}  // namespace
}  // namespace vexlo::ui

#include "frame_test.moc"
