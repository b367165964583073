// The command palette and the title bar's request search through the real QML offscreen, driven
// with keys and the mouse: opening, filtering, highlighting, running items, the shortcut
// exceptions while the palette is open, and Mod+F between the search and find in the response.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QtTest/QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "host/http/bridge_http_exchange.h"
#include "support/loopback_http_server.h"
#include "support/main_window_fixture.h"
#include "support/quick_items.h"
#include "support/test_env.h"

namespace vexlo::ui {
namespace {

class PaletteTest : public test::MainWindowFixture {
 protected:
  PaletteTest() : server(test::replyWhenReleased(holdReplies, 200, "OK", {{"Content-Type", "text/plain"}}, "hello")) {}

  void SetUp() override {
    test::MainWindowFixture::SetUp();
    core::app_state::AppState::Options options;
    options.ephemeral = true;
    options.httpExchange = std::make_shared<host::http::BridgeHttpExchange>(bridge);
    manager.setAppStateOptions(options);
    openMain();
    activate();
    collectionId = app()->tree()->createCollection();
    app()->tree()->setRenamingCollectionId("");
    app()->tree()->renameCollection(collectionId, "Shop API");
  }
  void TearDown() override { holdReplies = false; }

  core::palette::PaletteStore* palette() { return app()->palette(); }
  core::tabs::TabsStore* tabs() { return app()->tabs(); }

  // A saved request of the collection; no tab stays open for it.
  QString addRequest(const QString& name, const QString& method, const std::string& path) {
    const QString id = app()->tree()->createRequest(collectionId, QString());
    tabs()->openRequest(id);
    tabs()->patchDraft(
        QVariantMap{{"name", name}, {"method", method}, {"url", QString::fromStdString(server.url(path))}});
    EXPECT_TRUE(tabs()->saveActive());
    tabs()->forceCloseAllTabs();
    settle();
    return id;
  }
  void addShop() {
    listUsers = addRequest("List users", "GET", "/users");
    createUser = addRequest("Create user", "POST", "/users");
    report = addRequest("Quarterly report", "GET", "/reports");
    removeUser = addRequest("Remove user", "DELETE", "/users/1");
  }
  // The labels of the palette's rows the list has made, top to bottom.
  QStringList paletteRows() {
    QStringList labels;
    for (const core::palette::PaletteItem& shownItem : palette()->shownItems()) labels << shownItem.label;
    return labels;
  }
  void openPalette() {
    key(Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(test::waitUntil([&] { return shown("palettePanel") && focusName() == "paletteInput"; }));
  }
  void expandSearchWithKeys() {
    key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(test::waitUntil([&] { return focusName() == "requestSearchField"; }));
  }
  QString textOf(const QString& name) {
    QQuickItem* found = item(name);
    return found ? found->property("text").toString() : QString();
  }

  std::atomic<bool> holdReplies{false};
  test::LoopbackHttpServer server;
  QString collectionId, listUsers, createUser, report, removeUser;
};

TEST_F(PaletteTest, TypingFiltersAndTheKeyboardRunsTheHighlightedItem) {
  addShop();
  openPalette();
  EXPECT_EQ(item("paletteInput")->property("placeholderText").toString(),
            QString::fromUtf8("Search requests, environments, navigate\u2026"));
  EXPECT_EQ(paletteRows().first(), "Send request");
  EXPECT_TRUE(shown("paletteItem:Toggle theme"));
  // The panel sits at 15 % of the window's height, no wider than 520 px.
  const QRectF panel = sceneRect(item("palettePanel"));
  EXPECT_NEAR(panel.top(), view->height() * 0.15, 1.0);
  EXPECT_LE(panel.width(), 520.0);
  saveShot("palette-dark");

  // Every GET request through its hint, and no action.
  type("get");
  EXPECT_EQ(paletteRows(), (QStringList{"List users", "Quarterly report"}));
  EXPECT_EQ(palette()->highlighted(), 0);
  key(Qt::Key_Down);
  key(Qt::Key_Down);  // clamped at the last row
  EXPECT_EQ(palette()->highlighted(), 1);
  key(Qt::Key_Return);
  EXPECT_FALSE(shown("palettePanel"));
  EXPECT_EQ(tabs()->activeRequestId(), report);

  // Reopened, it starts over: empty text, first row highlighted.
  openPalette();
  EXPECT_EQ(textOf("paletteInput"), "");
  EXPECT_EQ(palette()->highlighted(), 0);
  type("zzz");
  EXPECT_EQ(palette()->count(), 0);
  EXPECT_TRUE(shown("paletteEmpty"));
  EXPECT_EQ(textOf("paletteEmptyTitle"), QString::fromUtf8("No results for \u201Czzz\u201D"));
  saveShot("palette-no-results");
  key(Qt::Key_Escape);
  EXPECT_FALSE(shown("palettePanel"));
  EXPECT_EQ(palette()->text(), "");
}

TEST_F(PaletteTest, ModKOpensThePaletteFromATextField) {
  addShop();
  tabs()->openRequest(listUsers);
  ASSERT_TRUE(test::waitUntil([&] { return shown("urlField"); }));
  QQuickItem* url = test::findItem(item("urlField"), "fieldEditor");
  ASSERT_NE(url, nullptr);
  click(url);
  ASSERT_TRUE(url->hasActiveFocus());
  QTest::keyClick(view, Qt::Key_Home);
  // Text fields take Control+K for themselves (delete to the end of the line): the palette wins.
  openPalette();
  EXPECT_EQ(url->property("text").toString(), QString::fromStdString(server.url("/users")));
}

TEST_F(PaletteTest, TheMouseHighlightsAndRunsItemsAndTheBackdropCloses) {
  addShop();
  openPalette();
  QQuickItem* row = item("paletteItem:Create user");
  ASSERT_NE(row, nullptr);
  hover(row);
  EXPECT_EQ(palette()->highlighted(), paletteRows().indexOf("Create user"));
  click(row);
  EXPECT_FALSE(shown("palettePanel"));
  EXPECT_EQ(tabs()->activeRequestId(), createUser);

  // A click on the dimmed backdrop, outside the panel, closes without running anything.
  openPalette();
  type("theme");
  const QString before = app()->frame()->theme();
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(10, view->height() - 10));
  settle();
  EXPECT_FALSE(shown("palettePanel"));
  EXPECT_EQ(app()->frame()->theme(), before);

  // Navigation items act on the frame.
  openPalette();
  type("theme");
  click("paletteItem:Toggle theme");
  EXPECT_NE(app()->frame()->theme(), before);
  saveShot("frame-light-after-palette");
  openPalette();
  type("history");
  key(Qt::Key_Return);
  EXPECT_TRUE(app()->frame()->historyOpen());
}

TEST_F(PaletteTest, SwitchingEnvironmentFromThePalette) {
  app()->tree()->setActiveCollectionId(collectionId);
  // A new environment becomes the active one: the second is active, the palette picks the first.
  const QString first = app()->variables()->createEnvironment();
  app()->variables()->clearCreatingEnvironment();
  const QString second = app()->variables()->createEnvironment();
  ASSERT_FALSE(first.isEmpty());
  ASSERT_FALSE(second.isEmpty());
  settle();
  openPalette();
  type("switch env");
  ASSERT_EQ(palette()->count(), 2);
  EXPECT_EQ(palette()->shownItems().front().hint, "Shop API");
  key(Qt::Key_Return);
  EXPECT_TRUE(app()->data()->findEnvironment(first.toStdString())->isActive);
  EXPECT_FALSE(app()->data()->findEnvironment(second.toStdString())->isActive);
}

TEST_F(PaletteTest, ModEnterSendsOnlyWhileThePaletteIsClosed) {
  addShop();
  tabs()->openRequest(listUsers);
  settle();
  holdReplies = true;

  openPalette();
  key(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_FALSE(app()->send()->activeSending());
  EXPECT_TRUE(shown("palettePanel"));  // Mod+Enter does not run the highlighted item either
  key(Qt::Key_Escape);

  EXPECT_TRUE(server.requests().empty());

  key(Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(test::waitUntil([&] { return server.requests().size() == 1; }));
  EXPECT_TRUE(app()->send()->activeSending());

  // The palette's "Send request" cancels while the request is being sent.
  openPalette();
  type("send");
  key(Qt::Key_Return);
  EXPECT_TRUE(test::waitUntil([&] { return !app()->send()->activeSending(); }));
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(PaletteTest, ModFExpandsTheSearchAndTheKeyboardOpensAResult) {
  addShop();
  QQuickItem* button = item("requestSearchButton");
  ASSERT_TRUE(shown("requestSearchButton"));
  EXPECT_EQ(button->property("tip").toString(), "Search requests (Ctrl+K)");

  expandSearchWithKeys();
  EXPECT_EQ(item("requestSearchField")->property("placeholderText").toString(), "Search");
  EXPECT_TRUE(shown("requestSearchPaletteButton"));
  EXPECT_EQ(textOf("requestSearchPaletteKey"), "Ctrl+K");
  type("USER");
  ASSERT_TRUE(test::waitUntil([&] { return shown("searchResult:Remove user"); }));
  EXPECT_EQ(palette()->searchCount(), 3);
  EXPECT_TRUE(shown("requestSearchClear"));
  // The drop-down is 6 px under the field, at least 280 px wide, and inside the window.
  const QRectF field = sceneRect(item("requestSearchBox"));
  const QRectF dropDown = sceneRect(item("requestSearchResults")->parentItem());
  EXPECT_NEAR(dropDown.top(), field.bottom() + 6, 1.0);
  EXPECT_GE(dropDown.width(), 280.0);
  EXPECT_LE(dropDown.right(), view->width() - 8 + 0.5);
  saveShot("request-search");

  key(Qt::Key_Down);
  key(Qt::Key_Return);
  EXPECT_EQ(tabs()->activeRequestId(), createUser);
  EXPECT_FALSE(palette()->searchExpanded());
  EXPECT_TRUE(shown("requestSearchButton"));

  // Opened again it is empty; no match says so; Escape collapses and clears.
  expandSearchWithKeys();
  EXPECT_EQ(textOf("requestSearchField"), "");
  type("nothing");
  ASSERT_TRUE(test::waitUntil([&] { return shown("requestSearchEmpty"); }));
  EXPECT_EQ(textOf("requestSearchEmpty"), "No matching requests");
  key(Qt::Key_Escape);
  EXPECT_FALSE(palette()->searchExpanded());
  EXPECT_EQ(palette()->searchText(), "");
}

TEST_F(PaletteTest, SearchCollapsesOnPressesOutsideAndHandsOverToThePalette) {
  addShop();
  // The button expands it; a press on the bar's empty space collapses it.
  click("requestSearchButton");
  ASSERT_TRUE(test::waitUntil([&] { return focusName() == "requestSearchField"; }));
  type("re");
  click("titleBarSpace");
  EXPECT_FALSE(palette()->searchExpanded());
  EXPECT_EQ(palette()->searchText(), "");

  // A press elsewhere in the window does too; a press on a result opens it.
  expandSearchWithKeys();
  type("report");
  ASSERT_TRUE(test::waitUntil([&] { return shown("searchResult:Quarterly report"); }));
  click("searchResult:Quarterly report");
  EXPECT_EQ(tabs()->activeRequestId(), report);
  EXPECT_FALSE(palette()->searchExpanded());
  expandSearchWithKeys();
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() / 2, view->height() / 2));
  settle();
  EXPECT_FALSE(palette()->searchExpanded());

  // The clear button empties the field and keeps the keyboard in it.
  expandSearchWithKeys();
  type("user");
  click("requestSearchClear");
  EXPECT_EQ(palette()->searchText(), "");
  EXPECT_EQ(focusName(), "requestSearchField");
  EXPECT_TRUE(palette()->searchExpanded());

  // The empty field's shortcut button opens the palette, which collapses the search.
  click("requestSearchPaletteButton");
  EXPECT_TRUE(palette()->paletteOpen());
  EXPECT_FALSE(palette()->searchExpanded());
  ASSERT_TRUE(test::waitUntil([&] { return focusName() == "paletteInput"; }));

  // And the palette's "Find request" expands it again.
  type("find request");
  key(Qt::Key_Return);
  EXPECT_FALSE(palette()->paletteOpen());
  ASSERT_TRUE(test::waitUntil([&] { return focusName() == "requestSearchField"; }));
}

TEST_F(PaletteTest, ModFFindsInTheResponseOnlyAfterAPressThere) {
  addShop();
  tabs()->openRequest(listUsers);
  ASSERT_TRUE(test::waitUntil([&] {
    QQuickItem* loader = item("responseLoader");
    return loader && loader->property("status").toInt() == 1;
  }));
  key(Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(
      test::waitUntil([&] { return app()->viewer()->viewState() == "response"; }, std::chrono::milliseconds(15000)));
  settle();

  // Working in the response pane: Mod+F opens its find bar.
  click("responsePane");
  key(Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(shown("findBar"));
  EXPECT_FALSE(palette()->searchExpanded());
  key(Qt::Key_Escape);

  // After a press elsewhere it searches the requests.
  click("productName");
  expandSearchWithKeys();
  EXPECT_TRUE(palette()->searchExpanded());
}

}  // namespace
}  // namespace vexlo::ui
