// The sidebar's visible rows, built from the lists and the expansion (on any thread).
#include "core/tree/sidebar_rows.h"

#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/tree/tree_rules.h"

namespace vexlo::core::tree {
namespace {

// Converts the UTF-8 std::string fields of the records to the QString the rows hold.
QString text(const std::string& value) { return QString::fromStdString(value); }

using Buckets = std::unordered_map<std::string, std::vector<std::size_t>>;

// Orders each sibling list in place through sortSiblings, which reads the records by their
// positions, so the walk below only reads positions in order.
template <typename Record>
void sortBuckets(Buckets& buckets, const std::vector<Record>& records) {
  for (auto& [key, positions] : buckets) sortSiblings(positions, records);
}

}  // namespace

// Compares every field except kind and id, which refresh uses as the row's key, so this tells a
// kept row whose shown content changed.
bool SidebarRow::sameContent(const SidebarRow& other) const {
  return expanded == other.expanded && hasChildren == other.hasChildren && favorite == other.favorite &&
         depth == other.depth && name == other.name && method == other.method && collectionId == other.collectionId &&
         parentFolderId == other.parentFolderId;
}

std::vector<SidebarRow> buildSidebarRows(const std::vector<records::Collection>& collections,
                                         const std::vector<records::Folder>& folders,
                                         const std::vector<records::Request>& requests,
                                         const std::vector<std::string>& expandedCollectionIds,
                                         const QSet<QString>& collapsedFolders) {
  using Kind = SidebarRow::Kind;
  // Children by parent: a folder's id, or a collection's id for its top level.
  Buckets topFolders, childFolders, topRequests, folderRequests;
  // A folder with a parent goes into that folder's bucket whatever its collection is. Only
  // parentless folders are grouped by collection id.
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const records::Folder& folder = folders[i];
    if (folder.parentFolderId)
      childFolders[*folder.parentFolderId].push_back(i);
    else
      topFolders[folder.collectionId].push_back(i);
  }
  // Requests are grouped the same way: by folder when they have one, else by collection.
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const records::Request& request = requests[i];
    if (request.folderId)
      folderRequests[*request.folderId].push_back(i);
    else
      topRequests[request.collectionId].push_back(i);
  }
  sortBuckets(topFolders, folders);
  sortBuckets(childFolders, folders);
  sortBuckets(topRequests, requests);
  sortBuckets(folderRequests, requests);
  // A set gives constant-time membership tests for each collection below.
  const std::unordered_set<std::string> expanded(expandedCollectionIds.begin(), expandedCollectionIds.end());

  std::vector<SidebarRow> rows;
  // Folder and request rows can only appear under an expanded collection, so with none expanded
  // only collection rows are reserved. In any case this is an upper bound.
  rows.reserve(collections.size() + (expanded.empty() ? 0 : folders.size() + requests.size()));
  // A folder id goes in the first time its row is added. A folder reached again, through a cycle
  // or a duplicate id, is skipped, which also ends the recursion.
  std::unordered_set<std::string> visited;  // a damaged parent cycle is shown once
  // True only for a bucket holding at least one position; this decides hasChildren.
  auto has = [](const Buckets& buckets, const std::string& key) {
    auto it = buckets.find(key);
    return it != buckets.end() && !it->second.empty();
  };
  // Rows share one text per method: a handful of methods over thousands of requests.
  std::vector<std::pair<std::string_view, QString>> methodTexts;
  // A linear search over the few distinct methods. The stored views point into the requests'
  // method strings, which outlive this call.
  auto methodText = [&methodTexts](const std::string& method) {
    for (const auto& [name, shown] : methodTexts)
      if (name == method) return shown;
    methodTexts.emplace_back(method, text(method));
    return methodTexts.back().second;
  };
  // Request rows never have children and are never expanded. `folderId` becomes their
  // parentFolderId, which is empty at a collection's top level.
  auto addRequests = [&](const Buckets& buckets, const std::string& key, int depth, const QString& collectionId,
                         const QString& folderId) {
    auto it = buckets.find(key);
    if (it == buckets.end()) return;
    for (std::size_t i : it->second) {
      const records::Request& request = requests[i];
      rows.push_back(SidebarRow{Kind::Request, false, false, false, depth, text(request.id), text(request.name),
                                methodText(request.method), collectionId, folderId});
    }
  };
  // A std::function rather than a plain lambda because the walk calls itself for subfolders.
  std::function<void(const Buckets&, const std::string&, int, const QString&, const QString&)> addFolders =
      [&](const Buckets& buckets, const std::string& key, int depth, const QString& collectionId,
          const QString& parentId) {
        auto it = buckets.find(key);
        if (it == buckets.end()) return;
        for (std::size_t i : it->second) {
          const records::Folder& folder = folders[i];
          if (!visited.insert(folder.id).second) continue;
          const QString id = text(folder.id);
          // Folders are open unless listed as collapsed, so a newly added folder appears expanded.
          const bool open = !collapsedFolders.contains(id);
          // hasChildren is computed even for a collapsed folder, so its row still shows that it
          // has content.
          rows.push_back(SidebarRow{Kind::Folder, open, has(childFolders, folder.id) || has(folderRequests, folder.id),
                                    false, depth, id, text(folder.name), QString(), collectionId, parentId});
          // A collapsed folder keeps its own row but none of its contents.
          if (!open) continue;
          // Subfolders come before the folder's requests, both one level deeper, with this folder
          // as their parent.
          addFolders(childFolders, folder.id, depth + 1, collectionId, id);
          addRequests(folderRequests, folder.id, depth + 1, collectionId, id);
        }
      };

  // collectionDisplayOrder yields positions into `collections`, in display order.
  for (std::size_t i : collectionDisplayOrder(collections)) {
    const records::Collection& collection = collections[i];
    // Collections start closed unless listed, the opposite default to folders.
    const bool open = expanded.contains(collection.id);
    const QString id = text(collection.id);
    rows.push_back(SidebarRow{Kind::Collection, open, has(topFolders, collection.id) || has(topRequests, collection.id),
                              collection.favorite, 0, id, text(collection.name), QString(), id, QString()});
    if (!open) continue;
    addFolders(topFolders, collection.id, 1, id, QString());
    addRequests(topRequests, collection.id, 1, id, QString());
  }
  return rows;
}

}  // namespace vexlo::core::tree
