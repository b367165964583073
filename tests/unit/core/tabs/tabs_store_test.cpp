// The tab operations on a window over a real database file: opening, the close prompt and queue, saving, the stored
// session.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "core/records/record_json.h"
#include "core/tabs/tabs_store.h"
#include "unit/core/tree/window_fixture.h"

namespace vexlo::core::tabs {
namespace {

using namespace vexlo::core::records;
using namespace vexlo::core::app_state;

using testing::makeCollection;
using testing::makeRequest;

// seed() writes straight to the database before start() builds the window. restart() builds a new
// window over the same storage.
class TabsStoreTest : public testing::WindowFixture {
 protected:
  // A collection "c" with requests r1, r2, r3, and the window on it.
  void startWithRequests() {
    ASSERT_TRUE(seed().upsertCollection(makeCollection("c")).ok());
    for (const char* id : {"r1", "r2", "r3"}) ASSERT_TRUE(seed().upsertRequest(makeRequest(id, "c")).ok());
    // start() comes after seeding so the window loads the three requests.
    start();
  }
  // Renaming the active draft through patchDraft is what marks its tab dirty.
  void openDirty(const char* requestId) {
    tabs().openRequest(requestId);
    tabs().patchDraft(DraftPatch{.name = std::string("edited ") + requestId});
  }
  // at() throws when the index is out of range.
  QString tabId(int index) { return QString::fromStdString(tabIds().at(static_cast<std::size_t>(index))); }
};

TEST_F(TabsStoreTest, OpeningAnOpenRequestActivatesItsTabAndLeavingATabCancelsItsSend) {
  startWithRequests();
  // Fatal mode aborts the test on the first inconsistency in the model's signals or data.
  QAbstractItemModelTester tester(tabs().model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  // The spy collects the tab id carried by each cancel signal.
  QSignalSpy cancels(&tabs(), &TabsStore::tabSendCancelRequested);
  tabs().openRequest("r1");
  const QString first = tabId(0);
  tabs().openRequest("r2");
  // Opening a new tab for r2 emits one cancel, carrying the id of r1's tab that was left.
  ASSERT_EQ(cancels.count(), 1);
  EXPECT_EQ(cancels.takeFirst().front().toString(), first);
  tabs().openRequest("r1");
  // A request already open reuses its tab instead of adding a third. Switching back from r2's tab
  // here emits no cancel.
  EXPECT_EQ(tabs().count(), 2);
  EXPECT_EQ(tabs().activeTabIdText(), first);
  EXPECT_EQ(cancels.count(), 1);
  tabs().openRequest("r1");  // already active: nothing is left, nothing cancelled
  EXPECT_EQ(cancels.count(), 1);
  // An unknown request id adds no tab.
  tabs().openRequest("missing");
  EXPECT_EQ(tabs().count(), 2);

  QAbstractItemModel* model = tabs().model();
  // "Request r1" is makeRequest's default name.
  EXPECT_EQ(model->index(0, 0).data(TabListModel::NameRole), "Request r1");
  EXPECT_EQ(model->index(0, 0).data(TabListModel::ActiveRole), true);
  EXPECT_EQ(model->index(1, 0).data(TabListModel::ActiveRole), false);
  // patchDraft changes the active tab, r1's, and the model reports the new method and the dirty
  // flag at once.
  tabs().patchDraft(DraftPatch{.method = std::string("POST")});
  EXPECT_EQ(model->index(0, 0).data(TabListModel::MethodRole), "POST");
  EXPECT_EQ(model->index(0, 0).data(TabListModel::DirtyRole), true);
  // Closing the active tab emits a second cancel, and the remaining tab, r2's, becomes active.
  tabs().closeTab(first);
  EXPECT_EQ(cancels.count(), 2);
  EXPECT_EQ(tabs().count(), 1);
  EXPECT_EQ(tabs().activeRequestId(), "r2");
}

TEST_F(TabsStoreTest, CloseAllWithThreeDirtyTabsAsksForEachUntilCancelled) {
  startWithRequests();
  for (const char* id : {"r1", "r2", "r3"}) openDirty(id);
  const std::vector<std::string> ids = tabIds();
  // Nothing closes yet. The prompt opens for the first dirty tab, and the other dirty tabs wait in
  // the queue.
  tabs().closeAllTabs();
  EXPECT_EQ(tabs().closePromptTabId(), ids[0]);
  EXPECT_EQ(tabs().closePromptName(), "edited r1");
  EXPECT_EQ(tabs().count(), 3);

  // Discarding closes that tab without writing it, and the prompt moves to the next tab in the
  // queue.
  tabs().discardAndClosePrompt();
  EXPECT_EQ(tabs().closePromptTabId(), ids[1]);
  EXPECT_EQ(tabIds(), (std::vector<std::string>{ids[1], ids[2]}));
  EXPECT_EQ(storedRequest("r1")->name, "Request r1");  // discarded, not saved

  // Cancelling ends the prompt and empties the queue, and the tabs still open stay open.
  tabs().cancelClosePrompt();
  EXPECT_FALSE(tabs().closePromptTabId());
  EXPECT_TRUE(tabs().closeTabQueue().empty());
  EXPECT_EQ(tabIds(), (std::vector<std::string>{ids[1], ids[2]}));
}

TEST_F(TabsStoreTest, SaveAndCloseSavesThenContinuesWithTheQueue) {
  startWithRequests();
  openDirty("r1");
  tabs().openRequest("r2");  // clean
  openDirty("r3");
  const std::vector<std::string> ids = tabIds();
  // The clean tab closes at once, and the prompt opens for dirty r1. ids[2] is kept and never
  // queued.
  tabs().closeOtherTabs(QString::fromStdString(ids[2]));
  EXPECT_EQ(tabs().closePromptTabId(), ids[0]);
  // The draft is written first, then its tab closes and the queue goes on. Nothing is left, so the
  // prompt ends.
  tabs().saveAndClosePrompt();
  EXPECT_EQ(storedRequest("r1")->name, "edited r1");
  // r2 was clean and closed without asking; r3 stays.
  EXPECT_EQ(tabIds(), std::vector<std::string>{ids[2]});
  EXPECT_FALSE(tabs().closePromptTabId());
}

TEST_F(TabsStoreTest, NoPromptWhenAlwaysDiscardingOrForAViewer) {
  startWithRequests();
  openDirty("r1");
  // The preference is stored under a storage key as "1" or "0".
  tabs().setAlwaysDiscardUnsaved(true);
  EXPECT_EQ(storage_->getItem("zantro.discardUnsavedOnClose"), "1");
  tabs().requestCloseTab(tabId(0));
  EXPECT_EQ(tabs().count(), 0);
  EXPECT_FALSE(tabs().closePromptTabId());

  tabs().setAlwaysDiscardUnsaved(false);
  EXPECT_EQ(storage_->getItem("zantro.discardUnsavedOnClose"), "0");
  openDirty("r2");
  // A viewer's dirty tab closes without a prompt.
  becomeViewer();
  tabs().requestCloseTab(tabId(0));
  EXPECT_EQ(tabs().count(), 0);
  EXPECT_FALSE(tabs().closePromptTabId());

  // The preference is read back by the next window.
  tabs().setAlwaysDiscardUnsaved(true);
  // restart() rebuilds the window from the same storage, so the preference is read back from the
  // key.
  restart();
  EXPECT_TRUE(tabs().alwaysDiscardUnsaved());
}

TEST_F(TabsStoreTest, ADuplicatedTabIsADirtyScratchCopyThatAsksBeforeClosing) {
  startWithRequests();
  // The rename gives the copy a name to build on: "Users" becomes "Users copy".
  ASSERT_TRUE(tree().renameRequest("r1", "Users"));
  tabs().openRequest("r1");
  tabs().duplicateTab(tabId(0));
  ASSERT_EQ(tabs().count(), 2);
  const Tab& copy = tabs().tabSet().tabs[1];
  EXPECT_TRUE(copy.dirty);
  EXPECT_EQ(copy.scratch, true);
  // The copy points at a request id of its own, not at r1.
  EXPECT_NE(copy.requestId, "r1");
  EXPECT_EQ(tabs().activeDraft()->name, "Users copy");
  tabs().requestCloseTab(tabId(1));
  EXPECT_EQ(tabs().closePromptTabId(), copy.id);
  EXPECT_EQ(tabs().closePromptName(), "Users copy");
  // Closing by force clears the pending prompt along with every tab.
  tabs().forceCloseAllTabs();
  EXPECT_EQ(tabs().count(), 0);
  EXPECT_FALSE(tabs().closePromptTabId());
}

TEST_F(TabsStoreTest, SavingANewRequestStoresItAndEndsDirtyAndScratch) {
  startWithRequests();
  tabs().createNewRequest();
  ASSERT_EQ(tabs().tabSet().tabs[0].scratch, true);
  // The new draft goes into collection "c", after the three requests already there.
  EXPECT_EQ(tabs().activeDraft()->collectionId, "c");
  EXPECT_EQ(tabs().activeDraft()->sortOrder, 3);
  // Setting the URL parses its query, and "+" decodes to a space in the parameter's value. The
  // stored URL keeps the raw text.
  tabs().patchDraft(DraftPatch{.url = std::string("https://api.test/items?page=2&q=a+b")});
  const Request* draft = tabs().activeDraft();
  ASSERT_EQ(draft->queryParams.size(), 2u);
  EXPECT_EQ(draft->queryParams[1].value, "a b");
  const std::string id = draft->id;
  // Saving clears both dirty and scratch, and writes the request to the database and to the loaded
  // data.
  ASSERT_TRUE(tabs().saveActive());
  EXPECT_FALSE(tabs().tabSet().tabs[0].dirty);
  EXPECT_FALSE(tabs().tabSet().tabs[0].scratch);
  ASSERT_TRUE(storedRequest(id));
  EXPECT_EQ(storedRequest(id)->url, "https://api.test/items?page=2&q=a+b");
  EXPECT_TRUE(data().findRequest(id));
}

TEST_F(TabsStoreTest, SavingIsRefusedForAViewerAndIntoAMissingCollection) {
  startWithRequests();
  openDirty("r1");
  becomeViewer();
  // A viewer's save is refused with a toast, and the tab stays dirty.
  EXPECT_FALSE(tabs().saveActive());
  ASSERT_EQ(toasts().size(), 1u);
  EXPECT_EQ(toasts()[0].kind, "viewOnly");
  EXPECT_EQ(toasts()[0].title, "Can't save in this workspace");
  EXPECT_EQ(toasts()[0].durationMs, 9000);
  EXPECT_TRUE(tabs().tabSet().tabs[0].dirty);

  data().signedIn = false;
  // The copy is active from here, so the patch below renames it to "orphan".
  tabs().duplicateTab(tabId(0));
  tabs().patchDraft(DraftPatch{.name = std::string("orphan")});
  ASSERT_TRUE(tree().deleteCollection("c"));  // closes r1's tab; the copy belongs to "c" too
  EXPECT_EQ(tabs().count(), 0);
  // Undoing the delete from its toast brings both tabs back.
  state_->toasts()->undo(toasts().back().id);
  ASSERT_EQ(tabs().count(), 2);
  // A draft whose collection is gone (tombstoned) cannot be saved, and its tab stays open when asked.
  ASSERT_TRUE(seed()
                  .upsertCollection([] {
                    // A deleted "c" is written straight to the database.
                    Collection gone = makeCollection("c");
                    gone.deletedAt = "2024-02-01T00:00:00.000Z";
                    return gone;
                  }())
                  .ok());
  // The active tab is the dirty copy, so asking to close it opens the prompt.
  tabs().requestCloseTab(tabs().activeTabIdText());
  // The save fails with the toast below, so the tab stays open and the prompt stays up.
  tabs().saveAndClosePrompt();
  EXPECT_EQ(toasts().back().message,
            "This request's collection is missing. Create a new request in a collection and try again.");
  EXPECT_EQ(tabs().count(), 2);
  EXPECT_TRUE(tabs().closePromptTabId());
  EXPECT_TRUE(tabs().activeDraft() && tabs().activeDraft()->name == "orphan");
}

TEST_F(TabsStoreTest, EachActivationDerivesTheBodyModeFromItsContent) {
  startWithRequests();
  tabs().openRequest("r1");
  const QString first = tabs().activeTabIdText();
  RequestBody raw;
  raw.mode = "raw";
  // The raw mode is set with no content.
  tabs().patchDraft(DraftPatch{.body = raw});
  EXPECT_EQ(tabs().activeDraft()->body.mode, "raw");
  tabs().openRequest("r2");
  tabs().setActiveTab(first);
  // Activating the tab again derives the mode from the content, so an empty raw body reads as
  // "none".
  EXPECT_EQ(tabs().activeDraft()->body.mode, "none");
}

TEST_F(TabsStoreTest, TheSessionIsWrittenAfterChangesAndRestoredByItsRules) {
  ASSERT_TRUE(seed().upsertCollection(makeCollection("c")).ok());
  ASSERT_TRUE(seed().upsertCollection(makeCollection("d")).ok());
  for (const char* id : {"r1", "r2", "r3"}) ASSERT_TRUE(seed().upsertRequest(makeRequest(id, "c")).ok());
  start();
  // With no stored session, every collection starts expanded.
  EXPECT_EQ(tree().expandedCollectionIds(), (std::vector<std::string>{"c", "d"}));
  QSignalSpy written(&tabs(), &TabsStore::sessionWritten);
  tabs().openRequest("r1");
  ResponseRecord big;
  big.status = 200;
  // At 300000 bytes the body is over the session limit, so the stored session blanks it.
  big.body = std::string(300000, 'x');
  big.bodyBytes = 300000;
  tabs().setResponse(*tabs().activeTabId(), big);
  openDirty("r2");
  ResponseRecord small;
  small.status = 201;
  small.body = "ok";
  small.bodyBytes = 2;
  tabs().setResponse(*tabs().activeTabId(), small);
  tabs().openRequest("r3");
  tabs().createNewRequest();
  // Collapsing "d" is stored in the session and survives the restart.
  tree().toggleCollectionExpanded("d");
  tree().setActiveCollectionId("c");
  // One write for the whole burst, once the changes have stopped for a moment.
  ASSERT_TRUE(test::waitUntil([&] { return written.count() > 0; }));
  EXPECT_EQ(written.count(), 1);
  const std::vector<std::string> before = tabIds();

  // r3 is deleted in another window before the restart.
  Request deleted = *storedRequest("r3");
  deleted.deletedAt = "2024-03-01T00:00:00.000Z";
  ASSERT_TRUE(seed().upsertRequest(deleted).ok());
  // Closing the window stores what it showed last, without waiting for the timer.
  tabs().setActiveTab(QString::fromStdString(before[1]));
  restart();

  // r3's clean tab is dropped because its request is deleted, while the scratch tab of the new
  // request stays.
  EXPECT_EQ(tabIds(), (std::vector<std::string>{before[0], before[1], before[3]}));
  EXPECT_EQ(tabs().activeTabId(), before[1]);
  const TabSet& set = tabs().tabSet();
  EXPECT_TRUE(set.tabs[1].dirty);
  EXPECT_EQ(set.drafts.at(before[1]).name, "edited r2");
  EXPECT_EQ(set.tabs[2].scratch, true);
  // The big response came back blanked, with its byte count zeroed.
  EXPECT_TRUE(set.responses.at(before[0]).body.empty());
  EXPECT_EQ(set.responses.at(before[0]).bodyBytes, 0);
  EXPECT_EQ(set.responses.at(before[1]).body, "ok");
  EXPECT_EQ(tree().activeCollectionIdText(), "c");
  // "d" stays collapsed as stored.
  EXPECT_EQ(tree().expandedCollectionIds(), std::vector<std::string>{"c"});
}

TEST_F(TabsStoreTest, ACorruptSessionStartsWithoutTabsAndEveryCollectionExpanded) {
  ASSERT_TRUE(seed().upsertCollection(makeCollection("a")).ok());
  Collection favourite = makeCollection("b", -1);
  favourite.favorite = true;
  ASSERT_TRUE(seed().upsertCollection(favourite).ok());
  // The stored session is not valid JSON, so the window starts as if none were stored.
  storage_->setItem("zantro.uiSession", "{not json");
  start();
  EXPECT_EQ(tabs().count(), 0);
  // The active collection falls back to the favourite "b" rather than "a".
  EXPECT_EQ(tree().activeCollectionIdText(), "b");  // the first favourite
  EXPECT_EQ(tree().expandedCollectionIds().size(), 2u);
}

TEST_F(TabsStoreTest, AReloadReplacesCleanDraftsAndDropsTabsOfRemovedRequests) {
  startWithRequests();
  tabs().openRequest("r1");
  openDirty("r2");
  tabs().openRequest("r3");
  // The close prompt for dirty r2 is pending while the reload arrives.
  tabs().requestCloseTab(tabId(1));
  ASSERT_TRUE(tabs().closePromptTabId());
  QSignalSpy cancels(&tabs(), &TabsStore::tabSendCancelRequested);

  // r1 is renamed with a later timestamp, r2 is only newer, and r3 is left out of the reload.
  Request remote = *data().findRequest("r1");
  remote.name = "from the cloud";
  remote.updatedAt = "2030-01-01T00:00:00.000Z";
  Request r2 = *data().findRequest("r2");
  r2.updatedAt = "2030-01-01T00:00:00.000Z";  // newer than the dirty draft: it wins
  // r3's clean tab closes, and that emits a cancel.
  tabs().reconcile({remote, r2});
  EXPECT_EQ(tabs().count(), 2);
  // The clean tab takes the reloaded name.
  EXPECT_EQ(tabs().draft(tabIds()[0])->name, "from the cloud");
  // The reloaded r2 is newer than the dirty draft, so it replaces the draft and the tab turns
  // clean.
  EXPECT_FALSE(tabs().tabSet().tabs[1].dirty);
  EXPECT_EQ(tabs().closePromptTabId(), tabIds()[1]);  // its tab is still open
  EXPECT_EQ(cancels.count(), 1);                      // r3's tab went
}

}  // namespace
}  // namespace vexlo::core::tabs
