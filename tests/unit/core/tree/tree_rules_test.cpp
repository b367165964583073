// The tree's pure rules by tables: depth and height, nesting and moving limits, favourite order, display order.
#include <gtest/gtest.h>

#include "core/tree/tree_rules.h"
#include "unit/core/tree/tree_test_records.h"

namespace vexlo::core::tree {
namespace {

using namespace vexlo::core::records;

using testing::makeCollection;
using testing::makeFolder;

// a1 > a2 > a3 > a4 > a5 (depth 1 to 5); b1 > b2 > b3 (height 3); c1 alone; x <-> y a damaged cycle.
std::vector<Folder> sampleFolders() {
  return {makeFolder("a1", "c"),       makeFolder("a2", "c", "a1"), makeFolder("a3", "c", "a2"),
          makeFolder("a4", "c", "a3"), makeFolder("a5", "c", "a4"), makeFolder("b1", "c"),
          makeFolder("b2", "c", "b1"), makeFolder("b3", "c", "b2"), makeFolder("c1", "c"),
          makeFolder("x", "c", "y"),   makeFolder("y", "c", "x"),   makeFolder("lost", "c", "missing")};
}

TEST(TreeRules, DepthAndHeightCountLevelsAndSurviveCycles) {
  const std::vector<Folder> folders = sampleFolders();
  struct Case {
    const char* id;
    int depth;
    int height;
  };
  const Case cases[] = {{"a1", 1, 5}, {"a3", 3, 3}, {"a5", 5, 1}, {"b1", 1, 3},   {"b3", 3, 1},
                        {"c1", 1, 1}, {"x", 2, 2},  {"y", 2, 2},  {"lost", 1, 1}, {"nope", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(folderDepth(folders, c.id), c.depth);
    EXPECT_EQ(folderHeight(folders, c.id), c.height);
  }
}

TEST(TreeRules, NewFoldersNestAtMostFiveDeep) {
  const std::vector<Folder> folders = sampleFolders();
  EXPECT_TRUE(canCreateFolderIn(folders, std::nullopt));
  EXPECT_TRUE(canCreateFolderIn(folders, std::string("a4")));   // the new one is at depth 5
  EXPECT_FALSE(canCreateFolderIn(folders, std::string("a5")));  // it would be at depth 6
}

TEST(TreeRules, FolderMovesRefuseCyclesAndTooDeepNests) {
  const std::vector<Folder> folders = sampleFolders();
  struct Case {
    const char* folder;
    std::optional<std::string> target;
    bool allowed;
  };
  const Case cases[] = {
      {"b1", std::nullopt, true},                       // to a collection's top level: always
      {"a1", std::nullopt, true}, {"b1", "a3", false},  // 3 + 3 − 1 = 5
      {"b1", "a2", true},                               // 2 + 3 − 1 = 4: its deepest ends at depth 5
      {"c1", "a4", true},                               // becomes depth 5
      {"c1", "a5", false},                              // the target is at the deepest level
      {"b2", "a3", true},                               // 3 + 2 − 1 = 4
      {"b1", "b1", false},                              // onto itself
      {"b1", "b3", false},                              // into its own subtree
      {"a1", "a5", false},        {"c1", "x", false},   // the walk up from the target meets a folder twice
      {"c1", "lost", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " -> " + c.target.value_or("top"));
    EXPECT_EQ(canMoveFolderInto(folders, c.folder, c.target), c.allowed);
  }
}

TEST(TreeRules, DescendantsAreEveryFolderBelowOnce) {
  std::vector<std::string> below = descendantFolderIds(sampleFolders(), "b1");
  std::sort(below.begin(), below.end());
  EXPECT_EQ(below, (std::vector<std::string>{"b2", "b3"}));
  EXPECT_EQ(descendantFolderIds(sampleFolders(), "x"), std::vector<std::string>{"y"});
}

TEST(TreeRules, FavouritesTakeOrderNumbersBelowZeroAndTheOtherFavourites) {
  std::vector<Collection> collections{makeCollection("a", 3), makeCollection("b", 7), makeCollection("c", -4)};
  EXPECT_EQ(favoriteSortOrder(collections), -1);  // no favourite yet: below 0
  collections[0].favorite = true;
  collections[0].sortOrder = -1;
  EXPECT_EQ(favoriteSortOrder(collections), -2);
  collections[2].favorite = true;  // a favourite at −4 counts even when it is lower than 0
  EXPECT_EQ(favoriteSortOrder(collections), -5);
}

TEST(TreeRules, CollectionsShowFavouritesFirstThenByOrderKeepingListOrderForTies) {
  std::vector<Collection> collections{makeCollection("a", 2), makeCollection("b", 1), makeCollection("c", 1),
                                      makeCollection("d", 9), makeCollection("e", -3)};
  collections[3].favorite = true;
  std::vector<std::string> shown;
  for (std::size_t i : collectionDisplayOrder(collections)) shown.push_back(collections[i].id);
  EXPECT_EQ(shown, (std::vector<std::string>{"d", "e", "b", "c", "a"}));
}

}  // namespace
}  // namespace vexlo::core::tree
