// The block and JSON-tree list models of the response viewer.
#include "core/viewer/viewer_models.h"

#include <QVariantMap>

#include <algorithm>

namespace vexlo::core::viewer {

BlockListModel::BlockListModel(QObject* parent) : QAbstractListModel(parent) {}

// The list is flat: any valid parent has no children.
int BlockListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QHash<int, QByteArray> BlockListModel::roleNames() const {
  return {{TextRole, "blockText"},
          {LineNumbersRole, "lineNumbers"},
          {GutterRole, "gutterText"},
          {MatchesRole, "matches"},
          {ContinuesRole, "continues"}};
}

QVariant BlockListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  const TextBlock& block = pane_.blocks[row];
  switch (role) {
    // Coloured panes return the block's HTML; plain ones return the block's slice of the text.
    case TextRole: return styled() ? pane_.styled[row] : pane_.text.mid(block.start, block.length);
    case LineNumbersRole: return lineNumbersOf(block);
    case GutterRole: {
      // The numbers in the styled form of the text beside them, so both lay out alike.
      QString numbers = lineNumbersOf(block);
      // Turns breaks into <br>, since the gutter is laid out as rich text like the styled block.
      numbers.replace(QLatin1Char('\n'), QLatin1String("<br>"));
      return QStringLiteral("<pre>") + numbers + QStringLiteral("</pre>");
    }
    case ContinuesRole: return block.continuesLine;
    case MatchesRole: {
      QVariantList out;
      const qsizetype end = block.start + block.length;
      // Finds the first match starting at or after the block's start. A match is listed only in
      // the block where it starts, even if it runs into the next one.
      auto it = std::lower_bound(matches_.begin(), matches_.end(), block.start,
                                 [](const Match& m, qsizetype at) { return m.start < at; });
      for (; it != matches_.end() && it->start < end; ++it) {
        // Offsets are made relative to the block: a match at 4010 in a block starting at 4000 is
        // reported at 10. `current` compares the match's index in the whole list.
        out.push_back(QVariantMap{{QStringLiteral("start"), static_cast<int>(it->start - block.start)},
                                  {QStringLiteral("length"), static_cast<int>(it->length)},
                                  {QStringLiteral("current"), (it - matches_.begin()) == current_}});
      }
      return out;
    }
    default: return {};
  }
}

// Matches are dropped with the old pane because their offsets refer to the old text. countChanged
// also notifies styled and longestLine, which share it.
void BlockListModel::setPane(PaneText pane) {
  beginResetModel();
  pane_ = std::move(pane);
  matches_.clear();
  current_ = -1;
  endResetModel();
  Q_EMIT countChanged();
}

void BlockListModel::setMatches(std::vector<Match> matches, int current) {
  // Clearing matches that are already empty emits nothing. Any other change marks every row, for
  // the matches role only.
  if (matches.empty() && matches_.empty()) return;
  matches_ = std::move(matches);
  current_ = current;
  if (count() > 0) Q_EMIT dataChanged(index(0), index(count() - 1), {MatchesRole});
}

// Takes the first block that starts after the offset and steps back one. An offset on a break
// dropped between blocks maps to the block before it. An offset before the first block, or any
// offset when there are no blocks, gives -1.
int BlockListModel::blockAt(qsizetype offset) const {
  auto it = std::upper_bound(pane_.blocks.begin(), pane_.blocks.end(), offset,
                             [](qsizetype at, const TextBlock& block) { return at < block.start; });
  if (it == pane_.blocks.begin()) return -1;
  return static_cast<int>(it - pane_.blocks.begin()) - 1;
}

qsizetype BlockListModel::blockStart(int block) const {
  // An index out of range gives offset 0 rather than failing.
  if (block < 0 || block >= count()) return 0;
  return pane_.blocks[static_cast<std::size_t>(block)].start;
}

JsonTreeModel::JsonTreeModel(QObject* parent) : QAbstractListModel(parent) {}

int JsonTreeModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QHash<int, QByteArray> JsonTreeModel::roleNames() const {
  return {{KindRole, "kind"},        {NodeRole, "node"},         {DepthRole, "depth"},
          {KeyRole, "key"},          {IndexRole, "isIndex"},     {ValueRole, "value"},
          {TooltipRole, "tooltip"},  {ExpandedRole, "expanded"}, {CurrentMatchRole, "currentMatch"},
          {HasMatchRole, "hasMatch"}};
}

namespace {

// These names match the kinds listed for KindRole in the header.
QString kindName(JsonTreeRow::Kind kind) {
  switch (kind) {
    case JsonTreeRow::Kind::Object: return QStringLiteral("object");
    case JsonTreeRow::Kind::Array: return QStringLiteral("array");
    case JsonTreeRow::Kind::String: return QStringLiteral("string");
    case JsonTreeRow::Kind::Number: return QStringLiteral("number");
    case JsonTreeRow::Kind::Boolean: return QStringLiteral("boolean");
    case JsonTreeRow::Kind::Null: return QStringLiteral("null");
    case JsonTreeRow::Kind::More: return QStringLiteral("more");
  }
  return {};
}

}  // namespace

QVariant JsonTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const JsonTreeRow& row = tree_->rows()[static_cast<std::size_t>(index.row())];
  switch (role) {
    case KindRole: return kindName(row.kind);
    case NodeRole: return row.node;
    case DepthRole: return row.depth;
    case KeyRole: return row.key;
    case IndexRole: return row.index;
    case ValueRole: return row.value;
    case TooltipRole: return row.tooltip;
    case ExpandedRole: return row.expanded;
    case CurrentMatchRole: return index.row() == currentRow_;
    // binary_search needs the rows passed to setMatchRows to be sorted.
    case HasMatchRole: return std::binary_search(matchRows_.begin(), matchRows_.end(), index.row());
    default: return {};
  }
}

// The change runs between the reset calls, so views see the new tree only as part of a reset.
// Match state is dropped, and rowsRebuilt tells the searcher to run again.
void JsonTreeModel::rebuild(const std::function<void()>& change) {
  beginResetModel();
  change();
  matchRows_.clear();
  currentRow_ = -1;
  endResetModel();
  Q_EMIT countChanged();
  Q_EMIT rowsRebuilt();
}

void JsonTreeModel::setTree(std::shared_ptr<JsonTree> tree) {
  rebuild([&] { tree_ = std::move(tree); });
}

void JsonTreeModel::toggle(int node) {
  if (!tree_) return;
  // Rows before the node stay where they are, so the list keeps its place: only what follows
  // the toggled row is removed or inserted.
  const std::size_t before = tree_->rows().size();
  int at = -1;
  for (std::size_t i = 0; i < before; ++i) {
    // The node's own row is wanted, not its "Show more" row, which carries the same node.
    if (tree_->rows()[i].node == node && tree_->rows()[i].kind != JsonTreeRow::Kind::More) {
      at = static_cast<int>(i);
      break;
    }
  }
  if (at < 0) return;
  tree_->toggle(node);
  const int delta = static_cast<int>(tree_->rows().size()) - static_cast<int>(before);
  // Rows change only after `at`. If expanding row 3 adds 5 rows, rows 4 to 8 are inserted; if
  // collapsing it loses 5, then at - delta = 8 and rows 4 to 8 are removed.
  if (delta > 0) {
    beginInsertRows({}, at + 1, at + delta);
    endInsertRows();
  } else if (delta < 0) {
    beginRemoveRows({}, at + 1, at - delta);
    endRemoveRows();
  }
  matchRows_.clear();
  currentRow_ = -1;
  // Every row is marked because the expanded flag and the match flags can change on rows that
  // stay.
  Q_EMIT dataChanged(index(0), index(std::max(0, count() - 1)));
  Q_EMIT countChanged();
  Q_EMIT rowsRebuilt();
}

void JsonTreeModel::showMore(int node) {
  if (!tree_) return;
  const std::size_t before = tree_->rows().size();
  int at = -1;
  for (std::size_t i = 0; i < before; ++i) {
    // Looks for the node's "Show more" row specifically, not its own row.
    if (tree_->rows()[i].node == node && tree_->rows()[i].kind == JsonTreeRow::Kind::More) {
      at = static_cast<int>(i);
      break;
    }
  }
  if (at < 0) return;
  tree_->showMore(node);
  // The "Show more" row gives way to the next page (and a new "Show more" row when some remain).
  const int delta = static_cast<int>(tree_->rows().size()) - static_cast<int>(before);
  if (delta > 0) {
    // Net growth is reported at the "Show more" row's position. A page of 50 with a new "Show
    // more" row at 10 gives delta 50, so rows 10 to 59 are inserted.
    beginInsertRows({}, at, at + delta - 1);
    endInsertRows();
  } else if (delta < 0) {
    beginRemoveRows({}, at, at - delta - 1);
    endRemoveRows();
  }
  matchRows_.clear();
  currentRow_ = -1;
  Q_EMIT dataChanged(index(0), index(std::max(0, count() - 1)));
  Q_EMIT countChanged();
  Q_EMIT rowsRebuilt();
}

// One line per row in row order, so a match's line number in this text is its row index. Rows with
// no key give the value alone.
QString JsonTreeModel::searchText() const {
  QString text;
  if (!tree_) return text;
  for (const JsonTreeRow& row : tree_->rows()) {
    if (!text.isEmpty()) text.append(QLatin1Char('\n'));
    if (!row.key.isEmpty()) text.append(row.key + QStringLiteral(": "));
    text.append(row.value);
  }
  return text;
}

// `rows` must be sorted for HasMatchRole's binary search, and only the two match roles are marked
// changed.
void JsonTreeModel::setMatchRows(std::vector<int> rows, int currentRow) {
  matchRows_ = std::move(rows);
  currentRow_ = currentRow;
  if (count() > 0) Q_EMIT dataChanged(index(0), index(count() - 1), {CurrentMatchRole, HasMatchRole});
}

}  // namespace vexlo::core::viewer
