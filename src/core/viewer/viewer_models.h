// The list models the response viewer's panes draw: blocks of text with their find matches, and
// the rows of the JSON tree.
#pragma once

#include <QAbstractListModel>

#include <functional>
#include <memory>
#include <vector>

#include "core/viewer/json_tree.h"
#include "core/viewer/text_blocks.h"
#include "core/viewer/view_preparation.h"

namespace vexlo::core::viewer {

// A pane's text in blocks: each row is one block, drawn only while the list shows it.
class BlockListModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)
  // Whether the blocks are styled text with line numbers (the coloured Pretty pane).
  Q_PROPERTY(bool styled READ styled NOTIFY countChanged)
  // The longest line in characters: the width of the unwrapped, coloured pane.
  Q_PROPERTY(int longestLine READ longestLine NOTIFY countChanged)

 public:
  enum Role { TextRole = Qt::UserRole + 1, LineNumbersRole, GutterRole, MatchesRole, ContinuesRole };

  explicit BlockListModel(QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return static_cast<int>(pane_.blocks.size()); }
  bool styled() const { return !pane_.styled.empty(); }
  int longestLine() const { return static_cast<int>(pane_.longestLine); }
  const QString& text() const { return pane_.text; }

  void setPane(PaneText pane);
  void clear() { setPane(PaneText{}); }
  // Matches over the whole text (sorted); `current` indexes them, -1 for none.
  void setMatches(std::vector<Match> matches, int current);
  // The block holding the text offset, and the offset inside it (-1 when none does).
  int blockAt(qsizetype offset) const;
  qsizetype blockStart(int block) const;

 Q_SIGNALS:
  void countChanged();

 private:
  PaneText pane_;
  std::vector<Match> matches_;
  int current_ = -1;
};

// The JSON tree's visible rows.
class JsonTreeModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role {
    KindRole = Qt::UserRole + 1,  // "object", "array", "string", "number", "boolean", "null", "more"
    NodeRole,
    DepthRole,
    KeyRole,
    IndexRole,
    ValueRole,
    TooltipRole,
    ExpandedRole,
    CurrentMatchRole,
    HasMatchRole
  };

  explicit JsonTreeModel(QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  int count() const { return tree_ ? static_cast<int>(tree_->rows().size()) : 0; }

  void setTree(std::shared_ptr<JsonTree> tree);
  Q_INVOKABLE void toggle(int node);
  Q_INVOKABLE void showMore(int node);
  // The rows as find searches them: "key: value", one line per row.
  QString searchText() const;
  // Rows with a match, and the row of the current one (-1 for none).
  void setMatchRows(std::vector<int> rows, int currentRow);

 Q_SIGNALS:
  void countChanged();
  // The rows changed (expanded, collapsed, another page): matches are stale.
  void rowsRebuilt();

 private:
  void rebuild(const std::function<void()>& change);
  std::shared_ptr<JsonTree> tree_;
  std::vector<int> matchRows_;
  int currentRow_ = -1;
};

}  // namespace vexlo::core::viewer
