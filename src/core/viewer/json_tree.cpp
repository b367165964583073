// Building the JSON tree's nodes from a parse and listing the rows its expansion shows.
#include "core/viewer/json_tree.h"

#include <algorithm>

#include "core/json.h"

namespace vexlo::core::viewer {
namespace {

using Kind = JsonTreeRow::Kind;

// A string leaf as its quoted JSON text (the way a script would print it).
QString quoted(const std::string& value) {
  // Writes the string compactly with non-ASCII kept as is; invalid UTF-8 is replaced by the
  // library instead of throwing.
  return QString::fromStdString(Json(value).dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace

std::optional<JsonTree> JsonTree::parse(std::string_view json) {
  // Exceptions are off, so a malformed text comes back as a discarded value instead of throwing.
  Json root = Json::parse(json, nullptr, false);
  if (root.is_discarded()) return std::nullopt;
  JsonTree tree;
  // Depth-first without recursion: deep documents must not exhaust the worker's stack.
  struct Pending {
    const Json* value;
    int parent;
    QString key;
    bool index;
    int depth;
  };
  // The root starts the walk with parent -1, an empty key and depth 0; it is popped first, so it
  // becomes node 0, where rebuildRows begins.
  std::vector<Pending> stack{{&root, -1, QString(), false, 0}};
  while (!stack.empty()) {
    Pending item = std::move(stack.back());
    stack.pop_back();
    Node node;
    node.key = std::move(item.key);
    node.index = item.index;
    node.depth = item.depth;
    const Json& value = *item.value;
    // The id is the index this node takes at the push below; the member pointers stay valid
    // because `root` outlives the loop.
    const int id = static_cast<int>(tree.nodes_.size());
    if (value.is_object() || value.is_array()) {
      node.kind = value.is_object() ? Kind::Object : Kind::Array;
      const std::size_t members = value.size();
      node.value = (value.is_object() ? QStringLiteral("{") : QStringLiteral("[")) + QString::number(members) +
                   (value.is_object() ? QStringLiteral("}") : QStringLiteral("]"));
      // Only depths 0 and 1 auto-expand: a root of 64 members opens, one of 65 stays closed, and
      // nodes at depth 2 always start closed.
      node.expanded = item.depth < kAutoExpandDepth && members <= static_cast<std::size_t>(kAutoExpandMembers);
      std::vector<Pending> children;
      children.reserve(members);
      if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
          children.push_back({&it.value(), id, QString::fromStdString(it.key()), false, item.depth + 1});
        }
      } else {
        for (std::size_t i = 0; i < members; ++i) {
          children.push_back({&value[i], id, QString::number(i), true, item.depth + 1});
        }
      }
      // Pushed in reverse so the first member is popped next: ids then follow document order, as
      // do the children lists built below.
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(std::move(*it));
    } else if (value.is_string()) {
      node.kind = Kind::String;
      QString text = quoted(value.get_ref<const std::string&>());
      // E.g. a 300-character quoted text keeps 237 characters plus `…"`, 239 in all; the tooltip
      // holds the whole string without quotes.
      if (text.size() > kLeafMaxChars) {
        node.tooltip = QString::fromStdString(value.get_ref<const std::string&>());
        text = text.left(kLeafKeptChars) + QStringLiteral("…\"");
      }
      node.value = std::move(text);
    } else if (value.is_boolean()) {
      node.kind = Kind::Boolean;
      node.value = value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    } else if (value.is_null()) {
      node.kind = Kind::Null;
      node.value = QStringLiteral("null");
    } else {
      node.kind = Kind::Number;
      // Numbers keep the library's own printed form.
      node.value = QString::fromStdString(value.dump());
    }
    tree.nodes_.push_back(std::move(node));
    // The parent was popped, and pushed, before any of its members, so its index is already in
    // `nodes_`.
    if (item.parent >= 0) tree.nodes_[static_cast<std::size_t>(item.parent)].children.push_back(id);
  }
  tree.rebuildRows();
  return tree;
}

void JsonTree::toggle(int node) {
  // Out-of-range ids are ignored, and so are leaves.
  if (node < 0 || node >= nodeCount()) return;
  Node& n = nodes_[static_cast<std::size_t>(node)];
  if (n.kind != Kind::Object && n.kind != Kind::Array) return;
  n.expanded = !n.expanded;
  rebuildRows();
}

void JsonTree::showMore(int node) {
  if (node < 0 || node >= nodeCount()) return;
  Node& n = nodes_[static_cast<std::size_t>(node)];
  // One page more, capped at the member count: 450 members show 200, then 400, then 450.
  n.shown = std::min(static_cast<int>(n.children.size()), n.shown + kTreePage);
  rebuildRows();
}

void JsonTree::rebuildRows() {
  // Rows are rebuilt whole after every toggle or page; an empty tree has none.
  rows_.clear();
  if (!nodes_.empty()) appendRows(0);
}

void JsonTree::appendRows(int root) {
  // Explicit stack: (node, next child to list); rows come out in document order.
  struct Frame {
    int node;
    int next;
  };
  auto rowOf = [this](int id) {
    const Node& n = nodes_[static_cast<std::size_t>(id)];
    return JsonTreeRow{n.kind, id, n.depth, n.key, n.index, n.value, n.tooltip, n.expanded};
  };
  rows_.push_back(rowOf(root));
  std::vector<Frame> stack;
  // A collapsed root gives only its own row.
  if (nodes_[static_cast<std::size_t>(root)].expanded) stack.push_back({root, 0});
  while (!stack.empty()) {
    // Taken afresh each turn, since the push below may reallocate the stack.
    Frame& frame = stack.back();
    const Node& n = nodes_[static_cast<std::size_t>(frame.node)];
    const int limit = std::min(static_cast<int>(n.children.size()), n.shown);
    if (frame.next >= limit) {
      // E.g. 450 members with 200 shown: 250 hidden, and the row reads "Show 200 more (250
      // hidden)", one level deeper than its node and carrying that node's id for showMore.
      const int hidden = static_cast<int>(n.children.size()) - limit;
      if (hidden > 0) {
        const int k = std::min(hidden, kTreePage);
        rows_.push_back(JsonTreeRow{Kind::More, frame.node, n.depth + 1, QString(), false,
                                    QStringLiteral("Show ") + QString::number(k) + QStringLiteral(" more (") +
                                        QString::number(hidden) + QStringLiteral(" hidden)"),
                                    QString(), false});
      }
      stack.pop_back();
      continue;
    }
    const int child = n.children[static_cast<std::size_t>(frame.next++)];
    rows_.push_back(rowOf(child));
    // An expanded child is listed in full before its next sibling.
    if (nodes_[static_cast<std::size_t>(child)].expanded) stack.push_back({child, 0});
  }
}

}  // namespace vexlo::core::viewer
