// The collection tree's pure rules.
#include "core/tree/tree_rules.h"

#include <algorithm>
#include <numeric>

namespace vexlo::core::tree {

// Each value points into `folders`, so the index stays valid only while that vector lives and does
// not reallocate. Because emplace keeps an existing key, a repeated id keeps its first folder.
FolderIndex indexFolders(const std::vector<records::Folder>& folders) {
  FolderIndex index;
  index.reserve(folders.size());
  for (const records::Folder& folder : folders) index.emplace(folder.id, &folder);
  return index;
}

int folderDepth(const FolderIndex& folders, const std::string& folderId) {
  auto it = folders.find(folderId);
  if (it == folders.end()) return 0;
  // The starting id is marked visited up front, so a parent link back to it ends the walk.
  // Example: with A's parent B and B's parent A, the walk from A counts B (depth 2), then meets A
  // again and returns 2.
  std::unordered_set<std::string> visited{folderId};
  int depth = 1;
  const records::Folder* folder = it->second;
  // A top-level folder never enters the loop and returns 1.
  while (folder->parentFolderId) {
    auto parent = folders.find(*folder->parentFolderId);
    if (parent == folders.end() || !visited.insert(parent->first).second) break;
    ++depth;
    folder = parent->second;
  }
  return depth;
}

// Builds a whole index on every call. canMoveFolderInto passes its own index to the other overload
// instead.
int folderDepth(const std::vector<records::Folder>& folders, const std::string& folderId) {
  return folderDepth(indexFolders(folders), folderId);
}

namespace {

using ChildMap = std::unordered_map<std::string, std::vector<std::string>>;

// Maps each parent id to its child ids in list order. Top-level folders are under no key. A child
// whose parent id names no existing folder still gets an entry under that id.
ChildMap childFolders(const std::vector<records::Folder>& folders) {
  ChildMap children;
  for (const records::Folder& folder : folders)
    if (folder.parentFolderId) children[*folder.parentFolderId].push_back(folder.id);
  return children;
}

}  // namespace

int folderHeight(const std::vector<records::Folder>& folders, const std::string& folderId) {
  const FolderIndex index = indexFolders(folders);
  // The index serves only this existence check. The walk down uses the child map.
  if (!index.contains(folderId)) return 0;
  const ChildMap children = childFolders(folders);
  std::unordered_set<std::string> visited;
  // Depth-first without recursion: a damaged tree may be deep or cyclic.
  struct Step {
    std::string id;
    int level;
  };
  // Each step carries its level counted from the starting folder, which is level 1.
  std::vector<Step> stack{{folderId, 1}};
  int height = 0;
  while (!stack.empty()) {
    Step step = std::move(stack.back());
    stack.pop_back();
    // A folder popped a second time, through a cycle or a repeated child link, adds nothing more.
    if (!visited.insert(step.id).second) continue;
    // Example: a folder with child C, where C has child G, yields levels 1, 2 and 3, so the height
    // is 3.
    height = std::max(height, step.level);
    if (auto it = children.find(step.id); it != children.end())
      for (const std::string& child : it->second) stack.push_back({child, step.level + 1});
  }
  return height;
}

bool canCreateFolderIn(const std::vector<records::Folder>& folders, const std::optional<std::string>& parentFolderId) {
  if (!parentFolderId) return true;
  // The new folder would sit at the parent's depth plus one, so it is allowed while the parent is
  // shallower than the limit. An unknown parent id has depth 0 and passes.
  return folderDepth(folders, *parentFolderId) < records::MAX_FOLDER_DEPTH;
}

bool canMoveFolderInto(const std::vector<records::Folder>& folders, const std::string& folderId,
                       const std::optional<std::string>& targetFolderId) {
  if (!targetFolderId) return true;
  if (*targetFolderId == folderId) return false;
  const FolderIndex index = indexFolders(folders);
  // Walking up from the target must not meet the moved folder, nor any folder twice.
  std::unordered_set<std::string> visited;
  std::optional<std::string> current = targetFolderId;
  while (current) {
    // Meeting the moved folder means the target lies inside its subtree. Meeting an id twice means
    // a cycle above the target. Both refuse.
    if (*current == folderId || !visited.insert(*current).second) return false;
    auto it = index.find(*current);
    // A parent id that names no folder ends the walk as if the top had been reached.
    if (it == index.end()) break;
    current = it->second->parentFolderId;
  }
  const int targetDepth = folderDepth(index, *targetFolderId);
  if (targetDepth >= records::MAX_FOLDER_DEPTH) return false;
  // After the move the folder sits at targetDepth + 1, and its deepest descendant sits at
  // targetDepth + height. Example: target depth 2 and height 3 put the deepest folder at 5, and 2
  // + 3 - 1 = 4 < limit holds only when the limit is at least 5.
  return targetDepth + folderHeight(folders, folderId) - 1 < records::MAX_FOLDER_DEPTH;
}

std::vector<std::string> descendantFolderIds(const std::vector<records::Folder>& folders, const std::string& folderId) {
  const ChildMap children = childFolders(folders);
  std::vector<std::string> found;
  // The start is marked visited, so a cycle leading back to it never lists it among its own
  // descendants.
  std::unordered_set<std::string> visited{folderId};
  std::vector<std::string> stack{folderId};
  while (!stack.empty()) {
    const std::string id = std::move(stack.back());
    stack.pop_back();
    auto it = children.find(id);
    if (it == children.end()) continue;
    for (const std::string& child : it->second) {
      // A child reachable twice is recorded and descended into only once.
      if (!visited.insert(child).second) continue;
      found.push_back(child);
      stack.push_back(child);
    }
  }
  return found;
}

std::int64_t favoriteSortOrder(const std::vector<records::Collection>& collections) {
  // Starting at 0 means that with no favourites, or only positive ones, the result is -1. Example:
  // favourites at 3 and -2 give lowest -2 and a result of -3.
  std::int64_t lowest = 0;
  for (const records::Collection& collection : collections)
    if (collection.favorite) lowest = std::min(lowest, collection.sortOrder);
  return lowest - 1;
}

std::vector<std::size_t> collectionDisplayOrder(const std::vector<records::Collection>& collections) {
  std::vector<std::size_t> order(collections.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // A stable sort, so collections that tie on both keys keep their position in `collections`.
  std::stable_sort(order.begin(), order.end(), [&collections](std::size_t a, std::size_t b) {
    const records::Collection& x = collections[a];
    const records::Collection& y = collections[b];
    // When exactly one of the two is a favourite, it sorts first.
    if (x.favorite != y.favorite) return x.favorite;
    return x.sortOrder < y.sortOrder;
  });
  return order;
}

std::vector<std::string> restoredExpansion(const std::vector<records::Collection>& collections,
                                           const std::optional<std::vector<std::string>>& storedIds) {
  std::vector<std::string> expanded;
  if (!storedIds) {
    // Nothing stored: every collection starts expanded, in list order.
    for (const records::Collection& collection : collections) expanded.push_back(collection.id);
    return expanded;
  }
  for (const std::string& id : *storedIds) {
    const bool exists = std::any_of(collections.begin(), collections.end(),
                                    [&id](const records::Collection& collection) { return collection.id == id; });
    // Ids of removed collections and repeated ids are dropped; the stored order is kept.
    if (exists && std::find(expanded.begin(), expanded.end(), id) == expanded.end()) expanded.push_back(id);
  }
  return expanded;
}

}  // namespace vexlo::core::tree
