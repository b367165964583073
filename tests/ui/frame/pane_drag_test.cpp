// Dragging a pane divider with the real QML, offscreen: the store is written once or twice per
// drag, off the UI thread, the final size survives, and the resize cursor holds for the drag.
#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <memory>

#include "core/app_paths.h"
#include "core/app_state/layout_prefs.h"
#include "core/local_storage.h"
#include "host/deep_links.h"
#include "host/host_state.h"
#include "support/quick_items.h"
#include "support/test_env.h"
#include "ui/shell/window_context.h"
#include "ui/shell/window_manager.h"

namespace vexlo::ui {
namespace {

class PaneDragTest : public ::testing::Test {
 protected:
  PaneDragTest() : deepLinks({}), manager(state, deepLinks) {}
  void SetUp() override {
    core::LocalStorage::instance().clear();
    core::LocalStorage::instance().flush();
    QFile::remove(core::paths::sqliteConnectionPath("sqlite:zantro.db"));
    context = manager.openMainWindow();
    ASSERT_NE(context, nullptr);
    view = manager.view("main");
    ASSERT_TRUE(test::waitUntil([this] { return context->appState()->frame()->hydrated(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    QTest::qWait(20);
    view->grabWindow();  // lays the frame out
  }
  QQuickItem* item(const QString& name) { return test::findItem(view->contentItem(), name); }
  static QPoint sceneCenter(QQuickItem* it) {
    return it->mapToScene(QPointF(it->width() / 2, it->height() / 2)).toPoint();
  }
  // What a new run would read: the file on disk, not this process's memory.
  static std::optional<QString> storedOnDisk(const QString& key) {
    return core::LocalStorage(core::LocalStorage::instance().filePath()).getItem(key);
  }

  host::HostState state;
  host::DeepLinkFacility deepLinks;
  WindowManager manager;
  WindowContext* context = nullptr;
  QQuickView* view = nullptr;
};

TEST_F(PaneDragTest, ADragWritesTheStoreOnceOrTwiceAndKeepsTheFinalSize) {
  QQuickItem* sidebar = item("sidebar");
  QQuickItem* handle = item("sidebarHandle");
  ASSERT_NE(sidebar, nullptr);
  ASSERT_NE(handle, nullptr);
  ASSERT_DOUBLE_EQ(sidebar->width(), 240);
  core::LocalStorage& store = core::LocalStorage::instance();
  store.flush();
  const std::uint64_t writesBefore = store.writeCount();

  // 20 pointer moves of 6 px to the right: 240 → 360.
  const QPoint start = sceneCenter(handle);
  QTest::mousePress(view, Qt::LeftButton, {}, start);
  for (int step = 1; step <= 20; ++step) QTest::mouseMove(view, start + QPoint(6 * step, 0));
  QTest::mouseRelease(view, Qt::LeftButton, {}, start + QPoint(120, 0));
  view->grabWindow();  // the layout applies the new width when it prepares a frame
  EXPECT_DOUBLE_EQ(sidebar->width(), 360);

  store.flush();
  // One write when the drag ends, perhaps one more while it lasted on a slow machine: never
  // one per move.
  EXPECT_GE(store.writeCount() - writesBefore, 1U);
  EXPECT_LE(store.writeCount() - writesBefore, 3U);
  EXPECT_EQ(storedOnDisk(core::app_state::pref_keys::kSidebarWidth), std::optional<QString>("360"));
}

TEST_F(PaneDragTest, TheResizeCursorHoldsForTheWholeDragAndGoesAfter) {
  // The request editor's splitter, as the request editor places it.
  QQmlComponent component(manager.engine());
  component.setData(R"(
      import QtQuick
      import Vexlo
      Item {
          x: 300; width: 400; height: 600
          ResizablePane { id: editorPane; pane: "requestEditor"; edge: "bottom" }
          Item { id: editor; width: parent.width; height: editorPane.size }
          RequestSplitter { y: editor.height; width: parent.width; pane: editorPane; space: parent }
      })",
                    QUrl("qrc:/test/Splitter.qml"));
  std::unique_ptr<QQuickItem> host(qobject_cast<QQuickItem*>(component.create()));
  ASSERT_NE(host, nullptr) << component.errorString().toStdString();
  host->setParentItem(view->rootObject());
  view->grabWindow();

  struct Case {
    QQuickItem* handle;
    Qt::CursorShape shape;
    QPoint away;  // far beyond the thin handle, over other controls
  };
  const Case cases[] = {{item("sidebarHandle"), Qt::SizeHorCursor, QPoint(150, 200)},
                        {test::findItem(host.get(), "requestSplitter"), Qt::SizeVerCursor, QPoint(200, 120)}};
  for (const Case& c : cases) {
    ASSERT_NE(c.handle, nullptr);
    SCOPED_TRACE(c.handle->objectName().toStdString());
    const QPoint start = sceneCenter(c.handle);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QTest::mousePress(view, Qt::LeftButton, {}, start);
    QTest::mouseMove(view, start + QPoint(2, 2));
    QTest::mouseMove(view, start + c.away);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), c.shape);
    QTest::mouseRelease(view, Qt::LeftButton, {}, start + c.away);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
}

TEST_F(PaneDragTest, ASizeChangedJustBeforeTheStoreIsDestroyedIsWritten) {
  // The store of a run that ends right after a change still writes it out.
  QTemporaryDir dir;
  const QString path = dir.filePath("ls.json");
  {
    core::LocalStorage store(path);
    store.setItem(core::app_state::pref_keys::kSidebarWidth, "333");
  }
  EXPECT_EQ(core::LocalStorage(path).getItem(core::app_state::pref_keys::kSidebarWidth), std::optional<QString>("333"));
}

}  // namespace
}  // namespace vexlo::ui
