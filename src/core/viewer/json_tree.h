// The JSON tree of the Preview pane: nodes built once from the parsed text (off the UI thread), and
// the rows that the expanded nodes and their shown pages make visible.
#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vexlo::core::viewer {

// Nodes expand by default above this depth when they have at most this many members.
inline constexpr int kAutoExpandDepth = 2;
inline constexpr int kAutoExpandMembers = 64;
// Members shown per page of an expanded node.
inline constexpr int kTreePage = 200;
// A quoted string longer than this is cut to its first 237 characters and `…"`.
inline constexpr qsizetype kLeafMaxChars = 240;
inline constexpr qsizetype kLeafKeptChars = 237;

struct JsonTreeRow {
  enum class Kind { Object, Array, String, Number, Boolean, Null, More };
  Kind kind = Kind::Null;
  int node = 0;  // the node (for More: the node whose next page it shows)
  int depth = 0;
  QString key;         // member name, or the index of an array item; empty for the root
  bool index = false;  // `key` is an array index
  QString value;       // "{n}" / "[n]" for containers, the leaf's text, "Show <k> more (<h> hidden)" for More
  QString tooltip;     // the full string of a cut string leaf
  bool expanded = false;
};

class JsonTree {
 public:
  // Nothing when the text does not parse. Runs on a worker thread.
  static std::optional<JsonTree> parse(std::string_view json);

  // The visible rows, root first.
  const std::vector<JsonTreeRow>& rows() const { return rows_; }
  // Expands a collapsed container or collapses an expanded one.
  void toggle(int node);
  // Shows the next page of the node's members.
  void showMore(int node);
  int nodeCount() const { return static_cast<int>(nodes_.size()); }

 private:
  struct Node {
    JsonTreeRow::Kind kind = JsonTreeRow::Kind::Null;
    QString key;
    bool index = false;
    QString value;
    QString tooltip;
    int depth = 0;
    std::vector<int> children;
    bool expanded = false;
    int shown = kTreePage;  // members of an expanded node shown
  };
  void rebuildRows();
  void appendRows(int node);

  std::vector<Node> nodes_;
  std::vector<JsonTreeRow> rows_;
};

}  // namespace vexlo::core::viewer
