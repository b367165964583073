// Record builders for the tree and tab tests: collections, folders and requests with fixed timestamps.
#pragma once

#include <optional>
#include <string>

#include "core/records/records.h"
#include "core/records/request_factory.h"

namespace vexlo::core::testing {

// Every builder here stamps the same fixed createdAt/updatedAt text, so records built in different
// tests compare equal field by field. Each builder also derives the name from the id, e.g. id "c1"
// gives "Collection c1".
inline records::Collection makeCollection(const std::string& id, std::int64_t sortOrder = 0) {
  records::Collection c;
  c.id = id;
  c.name = "Collection " + id;
  c.sortOrder = sortOrder;
  c.createdAt = c.updatedAt = "2024-01-01T00:00:00.000Z";
  return c;
}

// Leaving parent as nullopt makes a top-level folder of the collection; passing a folder id nests
// this folder under that one. The optional is taken by value and moved in.
inline records::Folder makeFolder(const std::string& id, const std::string& collectionId,
                                  std::optional<std::string> parent = std::nullopt, std::int64_t sortOrder = 0) {
  records::Folder f;
  f.id = id;
  f.name = "Folder " + id;
  f.collectionId = collectionId;
  f.parentFolderId = std::move(parent);
  f.sortOrder = sortOrder;
  f.createdAt = f.updatedAt = "2024-01-01T00:00:00.000Z";
  return f;
}

inline records::Request makeRequest(const std::string& id, const std::string& collectionId,
                                    std::optional<std::string> folder = std::nullopt, std::int64_t sortOrder = 0) {
  records::Request r = records::newRequestRecord();
  r.id = id;
  r.name = "Request " + id;
  r.collectionId = collectionId;
  r.folderId = std::move(folder);
  r.sortOrder = sortOrder;
  r.url = "https://example.test/" + id;
  r.createdAt = r.updatedAt = "2024-01-01T00:00:00.000Z";
  return r;
}

}  // namespace vexlo::core::testing
