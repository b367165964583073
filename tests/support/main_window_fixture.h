// MainWindowFixture: the application's main window, offscreen, on a fresh database and local storage,
// with the helpers view tests share (finding items, clicking them, typing, letting the scene settle).
#pragma once

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "core/app_paths.h"
#include "core/app_state/app_state.h"
#include "core/local_storage.h"
#include "host/bridge.h"
#include "host/commands.h"
#include "host/deep_links.h"
#include "host/host_state.h"
#include "host/http/bridge_http_exchange.h"
#include "host/import/import_converters.h"
#include "interop/curl/curl_build.h"
#include "support/quick_items.h"
#include "support/test_env.h"
#include "ui/shell/window_context.h"
#include "ui/shell/window_manager.h"

namespace vexlo::test {

class MainWindowFixture : public ::testing::Test {
 protected:
  // Windows send through the real engine behind the command bridge, as the application's do.
  MainWindowFixture() : deepLinks({}), manager(state, deepLinks) {
    host::registerCommands(bridge, state);
    core::app_state::AppState::Options options;
    options.httpExchange = std::make_shared<host::http::BridgeHttpExchange>(bridge);
    options.curlPasteBuilder = interop::curl::requestFromPastedCurl;
    options.importConverters = host::import::importConverters(bridge);
    manager.setAppStateOptions(options);
  }
  // Every test starts from empty preferences and no database file.
  void SetUp() override {
    core::LocalStorage::instance().clear();
    QFile::remove(core::paths::sqliteConnectionPath("sqlite:zantro.db"));
  }

  // Opens the main window and waits until start-up has loaded and the window shows.
  void openMain() {
    context = manager.openMainWindow();
    ASSERT_NE(context, nullptr);
    view = manager.view("main");
    ASSERT_TRUE(waitUntil([this] { return context->appState()->frame()->hydrated(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    settle();
  }
  // Makes the window the active one, as a user's click on it would.
  void activate() {
    view->requestActivate();
    ASSERT_TRUE(waitUntil([this] { return view->isActive(); }));
  }

  core::app_state::AppState* app() { return context->appState(); }
  // Searches the whole scene, popups included (they live in the window's overlay).
  QQuickItem* item(const QString& name) { return findItem(view->contentItem(), name); }
  // Popup contents leave the scene while their popup is closed.
  bool shown(const QString& name) {
    QQuickItem* found = item(name);
    return found && found->isVisible() && found->width() > 0;
  }
  // Lets layouts and bindings settle: positions are computed when the next frame is prepared.
  void settle() {
    QTest::qWait(20);
    view->grabWindow();
    QCoreApplication::processEvents();
  }
  // The shown item of that name under `root` once it has stopped moving: the same item at the same
  // place across a frame (a list that is still settling hands its delegates to other rows and moves
  // them), or null when none settles.
  QQuickItem* settledItem(QQuickItem* root, const QString& name) {
    QQuickItem* found = nullptr;
    waitUntil([&] {
      QQuickItem* before = findShownItem(root, name);
      const QRectF placeBefore = before ? sceneRect(before) : QRectF();
      settle();
      QQuickItem* after = findShownItem(root, name);
      found = before && before == after && sceneRect(after) == placeBefore ? after : nullptr;
      return found != nullptr;
    });
    return found;
  }
  static QPoint center(QQuickItem* it) { return it->mapToScene(QPointF(it->width() / 2, it->height() / 2)).toPoint(); }
  static QRectF sceneRect(QQuickItem* it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); }
  void click(QQuickItem* target, Qt::MouseButton button = Qt::LeftButton) {
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(view, button, {}, center(target));
    settle();
  }
  void click(const QString& name) {
    QQuickItem* target = item(name);
    ASSERT_NE(target, nullptr) << name.toStdString();
    click(target);
  }
  void hover(QQuickItem* target) {
    ASSERT_NE(target, nullptr);
    QTest::mouseMove(view, center(target));
    settle();
  }
  // Types text key by key into the focused item.
  void type(const char* text) {
    for (const char* c = text; *c; ++c) QTest::keyClick(view, *c);
    settle();
  }
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(view, key, modifiers);
    settle();
  }
  // The request editor is made asynchronously: waits until it is ready and laid out, so that
  // clicks into it land where its controls end up.
  void waitForEditor() {
    ASSERT_TRUE(waitUntil([&] {
      QQuickItem* loader = item("requestEditorLoader");
      return loader && loader->property("status").toInt() == 1 && shown("urlField") && shown("editorTab:settings");
    }));
    settle();
    settle();
  }
  // Qt's own file dialog (there is no desktop dialog offscreen): presses its accepting button,
  // which Qt 6.4 labels "Open" in save mode too.
  void acceptFileDialog() {
    QQuickItem* accept = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (accept = fileDialogAcceptButton(view->contentItem())) != nullptr; }));
    settle();
    click(accept);
  }
  static QQuickItem* fileDialogAcceptButton(QQuickItem* root) {
    if (!root || !root->isVisible()) return nullptr;
    const QString text = root->property("text").toString();
    if (root->inherits("QQuickAbstractButton") && (text == "Save" || text == "Open")) return root;
    for (QQuickItem* child : root->childItems())
      if (QQuickItem* found = fileDialogAcceptButton(child)) return found;
    return nullptr;
  }
  QString focusName() { return view->activeFocusItem() ? view->activeFocusItem()->objectName() : QString(); }
  // With VEXLO_TEST_SCREENSHOTS=<dir>, keeps a picture of what the test looked at.
  void saveShot(const QString& name) {
    const QString dir = qEnvironmentVariable("VEXLO_TEST_SCREENSHOTS");
    if (!dir.isEmpty()) view->grabWindow().save(QDir(dir).filePath(name + ".png"));
  }

  host::HostState state;
  host::Bridge bridge;
  host::DeepLinkFacility deepLinks;
  ui::WindowManager manager;
  ui::WindowContext* context = nullptr;
  QQuickView* view = nullptr;
};

}  // namespace vexlo::test
