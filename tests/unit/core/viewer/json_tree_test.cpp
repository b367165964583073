// The JSON tree: default expansion, pages of 200 members, leaf texts and their cut.
#include <gtest/gtest.h>

#include <QStringList>

#include <string>

#include "core/viewer/json_tree.h"

namespace vexlo::core::viewer {
namespace {

// Builds a JSON array of the integers 0 to n-1, so arrayOf(3) gives "[0,1,2]". A comma goes before
// every element except the first.
std::string arrayOf(int n) {
  std::string json = "[";
  for (int i = 0; i < n; ++i) json += (i ? "," : "") + std::to_string(i);
  return json + "]";
}

// Turns each visible row into one line: two spaces per depth level, then "key: " if the row has a
// key, then the value text, then " -" if the row is expanded. Comparing these lines checks the
// tree's structure and its expansion state in one assertion.
QStringList describe(const JsonTree& tree) {
  QStringList out;
  for (const JsonTreeRow& row : tree.rows()) {
    out << QString(row.depth * 2, QLatin1Char(' ')) + (row.key.isEmpty() ? QString() : row.key + QStringLiteral(": ")) +
               row.value + (row.expanded ? QStringLiteral(" -") : QString());
  }
  return out;
}

TEST(JsonTree, SmallShallowNodesStartExpanded) {
  auto tree = JsonTree::parse(R"({"a":{"b":{"c":1}},"s":"x","n":null,"t":true,"f":1.5e3,"e":[]})");
  ASSERT_TRUE(tree);
  // Containers show their member count, so objects read "{6}" and arrays read "[0]". Strings keep
  // their quotes, and 1.5e3 is shown as 1500.0. The empty array "e" still counts as expanded.
  EXPECT_EQ(describe(*tree), (QStringList{
                                 QStringLiteral("{6} -"),
                                 QStringLiteral("  a: {1} -"),
                                 // depth 2: collapsed
                                 QStringLiteral("    b: {1}"),
                                 QStringLiteral("  s: \"x\""),
                                 QStringLiteral("  n: null"),
                                 QStringLiteral("  t: true"),
                                 QStringLiteral("  f: 1500.0"),
                                 QStringLiteral("  e: [0] -"),
                             }));
  EXPECT_EQ(tree->rows()[1].kind, JsonTreeRow::Kind::Object);
  // Row 7 is "e", a member of an object, so it is keyed by name and not by index.
  EXPECT_TRUE(tree->rows()[7].index == false);
  // Expanding "b" puts its child "c" directly after it, at depth 3, which is six spaces.
  tree->toggle(tree->rows()[2].node);
  EXPECT_EQ(describe(*tree).at(3), QStringLiteral("      c: 1"));
  // Collapsing "a" hides its whole subtree, both "b" and "c", so the 9 rows drop to 7.
  tree->toggle(tree->rows()[1].node);
  EXPECT_EQ(describe(*tree).size(), 7);
  // A document that ends partway through fails to parse instead of giving a partial tree.
  EXPECT_FALSE(JsonTree::parse("{\"a\":"));
}

TEST(JsonTree, LargeNodesStartCollapsedAndShowPagesOfTwoHundred) {
  // 64 elements is still small enough to start expanded, while 450 is not.
  auto small = JsonTree::parse(arrayOf(64));
  EXPECT_TRUE(small->rows()[0].expanded);
  auto tree = JsonTree::parse(arrayOf(450));
  ASSERT_TRUE(tree);
  EXPECT_FALSE(tree->rows()[0].expanded);
  EXPECT_EQ(tree->rows().size(), 1u);
  // Expanding shows only the first page: the root, 200 elements and one trailing More row, which
  // is 202 rows.
  tree->toggle(tree->rows()[0].node);
  ASSERT_EQ(tree->rows().size(), 202u);
  EXPECT_EQ(tree->rows()[1].key, QStringLiteral("0"));
  EXPECT_TRUE(tree->rows()[1].index);
  EXPECT_EQ(tree->rows().back().kind, JsonTreeRow::Kind::More);
  // The text counts the elements not yet shown: 450 - 200 = 250.
  EXPECT_EQ(tree->rows().back().value, QStringLiteral("Show 200 more (250 hidden)"));
  tree->showMore(tree->rows().back().node);
  // After the second page, 400 elements are shown and only 50 remain, so the next page offers just
  // 50.
  EXPECT_EQ(tree->rows().back().value, QStringLiteral("Show 50 more (50 hidden)"));
  tree->showMore(tree->rows().back().node);
  // Once every element is shown, no More row remains: the root plus 450 elements gives 451 rows,
  // ending at key "449".
  EXPECT_EQ(tree->rows().size(), 451u);
  EXPECT_EQ(tree->rows().back().key, QStringLiteral("449"));
}

TEST(JsonTree, LongStringsAreCutWithTheFullTextAsTooltip) {
  const std::string exact(238, 'x');  // quoted: 240 characters, kept whole
  const std::string longer(239, 'y');
  // The third string holds an escaped quote, to check how the shown value treats escapes.
  auto tree = JsonTree::parse("[\"" + exact + "\",\"" + longer + "\",\"a\\\"b\"]");
  ASSERT_TRUE(tree);
  const auto& rows = tree->rows();
  // 238 characters plus two quotes is exactly 240, which is still kept whole and needs no tooltip.
  EXPECT_EQ(rows[1].value.size(), 240);
  EXPECT_TRUE(rows[1].tooltip.isEmpty());
  // 239 characters plus quotes would be 241, so the value is cut to a quote, 236 characters, an
  // ellipsis and a closing quote. The tooltip holds the full string without quotes.
  EXPECT_EQ(rows[2].value, QStringLiteral("\"") + QString(236, QLatin1Char('y')) + QStringLiteral("…\""));
  EXPECT_EQ(rows[2].tooltip, QString(239, QLatin1Char('y')));
  EXPECT_EQ(rows[3].value, QStringLiteral("\"a\\\"b\""));
}

TEST(JsonTree, DeepDocumentsDoNotExhaustTheStack) {
  // 20,000 nested arrays. Parsing must succeed at this depth, and every array counts as one node.
  const std::string deep = std::string(20'000, '[') + std::string(20'000, ']');
  auto tree = JsonTree::parse(deep);
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->nodeCount(), 20'000);
}

}  // namespace
}  // namespace vexlo::core::viewer
