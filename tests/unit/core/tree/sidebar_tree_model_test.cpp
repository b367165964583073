// The sidebar's rows against a tree: order, depth, expansion, highlights, and consistent change reports.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "core/tree/sidebar_tree_model.h"
#include "core/tree/tree_store.h"
#include "unit/core/tree/window_fixture.h"

namespace vexlo::core::tree {
namespace {

using namespace vexlo::core::records;
using namespace vexlo::core::app_state;

using testing::makeCollection;
using testing::makeFolder;
using testing::makeRequest;

// Seeds a window, starts it, then attaches a QAbstractItemModelTester in Fatal mode, so every
// model signal a test provokes is checked for consistency and any violation aborts the test.
class SidebarTreeModelTest : public testing::WindowFixture {
 protected:
  // "c" holds folders f1 (order 2) and f0 (order 1, with sub-folder g and request in-g), requests
  // top-b (order 1) and top-a (order 1, listed second); "fav" is a favourite; "z" is empty.
  void SetUp() override {
    WindowFixture::SetUp();
    // The second argument of makeCollection is the order; "fav" still lists first despite its 5
    // because it is a favourite (see RowsFollowTheDisplayOrderAtTheirDepths).
    ASSERT_TRUE(seed().upsertCollection(makeCollection("c", 0)).ok());
    Collection fav = makeCollection("fav", 5);
    fav.favorite = true;
    ASSERT_TRUE(seed().upsertCollection(fav).ok());
    ASSERT_TRUE(seed().upsertCollection(makeCollection("z", 9)).ok());
    ASSERT_TRUE(seed().upsertFolder(makeFolder("f1", "c", std::nullopt, 2)).ok());
    ASSERT_TRUE(seed().upsertFolder(makeFolder("f0", "c", std::nullopt, 1)).ok());
    ASSERT_TRUE(seed().upsertFolder(makeFolder("g", "c", "f0")).ok());
    ASSERT_TRUE(seed().upsertRequest(makeRequest("in-g", "c", "g")).ok());
    ASSERT_TRUE(seed().upsertRequest(makeRequest("top-b", "c", std::nullopt, 1)).ok());
    // top-a and top-b share order 1, and top-b, upserted first, is shown first, so ties are not
    // broken by id.
    ASSERT_TRUE(seed().upsertRequest(makeRequest("top-a", "c", std::nullopt, 1)).ok());
    // The method is set here so that MethodRole can be checked against a value this test chose.
    Request del = makeRequest("in-f1", "c", "f1");
    del.method = "DELETE";
    ASSERT_TRUE(seed().upsertRequest(del).ok());
    start();
    tester_ = std::make_unique<QAbstractItemModelTester>(tree().model(),
                                                         QAbstractItemModelTester::FailureReportingMode::Fatal);
  }
  // Rows as "id@depth".
  std::vector<std::string> rows() {
    std::vector<std::string> shown;
    SidebarTreeModel* model = tree().model();
    for (int row = 0; row < model->rowCount(); ++row) {
      const QModelIndex index = model->index(row);
      shown.push_back(index.data(SidebarTreeModel::IdRole).toString().toStdString() + "@" +
                      std::to_string(index.data(SidebarTreeModel::DepthRole).toInt()));
    }
    return shown;
  }
  // Looks the row up by kind and id. When rowOf gives a negative row, an empty QVariant is
  // returned, so the expectation fails instead of indexing row -1.
  QVariant role(const char* kind, const char* id, int role) {
    const int row = tree().model()->rowOf(kind, id);
    return row < 0 ? QVariant() : tree().model()->index(row).data(role);
  }
  std::unique_ptr<QAbstractItemModelTester> tester_;
};

TEST_F(SidebarTreeModelTest, RowsFollowTheDisplayOrderAtTheirDepths) {
  // Trace: fav comes first as a favourite, then c (order 0) before z (order 9). Inside c, f0
  // (order 1) comes before f1 (order 2), both folders come before the top-level requests here, g
  // sits under f0 at depth 2, and in-g sits at depth 3.
  EXPECT_EQ(rows(), (std::vector<std::string>{"fav@0", "c@0", "f0@1", "g@2", "in-g@3", "f1@1", "in-f1@2", "top-b@1",
                                              "top-a@1", "z@0"}));
  EXPECT_EQ(role("request", "in-f1", SidebarTreeModel::MethodRole), "DELETE");
  EXPECT_EQ(role("collection", "fav", SidebarTreeModel::FavoriteRole), true);
  // z has nothing in it, while f0 holds g, so HasChildrenRole differs between them.
  EXPECT_EQ(role("collection", "z", SidebarTreeModel::HasChildrenRole), false);
  EXPECT_EQ(role("folder", "f0", SidebarTreeModel::HasChildrenRole), true);
  EXPECT_EQ(role("folder", "g", SidebarTreeModel::ParentFolderIdRole), "f0");
  EXPECT_EQ(role("request", "in-g", SidebarTreeModel::CollectionIdRole), "c");
  EXPECT_EQ(role("collection", "fav", SidebarTreeModel::KindRole), "collection");
}

TEST_F(SidebarTreeModelTest, ExpansionOfCollectionsAndFoldersShowsAndHidesTheirContents) {
  SidebarTreeModel* model = tree().model();
  // Folders start expanded here, so this toggle collapses f0 and hides g and in-g, taking the rows
  // from 10 to 8.
  model->toggleFolderExpanded("f0");
  EXPECT_EQ(role("folder", "f0", SidebarTreeModel::ExpandedRole), false);
  EXPECT_EQ(rows(), (std::vector<std::string>{"fav@0", "c@0", "f0@1", "f1@1", "in-f1@2", "top-b@1", "top-a@1", "z@0"}));
  tree().toggleCollectionExpanded("c");
  // Collapsing c hides all seven rows below it, leaving the three collections.
  EXPECT_EQ(rows(), (std::vector<std::string>{"fav@0", "c@0", "z@0"}));
  // A collapsed folder stays collapsed while its collection is closed and opened again.
  tree().toggleCollectionExpanded("c");
  // Reopening c gives 8 rows, not 10, because f0 kept its collapsed state.
  EXPECT_EQ(rows().size(), 8u);
  // expandAll also reopens f0, bringing back g and in-g.
  model->expandAll();
  EXPECT_EQ(rows().size(), 10u);
  EXPECT_EQ(role("folder", "f0", SidebarTreeModel::ExpandedRole), true);
}

TEST_F(SidebarTreeModelTest, EditsReportOnlyWhatChangedAndHighlightsFollowTheSelection) {
  SidebarTreeModel* model = tree().model();
  // These spies, together with the fatal tester, check that each edit is reported as a small row
  // or data change and never as a reset.
  QSignalSpy resets(model, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

  ASSERT_TRUE(tree().renameFolder("g", "Renamed"));
  EXPECT_EQ(inserted.count() + removed.count(), 0);
  // A rename touches one row's data: exactly one dataChanged, and no rows inserted or removed.
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(role("folder", "g", SidebarTreeModel::NameRole), "Renamed");

  // An empty parent creates the folder at the top level of z; the returned id is generated.
  const QString folder = tree().createFolder("z", "");
  ASSERT_EQ(inserted.count(), 1);
  // Argument 1 of rowsInserted is the first inserted row, which must be where rowOf now finds the
  // new folder.
  EXPECT_EQ(inserted.front().at(1).toInt(), model->rowOf("folder", folder));
  EXPECT_EQ(role("collection", "z", SidebarTreeModel::HasChildrenRole), true);

  // top-a moves under g and is listed after in-g at depth 3. The new folder shows at depth 1 under
  // z, which stays open.
  ASSERT_TRUE(tree().reparent("request", "top-a", "c", "g"));
  EXPECT_EQ(rows(), (std::vector<std::string>{"fav@0", "c@0", "f0@1", "g@2", "in-g@3", "top-a@3", "f1@1", "in-f1@2",
                                              "top-b@1", "z@0", folder.toStdString() + "@1"}));
  // Deleting f0 removes its whole subtree, including g, in-g and the moved top-a, still without a
  // model reset.
  ASSERT_TRUE(tree().deleteFolder("f0"));
  EXPECT_EQ(model->rowOf("request", "top-a"), -1);
  EXPECT_EQ(resets.count(), 0);

  // A collection's highlight follows setActiveCollectionId, and a request's highlight follows the
  // active tab. Opening top-b therefore clears the highlight on in-f1.
  tree().setActiveCollectionId("c");
  EXPECT_EQ(role("collection", "c", SidebarTreeModel::ActiveRole), true);
  EXPECT_EQ(role("collection", "fav", SidebarTreeModel::ActiveRole), false);
  tabs().openRequest("in-f1");
  EXPECT_EQ(role("request", "in-f1", SidebarTreeModel::ActiveRole), true);
  tabs().openRequest("top-b");
  EXPECT_EQ(role("request", "in-f1", SidebarTreeModel::ActiveRole), false);
  EXPECT_EQ(role("request", "top-b", SidebarTreeModel::ActiveRole), true);
}

}  // namespace
}  // namespace vexlo::core::tree
