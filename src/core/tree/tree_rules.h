// The collection tree's pure rules: folder depth and height, which nests and moves are allowed, order numbers, display
// order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/records/records.h"

namespace vexlo::core::tree {

// Folders by id, for walking parent links without scanning the list each step.
using FolderIndex = std::unordered_map<std::string, const records::Folder*>;
FolderIndex indexFolders(const std::vector<records::Folder>& folders);

// 1 for a top-level folder, one more than its parent's otherwise; 0 for an unknown id. The walk
// stops at a missing parent and at a folder already visited, so a damaged cycle ends.
int folderDepth(const FolderIndex& folders, const std::string& folderId);
int folderDepth(const std::vector<records::Folder>& folders, const std::string& folderId);
// 1 for a folder without child folders, one more than its tallest child otherwise; 0 for an
// unknown id. A folder met twice on the way down (a damaged cycle) counts no further.
int folderHeight(const std::vector<records::Folder>& folders, const std::string& folderId);

// May a new folder go under `parentFolderId` (null: the collection's top level)?
bool canCreateFolderIn(const std::vector<records::Folder>& folders, const std::optional<std::string>& parentFolderId);
// May the folder move under `targetFolderId` (null: a collection's top level, always allowed)?
// Refused onto itself, into its own subtree (a folder met twice on the walk up also refuses),
// into a folder of the deepest level, and where its deepest descendant would end up too deep.
bool canMoveFolderInto(const std::vector<records::Folder>& folders, const std::string& folderId,
                       const std::optional<std::string>& targetFolderId);

// Every folder below the given one (children, grandchildren, …), each once, cycle-safe.
std::vector<std::string> descendantFolderIds(const std::vector<records::Folder>& folders, const std::string& folderId);

// The order number of a collection that becomes a favourite: one below the smaller of 0 and the
// lowest among the current favourites, so it is listed first among them.
std::int64_t favoriteSortOrder(const std::vector<records::Collection>& collections);

// Positions into `collections` in display order: favourites first, then by `sortOrder`; equal
// ones keep the list order.
std::vector<std::size_t> collectionDisplayOrder(const std::vector<records::Collection>& collections);
// The collections a restored view shows expanded: the stored ids that still exist, once each,
// or every collection when nothing was stored.
std::vector<std::string> restoredExpansion(const std::vector<records::Collection>& collections,
                                           const std::optional<std::vector<std::string>>& storedIds);
// Sorts sibling positions by the records' `sortOrder`, keeping the list order for equal numbers.
template <typename Record>
void sortSiblings(std::vector<std::size_t>& positions, const std::vector<Record>& records);

}  // namespace vexlo::core::tree

#include <algorithm>

namespace vexlo::core::tree {

template <typename Record>
void sortSiblings(std::vector<std::size_t>& positions, const std::vector<Record>& records) {
  std::stable_sort(positions.begin(), positions.end(),
                   [&records](std::size_t a, std::size_t b) { return records[a].sortOrder < records[b].sortOrder; });
}

}  // namespace vexlo::core::tree
