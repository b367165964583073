// Windows, menu events and zoom with the real QML frame, offscreen.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "core/local_storage.h"
#include "host/deep_links.h"
#include "host/host_state.h"
#include "support/quick_items.h"
#include "support/test_env.h"
#include "ui/shell/window_context.h"
#include "ui/shell/window_manager.h"
#include "ui/theme/theme_tokens.h"

namespace vexlo::ui {
namespace {

using test::findItem;

// The item a user would see under that accessible name (Accessible.name), or by objectName.
QQuickItem* findControl(QQuickItem* root, const QString& name) {
  // A null root yields null, so callers can pass contentItem() without checking it first.
  if (!root) return nullptr;
  // The item itself is tested before its children, so the first match in depth-first order wins.
  // An objectName match counts whether or not the item is visible.
  if (root->objectName() == name) return root;
  for (QObject* child : root->children()) {
    // Accessible.name lives on an attached object among the item's QObject children, recognised by
    // its class name. It counts only while the owning item is visible, so a hidden item with the
    // same name is passed over and the search goes on into its children.
    if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0 &&
        child->property("name").toString() == name && root->isVisible()) {
      return root;
    }
  }
  // Only visual children are searched, and the first match found in any subtree is returned.
  for (QQuickItem* child : root->childItems()) {
    if (QQuickItem* found = findControl(child, name)) return found;
  }
  return nullptr;
}

// A real mouse click in the middle of `item`, as the window receives it.
void click(QQuickView* view, QQuickItem* item) {
  // QTest::mouseClick takes window coordinates, so the item's own centre is mapped to the scene.
  // For example, a 100×20 item placed at scene (10, 5) is clicked at (60, 15).
  const QPointF center = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  QTest::mouseClick(view, Qt::LeftButton, {}, center.toPoint());
}

// Opens a title-bar menu and, once the item named `itemName` shows, clicks it, as a user would.
bool chooseFromMenu(QQuickView* view, const QString& title, const QString& itemName) {
  // The menu title is looked up the same way as any control, by accessible name or objectName.
  QQuickItem* menuTitle = findControl(view->contentItem(), title);
  if (!menuTitle) return false;
  click(view, menuTitle);
  QQuickItem* item = nullptr;
  // A popup's rows fill in after it opens. An item can exist before it is laid out, so a visible
  // item with a positive width is awaited; otherwise the centre would be computed from a zero
  // size. A timeout returns false rather than asserting, leaving the caller to wrap the call in
  // ASSERT_TRUE.
  if (!test::waitUntil([&] {
        item = findControl(view->contentItem(), itemName);
        return item && item->isVisible() && item->width() > 0;
      })) {
    return false;
  }
  click(view, item);
  return true;
}

class WindowManagerTest : public ::testing::Test {
 protected:
  // Fields are built in declaration order: state, then deepLinks (with no start-up links), then
  // manager, which receives the first two. The field order below therefore has to stay as it is.
  WindowManagerTest() : deepLinks({}), manager(state, deepLinks) {}

  WindowContext* openMain() {
    WindowContext* main = manager.openMainWindow();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function that
    // returns a value; a null result still reaches the caller.
    EXPECT_NE(main, nullptr);
    return main;
  }
  // Menu events such as close-window and zoom act on the active window, so tests activate it
  // first. The ASSERT inside this void helper only leaves the helper, not the test.
  void focus(const QString& label) {
    QQuickView* view = manager.view(label);
    view->requestActivate();
    ASSERT_TRUE(test::waitUntil([view] { return view->isActive(); }));
  }

  host::HostState state;
  host::DeepLinkFacility deepLinks;
  WindowManager manager;
};

TEST_F(WindowManagerTest, MainWindowIsFramelessWithItsSizes) {
  openMain();
  QQuickView* view = manager.view("main");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->title(), "Vexlo");
  EXPECT_EQ(view->size(), QSize(1280, 800));
  EXPECT_EQ(view->minimumSize(), QSize(900, 600));
  EXPECT_TRUE(view->flags() & Qt::FramelessWindowHint);
  // The placeholder frame is there: title bar, product name, "Loading…", status bar.
  QQuickItem* root = view->rootObject();
  // findChild searches the whole QObject subtree by objectName.
  ASSERT_NE(root->findChild<QQuickItem*>("titleBar"), nullptr);
  EXPECT_EQ(root->findChild<QQuickItem*>("productName")->property("text").toString(), "Vexlo");
  EXPECT_EQ(root->findChild<QQuickItem*>("loadingText")->property("text").toString(),
            QString::fromUtf8("Loading\u2026"));
  ASSERT_NE(root->findChild<QQuickItem*>("statusBar"), nullptr);
}

TEST_F(WindowManagerTest, ExtraWindowLabelsAreNeverReused) {
  openMain();
  manager.handleMenuEvent("new-window");
  manager.handleMenuEvent("new-window");
  // Labels list main first, then the extra windows in the order they were opened.
  EXPECT_EQ(manager.labels(), QStringList({"main", "vexlo-1", "vexlo-2"}));
  QQuickView* extra = manager.view("vexlo-1");
  EXPECT_EQ(extra->size(), QSize(1280, 800));
  EXPECT_EQ(extra->minimumSize(), QSize(900, 600));
  EXPECT_TRUE(extra->flags() & Qt::FramelessWindowHint);

  focus("vexlo-1");
  // close-window targets the focused window, which is why vexlo-1 was focused just before.
  manager.handleMenuEvent("close-window");
  // The window goes away asynchronously, so its disappearance is polled.
  ASSERT_TRUE(test::waitUntil([this] { return manager.window("vexlo-1") == nullptr; }));
  manager.handleMenuEvent("new-window");
  // The counter behind extra labels only moves forward: after vexlo-1 closes, the next window is
  // vexlo-3, and vexlo-1 is not handed out again.
  EXPECT_EQ(manager.labels(), QStringList({"main", "vexlo-2", "vexlo-3"}));
}

TEST_F(WindowManagerTest, ZoomContinuesFromTheSharedFactorAcrossWindows) {
  WindowContext* a = openMain();
  manager.handleMenuEvent("new-window");
  WindowContext* b = manager.window("vexlo-1");
  EXPECT_DOUBLE_EQ(b->zoom(), 1.0);

  focus("main");
  // Each zoom-in adds 0.1 to the shared factor and applies it to the focused window: 1.0 → 1.1 →
  // 1.2.
  manager.handleMenuEvent("zoom-in");
  manager.handleMenuEvent("zoom-in");
  EXPECT_DOUBLE_EQ(a->zoom(), 1.2);
  focus("vexlo-1");
  // vexlo-1 was still at 1.0, but it continues from the shared 1.2 and lands on 1.3, not 1.1.
  manager.handleMenuEvent("zoom-in");
  EXPECT_DOUBLE_EQ(b->zoom(), 1.3);
  EXPECT_DOUBLE_EQ(a->zoom(), 1.2);  // only the target window changes

  // A new window starts at 1.0 whatever the shared factor says.
  manager.handleMenuEvent("new-window");
  EXPECT_DOUBLE_EQ(manager.window("vexlo-2")->zoom(), 1.0);

  focus("vexlo-1");
  // reset-zoom returns both the focused window and the shared factor to 1.0.
  manager.handleMenuEvent("reset-zoom");
  EXPECT_DOUBLE_EQ(b->zoom(), 1.0);
  EXPECT_DOUBLE_EQ(state.uiZoom.factor(), 1.0);
}

TEST_F(WindowManagerTest, ForwardedItemsReachEveryWindowAndHostItemsDoNot) {
  WindowContext* a = openMain();
  manager.handleMenuEvent("new-window");
  WindowContext* b = manager.window("vexlo-1");
  QSignalSpy spyA(a, &WindowContext::appMenu);
  QSignalSpy spyB(b, &WindowContext::appMenu);

  // Of these three ids, only new-tab reaches the windows' appMenu signal, and each window receives
  // it once. zoom-in is handled by the manager, and the unknown id is dropped.
  manager.handleMenuEvent("new-tab");
  manager.handleMenuEvent("zoom-in");
  manager.handleMenuEvent("unknown-id");
  ASSERT_EQ(spyA.count(), 1);
  ASSERT_EQ(spyB.count(), 1);
  // at(0).at(0) is the first argument of the first emission.
  EXPECT_EQ(spyA.at(0).at(0).toString(), "new-tab");
  EXPECT_EQ(spyB.at(0).at(0).toString(), "new-tab");
}

TEST_F(WindowManagerTest, ChoosingAnItemInTheDrawnMenuRunsIt) {
  WindowContext* main = openMain();
  QQuickView* view = manager.view("main");
  focus("main");
  // Clicks need a window that is exposed and laid out; before that, the mapped coordinates would
  // not hit the drawn items.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
  QSignalSpy spy(main, &WindowContext::appMenu);
  ASSERT_TRUE(chooseFromMenu(view, "Help", "menuItem:about"));
  ASSERT_TRUE(test::waitUntil([&] { return spy.count() == 1; }));
  EXPECT_EQ(spy.at(0).at(0).toString(), "about");
}

TEST_F(WindowManagerTest, UpdateVersionRelabelsTheMenuOfEveryWindow) {
  WindowContext* main = openMain();
  // Searches every menu, not just Help, through the QVariant shape menus() → "items" →
  // "id"/"label". An absent id gives an empty string.
  auto helpLabel = [main](const QString& id) {
    for (const QVariant& menu : main->menus()) {
      for (const QVariant& item : menu.toMap().value("items").toList()) {
        if (item.toMap().value("id") == id) return item.toMap().value("label").toString();
      }
    }
    return QString();
  };
  // Relabelling reaches the menu model asynchronously, hence the polling. std::nullopt brings back
  // the default label.
  state.appMenu.setUpdateVersion(QStringLiteral("1.2.0"));
  ASSERT_TRUE(
      test::waitUntil([&] { return helpLabel("check-for-updates") == QString::fromUtf8("Update to 1.2.0\u2026"); }));
  state.appMenu.setUpdateVersion(std::nullopt);
  ASSERT_TRUE(
      test::waitUntil([&] { return helpLabel("check-for-updates") == QString::fromUtf8("Check for Updates\u2026"); }));
}

TEST_F(WindowManagerTest, NormalScreenRestoresAMaximisedWindowOnly) {
  openMain();
  QQuickView* view = manager.view("main");
  focus("main");
  view->setWindowStates(Qt::WindowMaximized);
  // The command only takes a maximised window out of that state; on a normal window the second
  // call leaves the state unchanged.
  manager.handleMenuEvent("toggle-normal-screen");
  EXPECT_FALSE(view->windowStates() & Qt::WindowMaximized);
  manager.handleMenuEvent("toggle-normal-screen");  // a normal window stays normal
  EXPECT_EQ(view->windowStates(), Qt::WindowNoState);

  // Fullscreen, by contrast, toggles on and off.
  manager.handleMenuEvent("toggle-fullscreen");
  EXPECT_TRUE(view->windowStates() & Qt::WindowFullScreen);
  manager.handleMenuEvent("toggle-fullscreen");
  EXPECT_FALSE(view->windowStates() & Qt::WindowFullScreen);
}

TEST_F(WindowManagerTest, ClearCacheAndReloadEmptiesStorageAndRebuildsTheInterface) {
  openMain();
  // A stored value is planted so that its removal proves storage was emptied.
  core::LocalStorage::instance().setItem("zantro.theme", "light");
  // QPointer becomes null if the old root is deleted during the rebuild. Otherwise the root still
  // has to be a different object from the new one.
  QPointer<QQuickItem> before = manager.view("main")->rootObject();
  QSignalSpy reloaded(&manager, &WindowManager::windowReloaded);
  manager.handleMenuEvent("clear-cache-reload");
  // The rebuild waits until the caller (a menu item's handler) has returned.
  ASSERT_TRUE(test::waitUntil([&] { return reloaded.count() == 1; }));
  EXPECT_FALSE(core::LocalStorage::instance().getItem("zantro.theme").has_value());
  QQuickItem* after = manager.view("main")->rootObject();
  ASSERT_NE(after, nullptr);
  EXPECT_TRUE(before.isNull() || before.data() != after);
}

TEST_F(WindowManagerTest, ClearCacheAndReloadClickedInTheTitleBarMenuRebuildsTheWindow) {
  // The item's own click handler is still running when the window acts on it: tearing the
  // interface down under it used to abort the process.
  openMain();
  manager.handleMenuEvent("new-window");
  QQuickView* view = manager.view("main");
  focus("main");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
  core::LocalStorage::instance().setItem("zantro.theme", "light");
  QPointer<QQuickItem> before = view->rootObject();
  // The window's AppState is tracked the same way, since the reload also replaces it.
  QPointer<core::app_state::AppState> stateBefore = manager.window("main")->appState();
  QSignalSpy reloaded(&manager, &WindowManager::windowReloaded);

  // Choosing the item through the drawn menu means the reload is requested from inside the item's
  // own click handler.
  ASSERT_TRUE(chooseFromMenu(view, "Help", "Clear Cache and Reload"));

  ASSERT_TRUE(test::waitUntil([&] { return reloaded.count() == 1; }));
  EXPECT_EQ(reloaded.at(0).at(0).toString(), "main");
  EXPECT_FALSE(core::LocalStorage::instance().getItem("zantro.theme").has_value());
  // A fresh interface over a fresh state, and it works: it loads and its menu opens again.
  QQuickItem* after = view->rootObject();
  ASSERT_NE(after, nullptr);
  EXPECT_TRUE(before.isNull() || before.data() != after);
  EXPECT_TRUE(stateBefore.isNull() || stateBefore.data() != manager.window("main")->appState());
  // The menu is reopened only once the new frame has hydrated.
  ASSERT_TRUE(test::waitUntil([&] { return manager.window("main")->appState()->frame()->hydrated(); }));
  QQuickItem* helpAgain = findControl(view->contentItem(), "Help");
  ASSERT_NE(helpAgain, nullptr);
  click(view, helpAgain);
  EXPECT_TRUE(test::waitUntil([&] {
    QQuickItem* again = findControl(view->contentItem(), "Clear Cache and Reload");
    return again && again->isVisible();
  }));
  // The other window kept its interface.
  EXPECT_EQ(manager.labels(), QStringList({"main", "vexlo-1"}));
}

TEST_F(WindowManagerTest, WindowsCarryTheIconAndClearToTheThemesBackground) {
  // The test runs once per starting theme. Each pass builds its own WindowManager over the
  // fixture's state, and that manager is destroyed at the end of the pass.
  for (const bool startLight : {true, false}) {
    SCOPED_TRACE(startLight ? "light start" : "dark start");
    core::LocalStorage::instance().setItem("zantro.theme", startLight ? "light" : "dark");
    // The second argument is the negation of startLight, so startBg belongs to the starting theme
    // and otherBg to the opposite one.
    const QColor startBg(themeTokenValue("bg", !startLight));
    const QColor otherBg(themeTokenValue("bg", startLight));
    WindowManager windows(state, deepLinks);
    WindowContext* main = windows.openMainWindow();
    ASSERT_NE(main, nullptr);
    windows.openExtraWindow();
    for (const QString& label : windows.labels()) {
      QQuickView* view = windows.view(label);
      EXPECT_EQ(view->color(), startBg) << label.toStdString();
      const QIcon icon = view->icon();
      ASSERT_FALSE(icon.isNull()) << label.toStdString();
      // The window icon carries both the smallest and largest bundled sizes.
      EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
      EXPECT_TRUE(icon.availableSizes().contains(QSize(128, 128)));
      EXPECT_FALSE(icon.pixmap(48).isNull());  // the bundled files are really there
    }

    // The theme toggle in the title bar repaints every window's clear colour.
    QQuickView* view = windows.view("main");
    // The toggle is clicked only once both windows' frames have hydrated.
    ASSERT_TRUE(test::waitUntil([&] {
      return main->appState()->frame()->hydrated() && windows.window("vexlo-1")->appState()->frame()->hydrated();
    }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    QQuickItem* toggle = findControl(view->contentItem(), "themeToggle");
    ASSERT_NE(toggle, nullptr);
    click(view, toggle);
    // Every window's clear colour must change, not only that of the window where the toggle was
    // clicked.
    for (const QString& label : windows.labels()) {
      EXPECT_TRUE(test::waitUntil([&] { return windows.view(label)->color() == otherBg; })) << label.toStdString();
    }
  }
}

TEST_F(WindowManagerTest, ANewWindowAfterAStartUpInvitationOpensInFrontWithTheFocus) {
  // This facility and manager are built locally so that they start with an invitation link; the
  // fixture's pair has no links.
  host::DeepLinkFacility links({"zantro-api://invite?token=abc"});
  WindowManager windows(state, links);
  QSignalSpy forwarded(&windows, &WindowManager::windowBroughtForward);
  ASSERT_NE(windows.openMainWindow(), nullptr);
  QQuickView* mainView = windows.view("main");
  // The start-up invitation is the main window's: it comes forward, once.
  ASSERT_TRUE(test::waitUntil([&] { return forwarded.count() == 1 && mainView->isActive(); }));
  EXPECT_EQ(forwarded.at(0).at(0).toString(), "main");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(mainView));

  ASSERT_TRUE(chooseFromMenu(mainView, "Files", "New Vexlo Window"));
  ASSERT_TRUE(test::waitUntil([&] { return windows.view("vexlo-1") != nullptr; }));
  QQuickView* extra = windows.view("vexlo-1");
  // Its interface mounts and reads the start-up links too; nothing pulls the main window
  // back over it.
  ASSERT_TRUE(test::waitUntil([&] { return extra->isActive(); }));
  // The pause gives any late bring-forward, such as the new window's interface reading the
  // start-up links, time to happen. Activation and the count are then checked again.
  QTest::qWait(200);
  EXPECT_TRUE(extra->isActive());
  EXPECT_EQ(QGuiApplication::focusWindow(), extra);
  EXPECT_EQ(forwarded.count(), 1);
}

TEST_F(WindowManagerTest, ALinkReachingEveryWindowBringsForwardOnlyTheWindowItIsFor) {
  struct Case {
    const char* link;
    const char* forward;  // the window expected in front
  };
  // An invitation is the main window's; a sign-in return goes to the window the user works in.
  const Case cases[] = {{"zantro-api://invite?token=t1", "main"}, {"zantro-api://auth/callback?code=c1", "vexlo-1"}};
  openMain();
  manager.handleMenuEvent("new-window");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    // vexlo-1 is focused before each broadcast. The sign-in return is therefore expected in
    // vexlo-1, while the invitation still goes to main.
    focus("vexlo-1");
    QSignalSpy forwarded(&manager, &WindowManager::windowBroughtForward);
    manager.broadcastDeepLinks({QString::fromLatin1(c.link)});
    // The test waits for a first emission, then pauses before requiring exactly one, which catches
    // a second window also coming forward.
    ASSERT_TRUE(test::waitUntil([&] { return forwarded.count() >= 1; }));
    QTest::qWait(100);
    ASSERT_EQ(forwarded.count(), 1);
    EXPECT_EQ(forwarded.at(0).at(0).toString(), c.forward);
    EXPECT_TRUE(test::waitUntil([&] { return manager.view(c.forward)->isActive(); }));
  }
}

TEST_F(WindowManagerTest, EditItemsActOnTheFocusedTextField) {
  openMain();
  QQuickView* view = manager.view("main");
  focus("main");
  // The component uses the manager's engine, so the TextInput is made with the same QML setup as
  // the window.
  QQmlComponent component(manager.engine());
  component.setData("import QtQuick\nTextInput { text: \"hello\"; width: 100; height: 20 }", QUrl());
  auto* input = qobject_cast<QQuickItem*>(component.create());
  ASSERT_NE(input, nullptr);
  // Parented under the window's root, the field lives in the active window's scene and can take
  // its active focus.
  input->setParentItem(view->rootObject());
  input->forceActiveFocus();
  ASSERT_TRUE(test::waitUntil([&] { return view->activeFocusItem() == input; }));
  // edit:select-all acts synchronously on the focused item, so the selection can be checked at
  // once.
  manager.handleMenuEvent("edit:select-all");
  EXPECT_EQ(input->property("selectedText").toString(), "hello");
  // An object created from C++ by QQmlComponent::create belongs to the caller, so it is deleted
  // here.
  delete input;
}

}  // namespace
}  // namespace vexlo::ui
