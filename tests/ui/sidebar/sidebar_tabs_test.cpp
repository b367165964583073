// The sidebar and the tab bar driven through the real QML offscreen with mouse and keys: creating
// and renaming collections, row menus beside their button and at the pointer, opening requests,
// dragging a request into a folder, the "Save changes?" prompt, the viewer's sidebar, the
// application menu's tab commands and the empty pane's "New request".
#include <gtest/gtest.h>

#include <QMimeData>
#include <QQuickItem>
#include <QQuickView>
#include <QWheelEvent>
#include <QtTest/QTest>

#include "core/app_paths.h"
#include "core/app_state/app_state.h"
#include "core/local_storage.h"
#include "host/deep_links.h"
#include "host/host_state.h"
#include "support/main_window_fixture.h"
#include "support/quick_items.h"
#include "support/test_env.h"
#include "ui/shell/window_context.h"
#include "ui/shell/window_manager.h"
#include "ui/theme/theme.h"

namespace vexlo::ui {
namespace {

using namespace vexlo::core::records;
using namespace vexlo::core::app_state;

using test::findItem;

class SidebarTabsTest : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    openMain();
    activate();
    // The sidebar's contents are made after the first picture.
    ASSERT_TRUE(test::waitUntil([this] { return item("sidebarContent") != nullptr; }));
    settle();
  }

  core::tree::TreeStore* tree() { return app()->tree(); }
  core::tabs::TabsStore* tabs() { return app()->tabs(); }
  // Waits for a menu row or dialog control (popups fill in after they open) and clicks it.
  void clickWhenShown(const QString& name) {
    ASSERT_TRUE(test::waitUntil([&] { return shown(name); })) << name.toStdString();
    click(name);
  }
  // The shown row of that kind and name (rows waiting for reuse are hidden), or null when none
  // shows up: the tree makes its rows asynchronously.
  QQuickItem* row(const QString& kind, const QString& name) {
    return settledItem(item("sidebarTree"), kind + "Row:" + name);
  }
  // Whether no such row shows, once the tree has caught up.
  bool rowGone(const QString& kind, const QString& name) {
    return test::waitUntil([&] { return test::findShownItem(item("sidebarTree"), kind + "Row:" + name) == nullptr; });
  }
  QQuickItem* childOf(QQuickItem* parent, const QString& name) { return findItem(parent, name); }
  bool popupOpen(const QString& name) {
    QQuickItem* found = item(name);
    return found && found->isVisible();
  }
  QString collectionName(const QString& id) {
    const core::records::Collection* c = app()->data()->findCollection(id.toStdString());
    return c ? QString::fromStdString(c->name) : QString();
  }
};

TEST_F(SidebarTabsTest, NewMenuCreatesACollectionRenamedInlineWithTheKeyboard) {
  // The sidebar is made by an asynchronous loader: wait for it as a person would.
  ASSERT_TRUE(test::waitUntil([&] { return shown("sidebarEmpty"); }));
  click("newCollectionButton");
  clickWhenShown("menuItem:createCollection");
  ASSERT_EQ(app()->data()->collections.size(), 1u);
  const QString id = QString::fromStdString(app()->data()->collections.front().id);

  // The new collection's name is selected in the inline field: typing replaces it.
  ASSERT_TRUE(test::waitUntil([&] { return shown("renameField"); }));
  QQuickItem* field = item("renameField");
  EXPECT_TRUE(field->hasActiveFocus());
  EXPECT_EQ(field->property("selectedText").toString(), "New Collection");
  type("  Users API ");
  QTest::keyClick(view, Qt::Key_Return);
  settle();
  EXPECT_EQ(collectionName(id), "Users API");
  EXPECT_FALSE(shown("renameField"));
  EXPECT_EQ(tree()->renamingCollectionIdText(), "");

  // Rename from the row menu; Escape ends the edit without renaming.
  QQuickItem* collection = row("collection", "Users API");
  ASSERT_NE(collection, nullptr);
  click(childOf(collection, "moreButton"));
  clickWhenShown("menuItem:rename");
  ASSERT_TRUE(test::waitUntil([&] { return shown("renameField"); }));
  type("Other");
  QTest::keyClick(view, Qt::Key_Escape);
  settle();
  EXPECT_EQ(collectionName(id), "Users API");

  // Blank names and the current name change nothing; leaving the field (a click elsewhere)
  // commits like Enter.
  for (const char* typed : {"   ", "Users API"}) {
    click(childOf(row("collection", "Users API"), "moreButton"));
    clickWhenShown("menuItem:rename");
    ASSERT_TRUE(test::waitUntil([&] { return shown("renameField"); }));
    type(typed);
    click("sidebarCaption");
    EXPECT_FALSE(shown("renameField"));
    EXPECT_EQ(collectionName(id), "Users API") << typed;
  }
}

TEST_F(SidebarTabsTest, RowMenuOpensBesideItsButtonAndTowardsTheLeftNearTheRightEdge) {
  tree()->createCollection();
  tree()->setRenamingCollectionId("");
  settle();
  QQuickItem* more = childOf(row("collection", "New Collection"), "moreButton");
  ASSERT_NE(more, nullptr);
  const QRectF button = sceneRect(more);
  click(more);
  ASSERT_TRUE(test::waitUntil([&] { return popupOpen("rowMenu"); }));
  QRectF menu = sceneRect(item("rowMenu"));
  EXPECT_DOUBLE_EQ(menu.left(), button.right() + 4);
  EXPECT_DOUBLE_EQ(menu.top(), button.bottom() + 4);
  QTest::keyClick(view, Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return !popupOpen("rowMenu"); }));

  // With the sidebar on the right the button sits near the window's right edge.
  app()->frame()->setSidebarsSwapped(true);
  settle();
  more = childOf(row("collection", "New Collection"), "moreButton");
  const QRectF flipped = sceneRect(more);
  ASSERT_GT(flipped.right() + 4 + 188, view->width() - 8);
  click(more);
  ASSERT_TRUE(test::waitUntil([&] { return popupOpen("rowMenu"); }));
  menu = sceneRect(item("rowMenu"));
  EXPECT_DOUBLE_EQ(menu.right(), flipped.left() - 4);
  EXPECT_DOUBLE_EQ(menu.top(), flipped.bottom() + 4);

  // A press outside closes it.
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() / 2, view->height() / 2));
  ASSERT_TRUE(test::waitUntil([&] { return !popupOpen("rowMenu"); }));
}

TEST_F(SidebarTabsTest, ClicksToggleCollectionsAndFoldersAndOpenRequests) {
  const QString first = tree()->createCollection();
  tree()->setRenamingCollectionId("");
  tree()->renameCollection(first, "First");
  const QString folder = tree()->createFolder(first, "");
  tree()->renameFolder(folder, "Admin");
  const QString request = tree()->createRequest(first, folder);
  tree()->renameRequest(request, "Login");
  const QString second = tree()->createCollection();
  tree()->setRenamingCollectionId("");
  tree()->renameCollection(second, "Second");
  tabs()->forceCloseAllTabs();
  settle();
  // A new collection collapses the others and becomes the active one.
  ASSERT_EQ(tree()->activeCollectionIdText(), second);
  ASSERT_TRUE(rowGone("folder", "Admin"));

  // A click on a collection makes it active and toggles it.
  click(row("collection", "First"));
  EXPECT_EQ(tree()->activeCollectionIdText(), first);
  EXPECT_TRUE(tree()->expandedCollectionIdsText().contains(first));
  ASSERT_NE(row("request", "Login"), nullptr);

  // The folder's own flag: its request goes and comes back.
  click(row("folder", "Admin"));
  EXPECT_TRUE(rowGone("request", "Login"));
  click(row("folder", "Admin"));
  ASSERT_NE(row("request", "Login"), nullptr);

  // A click on a request opens it.
  click(row("request", "Login"));
  EXPECT_EQ(tabs()->activeRequestId(), request);

  click(row("collection", "First"));
  EXPECT_FALSE(tree()->expandedCollectionIdsText().contains(first));
  EXPECT_TRUE(rowGone("folder", "Admin"));
}

// Method labels made before a theme change take the other palette's colour too: the sidebar's
// row and the open tab, which stay, not only labels made afterwards.
TEST_F(SidebarTabsTest, MethodColoursFollowAThemeChange) {
  const QString collection = tree()->createCollection();
  tree()->setRenamingCollectionId("");
  const QString request = tree()->createRequest(collection, "");
  tree()->renameRequest(request, "Login");
  settle();
  QQuickItem* login = row("request", "Login");
  ASSERT_NE(login, nullptr);
  click(login);
  ASSERT_EQ(tabs()->activeRequestId(), request);
  settle();
  QQuickItem* badge = childOf(login, "methodBadge");
  QQuickItem* tabMethod = item("tabMethod");
  ASSERT_NE(badge, nullptr);
  ASSERT_NE(tabMethod, nullptr);
  const QString method = tabMethod->property("text").toString();
  const Theme palette;
  const bool startedDark = app()->frame()->theme() != "light";
  EXPECT_EQ(badge->property("color").value<QColor>(), palette.methodColor(method, startedDark));
  EXPECT_EQ(tabMethod->property("color").value<QColor>(), palette.methodColor(method, startedDark));
  ASSERT_NE(palette.methodColor(method, true), palette.methodColor(method, false));

  click("themeToggle");
  settle();
  ASSERT_EQ(app()->frame()->theme() != "light", !startedDark);
  EXPECT_EQ(badge->property("color").value<QColor>(), palette.methodColor(method, !startedDark));
  EXPECT_EQ(tabMethod->property("color").value<QColor>(), palette.methodColor(method, !startedDark));
}

TEST_F(SidebarTabsTest, RightClickOnARequestOpensItInATabEvenWhenTheMenuIsDismissed) {
  const QString collection = tree()->createCollection();
  tree()->setRenamingCollectionId("");
  const QString request = tree()->createRequest(collection, "");
  tree()->renameRequest(request, "List users");
  tabs()->forceCloseAllTabs();
  settle();
  ASSERT_EQ(tabs()->count(), 0);

  QQuickItem* requestRow = row("request", "List users");
  ASSERT_NE(requestRow, nullptr);
  click(requestRow, Qt::RightButton);
  ASSERT_TRUE(test::waitUntil([&] { return popupOpen("rowMenu"); }));
  // The menu opens at the pointer.
  EXPECT_EQ(sceneRect(item("rowMenu")).topLeft().toPoint(), center(requestRow));
  QTest::keyClick(view, Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return !popupOpen("rowMenu"); }));
  EXPECT_EQ(tabs()->count(), 1);
  EXPECT_EQ(tabs()->activeRequestId(), request);
  settle();
  EXPECT_TRUE(shown("tab:0"));
  EXPECT_FALSE(shown("emptyRequestPane"));
}

// Offscreen Qt has no platform drag (QDrag::exec returns at once), so the drops below are the
// events a platform delivers to the window, carrying the data the dragged row puts on its drag.
TEST_F(SidebarTabsTest, DropsMoveByThePayloadOnlyIntoTheRowUnderThePointer) {
  const QString collection = tree()->createCollection();
  tree()->setRenamingCollectionId("");
  const QString folder = tree()->createFolder(collection, "");
  tree()->renameFolder(folder, "Admin");
  const QString inFolder = tree()->createRequest(collection, folder);
  tree()->renameRequest(inFolder, "Nested");
  const QString top = tree()->createRequest(collection, "");
  tree()->renameRequest(top, "Top");
  settle();

  auto dropOn = [this](QQuickItem* target, QMimeData* data) {
    ASSERT_NE(target, nullptr);
    const QPoint point = center(target);
    QDragEnterEvent enter(point, Qt::MoveAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view, &enter);
    QDragMoveEvent move(point, Qt::MoveAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view, &move);
    QDropEvent drop(point, Qt::MoveAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view, &drop);
    settle();
  };
  // What the row of "Top" would carry: its Drag's data.
  QObject* drag = nullptr;
  for (QObject* child : row("request", "Top")->children()) {
    if (qstrcmp(child->metaObject()->className(), "QQuickDragAttached") == 0) drag = child;
  }
  ASSERT_NE(drag, nullptr);
  const QVariantMap carried = drag->property("mimeData").toMap();
  ASSERT_EQ(carried.keys(), QStringList{"application/x-zantro"});
  QMimeData payload;
  payload.setData("application/x-zantro", carried.value("application/x-zantro").toString().toUtf8());

  // Another application's text, and a file: nothing moves.
  QMimeData text;
  text.setText(carried.value("application/x-zantro").toString());
  dropOn(row("folder", "Admin"), &text);
  QMimeData file;
  file.setUrls({QUrl::fromLocalFile("/tmp/collection.json")});
  dropOn(row("folder", "Admin"), &file);
  EXPECT_FALSE(app()->data()->findRequest(top.toStdString())->folderId.has_value());

  // Onto the folder row: into the folder.
  dropOn(row("folder", "Admin"), &payload);
  EXPECT_EQ(app()->data()->findRequest(top.toStdString())->folderId, folder.toStdString());

  // The nested request dropped onto a request row goes to its collection's top level.
  QMimeData nested;
  nested.setData("application/x-zantro", R"({"kind":"request","id":")" + inFolder.toUtf8() + R"("})");
  dropOn(row("request", "Top"), &nested);
  EXPECT_FALSE(app()->data()->findRequest(inFolder.toStdString())->folderId.has_value());
}

TEST_F(SidebarTabsTest, TabStripScrollsByWheelAndKeepsTheActiveTabInView) {
  const QString collection = tree()->createCollection();
  tree()->setRenamingCollectionId("");
  for (int i = 0; i < 16; ++i) {
    const QString request = tree()->createRequest(collection, "");
    tree()->renameRequest(request, QString("A request with a long name %1").arg(i));
  }
  settle();
  QQuickItem* strip = item("tabStrip");
  ASSERT_NE(strip, nullptr);
  auto inView = [&](int index) {
    QQuickItem* tab = item(QString("tab:%1").arg(index));
    if (!tab) return false;
    const QRectF shownPart = sceneRect(strip);
    const QRectF rect = sceneRect(tab);
    return rect.left() >= shownPart.left() - 0.5 && rect.right() <= shownPart.right() + 0.5;
  };
  // The last tab opened is active and shown; tabs are at most 200 px wide, the name elided.
  ASSERT_TRUE(test::waitUntil([&] { return inView(15); }));
  EXPECT_LE(item("tab:15")->width(), 200);
  EXPECT_GT(strip->property("contentX").toDouble(), 0);

  // A vertical wheel over the strip scrolls it sideways.
  const double before = strip->property("contentX").toDouble();
  QWheelEvent wheel(QPointF(center(strip)), QPointF(view->mapToGlobal(center(strip))), QPoint(), QPoint(0, 240),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(view, &wheel);
  settle();
  EXPECT_LT(strip->property("contentX").toDouble(), before);

  // Activating the first tab brings it into view.
  tabs()->setActiveTab(QString::fromStdString(tabs()->tabSet().tabs.front().id));
  ASSERT_TRUE(test::waitUntil([&] { return inView(0); }));
  EXPECT_DOUBLE_EQ(strip->property("contentX").toDouble(), strip->property("originX").toDouble());
}

TEST_F(SidebarTabsTest, TabMenuItemsFollowTheTabsAndAResizeClosesIt) {
  const QString collection = tree()->createCollection();
  tree()->setRenamingCollectionId("");
  tree()->createRequest(collection, "");
  settle();
  // One tab: "Close Other Tabs" is there but disabled.
  click(item("tab:0"), Qt::RightButton);
  ASSERT_TRUE(test::waitUntil([&] { return popupOpen("tabMenu"); }));
  EXPECT_FALSE(item("menuItem:closeOtherTabs")->isEnabled());
  EXPECT_TRUE(item("menuItem:closeAllTabs")->isEnabled());
  view->resize(view->width() - 40, view->height());
  ASSERT_TRUE(test::waitUntil([&] { return !popupOpen("tabMenu"); }));

  // "+" right-clicked opens the menu for the active tab; "Duplicate Tab" adds a dirty copy.
  click(item("newTabButton"), Qt::RightButton);
  clickWhenShown("menuItem:duplicateTab");
  ASSERT_EQ(tabs()->count(), 2);
  settle();
  EXPECT_TRUE(shown("tab:1"));
  EXPECT_TRUE(childOf(item("tab:1"), "tabDirtyDot")->isVisible());
  EXPECT_FALSE(childOf(item("tab:0"), "tabDirtyDot")->isVisible());
  click(item("tab:1"), Qt::RightButton);
  ASSERT_TRUE(test::waitUntil([&] { return popupOpen("tabMenu"); }));
  EXPECT_TRUE(item("menuItem:closeOtherTabs")->isEnabled());
}

TEST_F(SidebarTabsTest, ClosingTwoDirtyTabsPromptsForEachUntilCancel) {
  const QString collection = tree()->createCollection();
  tree()->setRenamingCollectionId("");
  for (const char* name : {"First", "Second"}) {
    const QString request = tree()->createRequest(collection, "");
    tree()->renameRequest(request, name);
    tabs()->patchDraft(QVariantMap{{"url", "https://example.test/" + QString(name)}});
  }
  settle();
  ASSERT_EQ(tabs()->count(), 2);

  // Right-click a tab: the context menu's "Close All Tabs".
  click(item("tab:0"), Qt::RightButton);
  clickWhenShown("menuItem:closeAllTabs");
  ASSERT_TRUE(test::waitUntil([&] { return shown("closePrompt"); }));
  EXPECT_TRUE(item("closePromptText")->property("text").toString().startsWith("<b>First</b> has unsaved changes."));

  clickWhenShown("promptDontSave");
  ASSERT_EQ(tabs()->count(), 1);
  ASSERT_TRUE(test::waitUntil([&] {
    QQuickItem* text = item("closePromptText");
    return shown("closePrompt") && text && text->property("text").toString().startsWith("<b>Second</b>");
  }));

  clickWhenShown("promptCancel");
  ASSERT_TRUE(test::waitUntil([&] { return !shown("closePrompt"); }));
  EXPECT_EQ(tabs()->count(), 1);
  EXPECT_EQ(tabs()->closePromptTabIdText(), "");
  EXPECT_TRUE(tabs()->closeTabQueue().empty());
}

TEST_F(SidebarTabsTest, ClosePromptDismissedByEscapeCancelsAndTheCheckboxStopsTheQuestion) {
  const QString collection = tree()->createCollection();
  tree()->setRenamingCollectionId("");
  tree()->createRequest(collection, "");
  tabs()->patchDraft(QVariantMap{{"url", "https://example.test/a"}});
  settle();

  click(childOf(item("tab:0"), "tabClose"));
  ASSERT_TRUE(test::waitUntil([&] { return shown("closePrompt"); }));
  QTest::keyClick(view, Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return !shown("closePrompt"); }));
  EXPECT_EQ(tabs()->count(), 1);
  EXPECT_EQ(tabs()->closePromptTabIdText(), "");

  click(childOf(item("tab:0"), "tabClose"));
  ASSERT_TRUE(test::waitUntil([&] { return shown("closePrompt"); }));
  click("alwaysDiscardCheck");
  EXPECT_TRUE(tabs()->alwaysDiscardUnsaved());
  clickWhenShown("promptCancel");
  ASSERT_TRUE(test::waitUntil([&] { return !shown("closePrompt"); }));
  click(childOf(item("tab:0"), "tabClose"));
  EXPECT_EQ(tabs()->count(), 0);
  EXPECT_FALSE(shown("closePrompt"));
}

TEST_F(SidebarTabsTest, AViewerSeesTheSharedEmptyStateAndNoNewButton) {
  core::app_state::WorkspaceData* data = app()->data();
  data->signedIn = true;
  data->currentRole = "viewer";
  Q_EMIT data->roleChanged();
  ASSERT_TRUE(test::waitUntil([&] { return shown("sidebarEmpty"); }));
  EXPECT_FALSE(shown("newCollectionButton"));
  EXPECT_EQ(item("sidebarEmptyText")->property("text").toString(), "Ask a workspace admin to add shared content.");

  data->currentRole = "member";
  Q_EMIT data->roleChanged();
  settle();
  EXPECT_TRUE(shown("newCollectionButton"));
  EXPECT_EQ(item("sidebarEmptyText")->property("text").toString(), "Create one or import cURL, Postman, or Swagger.");
}

TEST_F(SidebarTabsTest, EmptyPaneButtonAndTheMenuCommandsReachTheTabs) {
  tree()->createCollection();
  tree()->setRenamingCollectionId("");
  settle();
  ASSERT_TRUE(shown("newRequestButton"));
  click("newRequestButton");
  EXPECT_EQ(tabs()->count(), 1);

  // The application menu's commands, as the host forwards them to the window.
  manager.handleMenuEvent("new-tab");
  EXPECT_EQ(tabs()->count(), 2);
  tabs()->patchDraft(QVariantMap{{"url", "https://example.test/dirty"}});
  manager.handleMenuEvent("close-tab");
  EXPECT_NE(tabs()->closePromptTabIdText(), "");  // dirty: asked first
  tabs()->cancelClosePrompt();
  manager.handleMenuEvent("force-close-tab");
  EXPECT_EQ(tabs()->count(), 1);
  EXPECT_EQ(tabs()->closePromptTabIdText(), "");

  // And the window's shortcuts.
  QTest::keyClick(view, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(tabs()->count(), 2);
  QTest::keyClick(view, Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(tabs()->count(), 1);
}

}  // namespace
}  // namespace vexlo::ui
