// The sidebar's visible rows, built from the lists and the expansion (on any thread).
#pragma once

#include <QSet>
#include <QString>

#include <string>
#include <vector>

#include "core/records/records.h"

namespace vexlo::core::tree {

struct SidebarRow {
  enum class Kind : unsigned char { Collection, Folder, Request };
  Kind kind;
  bool expanded;
  bool hasChildren;
  bool favorite;
  int depth;
  QString id;
  QString name;
  QString method;
  QString collectionId;
  QString parentFolderId;
  bool sameContent(const SidebarRow& other) const;
};

// One row per visible collection, folder and request, depth-first: a collection (depth 0), then,
// when its id is in `expandedCollectionIds`, its top-level folders and requests (depth 1), each
// folder followed by its own contents unless the folder is in `collapsedFolders`. Collections
// come favourites first, then by `sortOrder`; inside a collection or folder the folders come
// first, then the requests, each by `sortOrder` with the list order for equal numbers. A damaged
// parent cycle is shown once.
std::vector<SidebarRow> buildSidebarRows(const std::vector<records::Collection>& collections,
                                         const std::vector<records::Folder>& folders,
                                         const std::vector<records::Request>& requests,
                                         const std::vector<std::string>& expandedCollectionIds,
                                         const QSet<QString>& collapsedFolders);

// Rows built ahead, off the UI thread, from the lists a window is about to show and the
// expansion it will restore (restoredExpansion); the model takes them instead of building its first rows.
struct PrebuiltSidebarRows {
  std::vector<std::string> expandedCollectionIds;
  std::vector<SidebarRow> rows;
};

}  // namespace vexlo::core::tree
