// The tables' trailing empty row: what the model shows and how its rows change in place.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/editor/row_table.h"

namespace vexlo::core::editor {
namespace {

records::FormDataRow row(std::string id, std::string key, std::string value = "") {
  records::FormDataRow r;
  r.id = std::move(id);
  r.key = std::move(key);
  r.value = std::move(value);
  return r;
}

TEST(RowTable, KeepsExactlyOneEmptyRowAtTheEnd) {
  TableRows none;
  keepTrailingEmptyRow(none);
  ASSERT_EQ(none.size(), 1u);
  EXPECT_TRUE(isEmptyRow(none[0]));

  TableRows filled{row("a", "k")};
  keepTrailingEmptyRow(filled);
  EXPECT_EQ(filled.size(), 2u);
  keepTrailingEmptyRow(filled);
  EXPECT_EQ(filled.size(), 2u);

  records::FormDataRow file = row("f", "");
  file.filePath = "/tmp/a.txt";
  EXPECT_FALSE(isEmptyRow(file));  // a chosen file is content
}

TEST(RowTable, ShowsATrailingRowAndGrowsWithoutReplacingRows) {
  RowTableModel model;
  model.show({row("a", "k1")});
  ASSERT_EQ(model.count(), 2);  // the row and an empty one after it
  EXPECT_FALSE(model.data(model.index(0), RowTableModel::TrailingRole).toBool());
  EXPECT_TRUE(model.data(model.index(1), RowTableModel::TrailingRole).toBool());

  // Typing into the trailing row: it keeps its position (its delegate and focus) and a new empty
  // row appears after it.
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  model.show({row("a", "k1"), row("b", "k2")});
  EXPECT_EQ(model.count(), 3);
  EXPECT_EQ(reset.count(), 0);
  EXPECT_EQ(inserted.count(), 1);
  EXPECT_GE(changed.count(), 1);
  EXPECT_EQ(model.data(model.index(1), RowTableModel::KeyRole).toString(), QStringLiteral("k2"));
  EXPECT_FALSE(model.data(model.index(1), RowTableModel::TrailingRole).toBool());
  EXPECT_TRUE(model.data(model.index(2), RowTableModel::TrailingRole).toBool());

  // A stored empty last row is the trailing row itself.
  model.show({row("a", "k1"), row("e", "")});
  EXPECT_EQ(model.count(), 2);
  EXPECT_TRUE(model.data(model.index(1), RowTableModel::TrailingRole).toBool());

  model.show({});
  EXPECT_EQ(model.count(), 1);
}

}  // namespace
}  // namespace vexlo::core::editor
