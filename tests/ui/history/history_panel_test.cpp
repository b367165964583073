// The history panel through the real QML offscreen: the title bar's toggle, the count, search and
// its empty texts, opening an entry by click and by keyboard, Save on a hovered row, and how few
// rows a long history builds.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QtTest/QTest>

#include "core/db/repository.h"
#include "core/records/ids.h"
#include "core/records/request_factory.h"
#include "support/main_window_fixture.h"
#include "support/quick_items.h"
#include "support/test_env.h"

namespace vexlo::ui {
namespace {

using namespace vexlo::core::records;
using vexlo::core::Json;

class HistoryPanelTest : public test::MainWindowFixture {
 protected:
  // A collection with one request, and history entries (newest last in `urls`).
  void seed(const std::vector<std::pair<std::string, std::string>>& methodsAndUrls, int status = 200) {
    auto repository = core::db::Repository::forConnection();
    Collection collection;
    collection.id = "c1";
    collection.name = "Shop";
    collection.auth = authOfType("none");
    collection.createdAt = collection.updatedAt = nowIso();
    ASSERT_TRUE(repository->upsertCollection(collection).ok());
    request = newRequestRecord(Json{{"collectionId", "c1"}, {"name", "Users"}, {"url", "{{baseUrl}}/users"}});
    ASSERT_TRUE(repository->upsertRequest(request).ok());
    int i = 0;
    for (const auto& [method, url] : methodsAndUrls) {
      HistoryEntry entry;
      entry.id = "h" + std::to_string(i);
      entry.method = method;
      entry.url = url;
      entry.request = request;
      entry.response.status = status;
      entry.response.latencyMs = 12;
      entry.createdAt = "2026-12-01T10:00:" + std::string(i < 10 ? "0" : "") + std::to_string(i % 60) + ".000Z";
      ASSERT_TRUE(repository->insertHistory(entry).ok());
      ++i;
    }
  }
  void openPanel() {
    click("historyToggle");
    ASSERT_TRUE(test::waitUntil([&] { return shown("historyPanel"); }));
    settle();
  }
  QString textOf(const QString& name) {
    QQuickItem* found = item(name);
    return found ? found->property("text").toString() : QString();
  }
  int shownRows() {
    int rows = 0;
    QQuickItem* list = item("historyList");
    if (!list) return 0;
    QQuickItem* content = list->property("contentItem").value<QQuickItem*>();
    for (QQuickItem* child : content->childItems()) {
      if (child->objectName().startsWith("historyRow:") && child->isVisible()) ++rows;
    }
    return rows;
  }

  Request request;
};

TEST_F(HistoryPanelTest, ToggleCountSearchAndEmptyTexts) {
  seed({{"GET", "{{baseUrl}}/users"}, {"POST", "https://api.example.com/orders?x=1"}, {"DELETE", "{{host}}"}});
  openMain();
  EXPECT_FALSE(shown("historyPanel"));
  openPanel();
  EXPECT_TRUE(item("historyToggle")->property("checked").toBool());
  EXPECT_EQ(textOf("historyCount"), "3");
  EXPECT_EQ(shownRows(), 3);
  // Newest first; scheme, host and a leading placeholder are left out of the row, unless nothing would remain.
  EXPECT_EQ(test::findItem(item("historyRow:0"), "historyPath")->property("text").toString(), "{{host}}");
  EXPECT_EQ(test::findItem(item("historyRow:1"), "historyPath")->property("text").toString(), "/orders?x=1");
  EXPECT_EQ(test::findItem(item("historyRow:2"), "historyPath")->property("text").toString(), "/users");

  click("historySearch");
  type("post");
  EXPECT_EQ(shownRows(), 1);
  EXPECT_FALSE(shown("historyEmpty"));
  type("zzz");
  EXPECT_EQ(shownRows(), 0);
  EXPECT_TRUE(shown("historyEmpty"));
  EXPECT_EQ(textOf("historyEmpty"), "No matching requests");

  click("closeHistory");
  EXPECT_FALSE(shown("historyPanel"));
  EXPECT_FALSE(app()->frame()->historyOpen());
}

TEST_F(HistoryPanelTest, AnEmptyHistorySaysWhatWillShowUp) {
  seed({});
  openMain();
  openPanel();
  EXPECT_TRUE(shown("historyEmpty"));
  EXPECT_EQ(textOf("historyEmpty"), "Requests you send show up here");
}

TEST_F(HistoryPanelTest, EntriesOpenByClickAndByKeyboardAndSaveAsNewRequests) {
  seed({{"GET", "{{baseUrl}}/users"}, {"GET", "{{baseUrl}}/users?page=2"}});
  openMain();
  activate();
  openPanel();

  click("historyRow:0");
  ASSERT_NE(app()->tabs()->activeDraft(), nullptr);
  EXPECT_EQ(app()->tabs()->activeDraft()->id, request.id);
  app()->tabs()->closeAllTabs();
  settle();
  EXPECT_EQ(app()->tabs()->count(), 0);

  // From the search field, Down moves into the list; Enter opens the focused entry.
  click("historySearch");
  key(Qt::Key_Down);
  key(Qt::Key_Down);
  key(Qt::Key_Return);
  ASSERT_NE(app()->tabs()->activeDraft(), nullptr);
  EXPECT_EQ(app()->tabs()->activeDraft()->id, request.id);

  // Save appears on the hovered row in place of the latency and makes a new request in the collection.
  QQuickItem* row = item("historyRow:1");
  hover(row);
  QQuickItem* save = test::findItem(row, "historySave");
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(save->isVisible());
  const std::size_t before = app()->data()->requests.size();
  click(save);
  EXPECT_EQ(app()->data()->requests.size(), before + 1);
  ASSERT_NE(app()->tabs()->activeDraft(), nullptr);
  EXPECT_NE(app()->tabs()->activeDraft()->id, request.id);
  EXPECT_EQ(app()->tabs()->activeDraft()->name, "Users");
  EXPECT_EQ(app()->tabs()->activeDraft()->collectionId, "c1");

  // After a search, Tab from the field lands on the first matching entry and Space opens it.
  app()->tabs()->closeAllTabs();
  settle();
  click("historySearch");
  type("page");
  key(Qt::Key_Tab);
  EXPECT_TRUE(item("historyList")->hasActiveFocus());
  key(Qt::Key_Space);
  ASSERT_NE(app()->tabs()->activeDraft(), nullptr);
  EXPECT_EQ(app()->tabs()->activeDraft()->id, request.id);
}

TEST_F(HistoryPanelTest, ALongHistoryBuildsOnlyTheRowsNearTheView) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < 500; ++i) entries.push_back({"GET", "https://example.com/items/" + std::to_string(i)});
  seed(entries);
  openMain();
  openPanel();
  QQuickItem* list = item("historyList");
  ASSERT_NE(list, nullptr);
  const int visibleRows = static_cast<int>(list->height() / 32) + 1;
  EXPECT_LE(shownRows(), visibleRows + 16 + 2);
  EXPECT_GE(shownRows(), visibleRows);
  EXPECT_EQ(list->property("contentHeight").toReal(), 500 * 32);
}

}  // namespace
}  // namespace vexlo::ui
