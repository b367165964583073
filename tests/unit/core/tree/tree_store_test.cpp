// The tree operations on a window over a real database file: limits, moves, favourites, renames, deletes with undo,
// roles.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/records/ids.h"
#include "core/tree/sidebar_tree_model.h"
#include "core/tree/tree_rules.h"
#include "core/tree/tree_store.h"
#include "unit/core/tree/window_fixture.h"

namespace vexlo::core::tree {
namespace {

using namespace vexlo::core::records;
using namespace vexlo::core::app_state;

using testing::makeCollection;
using testing::makeFolder;
using testing::makeRequest;

// Runs each test on a started window over a database file. The helpers read the window's toasts
// and in-memory folders.
class TreeStoreTest : public testing::WindowFixture {
 protected:
  // Returns an empty QString when no toast was shown, so the comparison fails instead of calling
  // back() on an empty list.
  QString lastToastMessage() {
    const std::vector<Toast> shown = toasts();
    return shown.empty() ? QString() : shown.back().message;
  }
  // Measures depth with the pure rule over the window's in-memory folders, not over the stored
  // ones.
  int folderDepthOf(const std::string& id) { return folderDepth(data().folders, id); }
};

TEST_F(TreeStoreTest, CreateCollectionSelectsExpandsAndRenamesOnlyIt) {
  ASSERT_TRUE(seed().upsertCollection(makeCollection("old")).ok());
  start();
  // With no saved session, every collection starts expanded.
  EXPECT_EQ(tree().expandedCollectionIds(), std::vector<std::string>{"old"});  // no session: all expanded
  // The new id comes back as text; an empty string means the create was refused, as for a viewer
  // below.
  const QString id = tree().createCollection();
  ASSERT_FALSE(id.isEmpty());
  const std::optional<Collection> stored = storedCollection(id.toStdString());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->name, "New Collection");
  EXPECT_EQ(stored->sortOrder, 1);
  EXPECT_EQ(stored->auth.type, "none");
  // Creating selects the new collection, makes it the only expanded one (so "old" is no longer
  // listed), and puts it into rename mode.
  EXPECT_EQ(tree().activeCollectionIdText(), id);
  EXPECT_EQ(tree().expandedCollectionIdsText(), QStringList{id});
  EXPECT_EQ(tree().renamingCollectionIdText(), id);
}

// A window's first rows are built on the loading thread from what it loaded; they must be the rows
// the model builds itself from the lists the window shows, for the expansion it restored.
TEST_F(TreeStoreTest, TheFirstRowsOfARestoredWindowAreTheOnesARebuildGives) {
  ASSERT_TRUE(seed().upsertCollection(makeCollection("a")).ok());
  ASSERT_TRUE(seed().upsertCollection(makeCollection("b", 1)).ok());
  Collection cloud = makeCollection("cloud", -1);  // a workspace's: not shown without an account
  cloud.workspaceId = "ws-1";
  ASSERT_TRUE(seed().upsertCollection(cloud).ok());
  ASSERT_TRUE(seed().upsertFolder(makeFolder("f", "a")).ok());
  ASSERT_TRUE(seed().upsertRequest(makeRequest("r1", "a", "f", 1)).ok());
  ASSERT_TRUE(seed().upsertRequest(makeRequest("r2", "a", "f", 0)).ok());
  ASSERT_TRUE(seed().upsertRequest(makeRequest("r3", "b")).ok());
  // Opening r3 and collapsing b become part of the session that restart() saves and loads again,
  // so b must come back collapsed.
  start();
  tabs().openRequest("r3");
  tree().toggleCollectionExpanded("b");  // stored with the session when the window closes
  restart();

  SidebarTreeModel& model = *tree().model();
  // Formats each row as kind, id, depth and " open" when ExpandedRole is set, so that expansion is
  // compared along with order.
  auto shown = [&model] {
    QStringList rows;
    for (int i = 0; i < model.rowCount(); ++i) {
      const QModelIndex at = model.index(i);
      rows << QStringLiteral("%1 %2 %3%4")
                  .arg(at.data(SidebarTreeModel::KindRole).toString(), at.data(SidebarTreeModel::IdRole).toString())
                  .arg(at.data(SidebarTreeModel::DepthRole).toInt())
                  .arg(at.data(SidebarTreeModel::ExpandedRole).toBool() ? QStringLiteral(" open") : QString());
    }
    return rows;
  };
  // r2 (order 0) comes before r1 (order 1), b lacks " open" because it was collapsed before the
  // restart, and the workspace collection is absent.
  const QStringList expected{"collection a 0 open", "folder f 1 open", "request r2 2", "request r1 2",
                             "collection b 0"};
  EXPECT_EQ(shown(), expected);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  // treeChanged makes the model rebuild from the window's lists. Zero inserted, removed or changed
  // signals shows that the rows built while loading already equal the rebuild.
  Q_EMIT data().treeChanged();  // the model builds the rows itself now
  EXPECT_EQ(inserted.count() + removed.count() + changed.count(), 0);
  EXPECT_EQ(shown(), expected);
}

TEST_F(TreeStoreTest, FoldersNestToDepthFiveAndNoFurther) {
  ASSERT_TRUE(seed().upsertCollection(makeCollection("c")).ok());
  // Seeds a chain of five nested folders in c; the ids f4 and f5 used below come from it.
  seedChain("c", 5);
  start();
  // f4 is at depth 4, so a new folder inside it lands at depth 5, the deepest allowed.
  const QString atFive = tree().createFolder("c", "f4");
  ASSERT_FALSE(atFive.isEmpty());
  EXPECT_TRUE(storedFolder(atFive.toStdString()));
  EXPECT_EQ(storedFolder(atFive.toStdString())->sortOrder, 1);  // beside f5

  const std::size_t folders = data().folders.size();
  // f5 is at depth 5, so a folder inside it would be at depth 6. The create returns an empty id,
  // shows a danger toast and adds nothing.
  EXPECT_TRUE(tree().createFolder("c", "f5").isEmpty());
  EXPECT_EQ(lastToastMessage(), "Folders can nest at most 5 levels");
  EXPECT_EQ(toasts().back().kind, "danger");
  EXPECT_EQ(data().folders.size(), folders);
}

TEST_F(TreeStoreTest, MovesRefuseTooDeepNestsAndOwnSubtreesAndStoreAllowedOnes) {
  ASSERT_TRUE(seed().upsertCollection(makeCollection("c")).ok());
  seedChain("c", 3, "a");  // a1 > a2 > a3
  seedChain("c", 3, "b");  // b1 > b2 > b3: height 3
  start();
  // A copy of b1 taken now lets the test check that no refusal changed it, either in memory or in
  // the database.
  const Folder before = *data().findFolder("b1");

  struct Refusal {
    const char* folder;
    const char* target;
  };
  // b1 into a3 would put b3 at depth 6. The other three moves put a folder onto itself or into its
  // own subtree. All four give the same toast text.
  for (const Refusal& r : {Refusal{"b1", "a3"}, Refusal{"b1", "b1"}, Refusal{"b1", "b3"}, Refusal{"b2", "b3"}}) {
    SCOPED_TRACE(std::string(r.folder) + " -> " + r.target);
    const std::size_t shown = toasts().size();
    EXPECT_FALSE(tree().reparent("folder", r.folder, "c", r.target));
    ASSERT_EQ(toasts().size(), shown + 1);
    EXPECT_EQ(lastToastMessage(), "That nest would exceed 5 levels");
  }
  EXPECT_EQ(*data().findFolder("b1"), before);
  EXPECT_EQ(*storedFolder("b1"), before);

  // a2 is at depth 2, so b1 becomes depth 3 and b3 ends at 5, exactly the limit; the move keeps
  // b1's order.
  ASSERT_TRUE(tree().reparent("folder", "b1", "c", "a2"));
  EXPECT_EQ(data().findFolder("b1")->parentFolderId, "a2");
  EXPECT_EQ(storedFolder("b1")->parentFolderId, "a2");
  EXPECT_EQ(storedFolder("b1")->sortOrder, before.sortOrder);
  EXPECT_EQ(folderDepthOf("b3"), 5);
}

TEST_F(TreeStoreTest, MovingAFolderToAnotherCollectionTakesItsContentsAlong) {
  ASSERT_TRUE(seed().upsertCollection(makeCollection("c")).ok());
  ASSERT_TRUE(seed().upsertCollection(makeCollection("d")).ok());
  seedChain("c", 2);
  ASSERT_TRUE(seed().upsertRequest(makeRequest("deep", "c", "f2")).ok());
  ASSERT_TRUE(seed().upsertRequest(makeRequest("outside", "c")).ok());
  start();
  // The tab is opened before the move, so the draft it holds can be checked to follow the request
  // into the new collection.
  tabs().openRequest("deep");
  // An empty target folder means the top level of collection d. f2 moves along with f1, and deep
  // keeps folder f2 but takes collection d.
  ASSERT_TRUE(tree().reparent("folder", "f1", "d", ""));
  for (const char* id : {"f1", "f2"}) {
    EXPECT_EQ(data().findFolder(id)->collectionId, "d");
    EXPECT_EQ(storedFolder(id)->collectionId, "d");
  }
  EXPECT_EQ(storedRequest("deep")->collectionId, "d");
  EXPECT_EQ(storedRequest("deep")->folderId, "f2");
  EXPECT_EQ(storedRequest("outside")->collectionId, "c");
  // The open tab saves the request where it now is.
  EXPECT_EQ(tabs().activeDraft()->collectionId, "d");
  EXPECT_FALSE(tabs().tabSet().tabs.front().dirty);
}

TEST_F(TreeStoreTest, AViewersMoveChangesNothingAndSaysNothing) {
  ASSERT_TRUE(seed().upsertCollection(makeCollection("c")).ok());
  ASSERT_TRUE(seed().upsertFolder(makeFolder("f", "c")).ok());
  ASSERT_TRUE(seed().upsertRequest(makeRequest("r", "c")).ok());
  start();
  // As a viewer, each write below is refused silently: no tree change is signalled, nothing is
  // stored, and no toast is shown.
  becomeViewer();
  QSignalSpy changed(&data(), &WorkspaceData::treeChanged);
  EXPECT_FALSE(tree().reparent("request", "r", "c", "f"));
  EXPECT_FALSE(tree().deleteRequest("r"));
  EXPECT_TRUE(tree().createCollection().isEmpty());
  EXPECT_FALSE(data().findRequest("r")->folderId);
  EXPECT_FALSE(storedRequest("r")->folderId);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_TRUE(toasts().empty());
}

TEST_F(TreeStoreTest, FavouritesGoFirstInTheOrderTheyWereMarkedLatestFirst) {
  ASSERT_TRUE(seed().upsertCollection(makeCollection("three", 3)).ok());
  ASSERT_TRUE(seed().upsertCollection(makeCollection("seven", 7)).ok());
  ASSERT_TRUE(seed().upsertCollection(makeCollection("one", 1)).ok());
  start();
  // The first favourite gets -1 and each later one gets one below the lowest favourite, so the one
  // marked last sorts first.
  ASSERT_TRUE(tree().toggleFavoriteCollection("three"));
  ASSERT_TRUE(tree().toggleFavoriteCollection("seven"));
  EXPECT_EQ(storedCollection("three")->sortOrder, -1);
  EXPECT_EQ(storedCollection("seven")->sortOrder, -2);
  EXPECT_TRUE(storedCollection("seven")->favorite);
  auto* model = tree().model();
  std::vector<QString> order;
  // Only collection rows are kept, so the check covers the collections' order alone.
  for (int row = 0; row < model->rowCount(); ++row)
    if (model->index(row).data(SidebarTreeModel::KindRole) == "collection")
      order.push_back(model->index(row).data(SidebarTreeModel::IdRole).toString());
  EXPECT_EQ(order, (std::vector<QString>{"seven", "three", "one"}));

  ASSERT_TRUE(tree().toggleFavoriteCollection("seven"));  // no longer a favourite: its number stays
  EXPECT_FALSE(storedCollection("seven")->favorite);
  EXPECT_EQ(storedCollection("seven")->sortOrder, -2);
}

TEST_F(TreeStoreTest, RenamingARequestFromTheFutureStepsOneMillisecondAndUpdatesItsCleanTab) {
  ASSERT_TRUE(seed().upsertCollection(makeCollection("c")).ok());
  Request future = makeRequest("r", "c");
  future.updatedAt = "2999-01-01T00:00:00.000Z";
  ASSERT_TRUE(seed().upsertRequest(future).ok());
  start();
  tabs().openRequest("r");
  // A name made only of spaces is refused; a name with spaces around it is stored trimmed.
  EXPECT_FALSE(tree().renameRequest("r", "   "));
  ASSERT_TRUE(tree().renameRequest("r", "  Login  "));
  EXPECT_EQ(storedRequest("r")->name, "Login");
  EXPECT_EQ(storedRequest("r")->updatedAt, "2999-01-01T00:00:00.001Z");
  EXPECT_EQ(tabs().activeDraft()->name, "Login");
  // The open tab takes the new name and stays clean, because the saved request and the draft still
  // agree.
  EXPECT_FALSE(tabs().tabSet().tabs.front().dirty);

  ASSERT_TRUE(tree().renameCollection("c", "Renamed"));
  EXPECT_EQ(storedCollection("c")->name, "Renamed");
  // Renaming a folder that does not exist returns false.
  EXPECT_FALSE(tree().renameFolder("missing", "x"));
}

TEST_F(TreeStoreTest, DuplicatingARequestPlacesTheCopyAfterItAndOpensIt) {
  ASSERT_TRUE(seed().upsertCollection(makeCollection("c")).ok());
  Request login = makeRequest("login", "c", std::nullopt, 4);
  login.name = "Login";
  login.headers = {KeyValueRow{"h1", "Accept", "application/json", true}};
  ASSERT_TRUE(seed().upsertRequest(login).ok());
  start();
  // The copy gets the name plus " copy", order 4 + 1 = 5 right after the original, and the same
  // headers, and it is opened as the active tab.
  const QString copyId = tree().duplicateRequest("login");
  ASSERT_FALSE(copyId.isEmpty());
  const std::optional<Request> copy = storedRequest(copyId.toStdString());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name, "Login copy");
  EXPECT_EQ(copy->sortOrder, 5);
  EXPECT_EQ(copy->headers, login.headers);
  EXPECT_EQ(tabs().activeRequestId(), copyId);
}

TEST_F(TreeStoreTest, CreateRequestStoresItInItsFolderAndOpensIt) {
  ASSERT_TRUE(seed().upsertCollection(makeCollection("c")).ok());
  ASSERT_TRUE(seed().upsertCollection(makeCollection("d")).ok());
  ASSERT_TRUE(seed().upsertFolder(makeFolder("f", "c")).ok());
  ASSERT_TRUE(seed().upsertRequest(makeRequest("r", "c", "f")).ok());
  start();
  tree().setActiveCollectionId("d");
  const QString id = tree().createRequest("c", "f");
  ASSERT_FALSE(id.isEmpty());
  EXPECT_EQ(storedRequest(id.toStdString())->folderId, "f");
  EXPECT_EQ(storedRequest(id.toStdString())->sortOrder, 1);
  EXPECT_EQ(tree().activeCollectionIdText(), "c");
  EXPECT_EQ(tabs().activeRequestId(), id);
  // A folder of another collection is no place for it.
  EXPECT_TRUE(tree().createRequest("d", "f").isEmpty());
}

// The tab of a deleted collection's request closes without a prompt, and the undo brings the
// collection, its contents and the tab back where they were, unsaved draft included.
TEST_F(TreeStoreTest, DeletingACollectionClosesItsDirtyTabAndUndoRestoresEverything) {
  ASSERT_TRUE(seed().upsertCollection(makeCollection("keep")).ok());
  ASSERT_TRUE(seed().upsertCollection(makeCollection("gone")).ok());
  ASSERT_TRUE(seed().upsertFolder(makeFolder("f", "gone")).ok());
  ASSERT_TRUE(seed().upsertRequest(makeRequest("in-folder", "gone", "f")).ok());
  ASSERT_TRUE(seed().upsertRequest(makeRequest("top", "gone")).ok());
  ASSERT_TRUE(seed().upsertRequest(makeRequest("other", "keep")).ok());
  start();
  tabs().openRequest("other");
  tabs().openRequest("top");
  tabs().patchDraft(tabs::DraftPatch{.url = std::string("https://edited.test/?a=1")});
  tabs().openRequest("in-folder");
  // Opening "other" again reuses its tab, so the scratch tab below makes four tabs: other, top
  // (dirty), in-folder and the scratch tab.
  tabs().openRequest("other");
  tabs().createNewRequest();  // a scratch tab in "keep" (the active collection)
  const std::vector<std::string> before = tabIds();
  const std::string dirtyTab = before[1];
  const Request draft = *tabs().draft(dirtyTab);
  tabs().setActiveTab(QString::fromStdString(dirtyTab));
  // Making "gone" active checks that the delete moves the selection to a collection that remains.
  tree().setActiveCollectionId("gone");
  // Watches for spill releases, which must not happen while the undo can still restore the tabs.
  QSignalSpy spills(&tabs(), &tabs::TabsStore::responseSpillReleased);

  // Both tabs of "gone" close without a close prompt, even though the tab on "top" has unsaved
  // edits.
  ASSERT_TRUE(tree().deleteCollection("gone"));
  EXPECT_FALSE(tabs().closePromptTabId());
  EXPECT_EQ(tabIds(), (std::vector<std::string>{before[0], before[3]}));
  EXPECT_EQ(tabs().activeTabId(), before[3]);  // the last remaining tab
  EXPECT_EQ(tree().activeCollectionIdText(), "keep");
  EXPECT_FALSE(tree().isExpanded("gone"));
  EXPECT_FALSE(data().findCollection("gone"));
  EXPECT_FALSE(data().findRequest("top"));
  // The delete is a soft delete: the collection, its folder and both its requests stay stored with
  // deletedAt set, and only the window's lists drop them.
  for (const OptString& at : {storedCollection("gone")->deletedAt, storedFolder("f")->deletedAt,
                                               storedRequest("top")->deletedAt, storedRequest("in-folder")->deletedAt})
    EXPECT_TRUE(at.has_value());
  EXPECT_FALSE(storedRequest("other")->deletedAt);
  ASSERT_EQ(toasts().size(), 1u);
  EXPECT_EQ(toasts()[0].kind, "undo");
  EXPECT_EQ(toasts()[0].message, "Deleted Collection gone");

  // Undo by toast id clears every deletedAt, restores the expansion, and puts the tabs back in
  // their old order with the dirty draft active. It also removes the toast.
  state_->toasts()->undo(toasts()[0].id);
  EXPECT_TRUE(data().findCollection("gone"));
  EXPECT_TRUE(data().findFolder("f"));
  EXPECT_TRUE(data().findRequest("in-folder"));
  EXPECT_FALSE(storedCollection("gone")->deletedAt);
  EXPECT_FALSE(storedFolder("f")->deletedAt);
  EXPECT_FALSE(storedRequest("top")->deletedAt);
  EXPECT_TRUE(tree().isExpanded("gone"));
  EXPECT_EQ(tabIds(), before);
  EXPECT_EQ(tabs().activeTabId(), dirtyTab);
  EXPECT_TRUE(tabs().tabSet().tabs[1].dirty);
  EXPECT_EQ(tabs().draft(dirtyTab)->url, draft.url);
  EXPECT_EQ(spills.count(), 0);
  EXPECT_TRUE(toasts().empty());
}

TEST_F(TreeStoreTest, DeletingAFolderTombstonesItsSubtreeAndUndoBringsItBack) {
  ASSERT_TRUE(seed().upsertCollection(makeCollection("c")).ok());
  seedChain("c", 3);
  ASSERT_TRUE(seed().upsertRequest(makeRequest("deep", "c", "f3")).ok());
  ASSERT_TRUE(seed().upsertRequest(makeRequest("top", "c")).ok());
  start();
  tabs().openRequest("top");
  tabs().openRequest("deep");
  // Deleting f2 tombstones f2, f3 and the request deep inside f3 but not f1, so the in-memory
  // folders go from 3 to 1 and the deep tab closes.
  ASSERT_TRUE(tree().deleteFolder("f2"));
  EXPECT_TRUE(storedFolder("f2")->deletedAt);
  EXPECT_TRUE(storedFolder("f3")->deletedAt);
  EXPECT_TRUE(storedRequest("deep")->deletedAt);
  EXPECT_FALSE(storedFolder("f1")->deletedAt);
  EXPECT_EQ(data().folders.size(), 1u);
  EXPECT_EQ(tabs().count(), 1);
  EXPECT_EQ(toasts().back().message, "Deleted Folder f2");
  state_->toasts()->undo(toasts().back().id);
  EXPECT_EQ(data().folders.size(), 3u);
  EXPECT_FALSE(storedRequest("deep")->deletedAt);
  // Undo reopens the deep tab and makes it active again, as it was before the delete.
  EXPECT_EQ(tabs().activeRequestId(), "deep");
  EXPECT_EQ(tabs().count(), 2);
}

// A spilled response of a tab closed by a delete stays on disk while the undo can show it again,
// and is let go once the undo has gone.
TEST_F(TreeStoreTest, DeletedRequestsSpillIsReleasedOnlyAfterTheUndoIsGone) {
  ASSERT_TRUE(seed().upsertCollection(makeCollection("c")).ok());
  ASSERT_TRUE(seed().upsertRequest(makeRequest("r", "c")).ok());
  start();
  tabs().openRequest("r");
  ResponseRecord response;
  response.bodySpillPath = "/tmp/zantro-vexlo/response-spill/resp-1.bin";
  // Gives the open tab a response whose body lives in a spill file, so closing the tab has a file
  // to let go of.
  tabs().setResponse(*tabs().activeTabId(), response);
  QSignalSpy spills(&tabs(), &tabs::TabsStore::responseSpillReleased);
  // The tab closes at once, but its spill is kept, because the undo could show the response again.
  ASSERT_TRUE(tree().deleteRequest("r"));
  EXPECT_EQ(tabs().count(), 0);
  EXPECT_EQ(spills.count(), 0);
  // The release comes only once the undo is gone, so the test polls for it for up to 8000 ms
  // instead of checking at once.
  ASSERT_TRUE(test::waitUntil([&] { return spills.count() == 1; }, std::chrono::milliseconds(8000)));
  // The signal's first argument is the path of the released spill file.
  EXPECT_EQ(spills.front().front().toString(), "/tmp/zantro-vexlo/response-spill/resp-1.bin");
}

}  // namespace
}  // namespace vexlo::core::tree
