// Postman Collection v2.1 files and Postman environment exports converted to records (pure: nothing is stored).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/records/records.h"
#include "core/result.h"

namespace vexlo::interop::postman {

namespace records = core::records;

// What a collection file becomes; the store writes it in this order.
struct ImportResult {
  records::Collection collection;
  std::vector<records::Folder> folders;            // in the order they were made (depth first)
  std::vector<records::Request> requests;          // likewise
  std::vector<records::Environment> environments;  // exactly one for a collection file
  int requestCount = 0;
  int folderCount = 0;
};

enum class FileKind {
  Collection,    // an object with an `item` list
  Environment,   // an object with a `values` list and a `name` text, without `item`
  Unrecognised,  // anything else, a Postman v1 collection included
};

FileKind recogniseFile(const core::Json& file);

// The collection, its folder tree (at most five levels: deeper content lands in the fifth-level
// folder), its requests and the environment holding the collection's variables plus an empty
// entry for every other placeholder the requests use. Every record gets a new id, `workspaceId`
// and `ownerId` as given (`createdBy` and `updatedBy` are the owner) and one shared "now".
ImportResult convertPostmanCollection(const core::Json& file, const records::OptString& workspaceId,
                                      const records::OptString& ownerId);

// An environment export as a new active environment of the collection `collectionId`.
records::Environment convertPostmanEnvironment(const core::Json& file, const std::string& collectionId);

// The text of a chosen file as JSON; on failure the parser's message. Nesting deeper than
// kMaxJsonDepth is refused too: no real export comes close, and the records' JSON text forms
// would otherwise recurse as deep as the file does.
inline constexpr int kMaxJsonDepth = 512;
core::Result<core::Json> parsePostmanJson(std::string_view text);

// Notification texts of an import.
inline constexpr std::string_view kNotPostmanFile = "Not a Postman Collection v2.1 or environment export";
inline constexpr std::string_view kSelectCollectionFirst = "Select a collection before importing an environment";
inline constexpr std::string_view kInvalidJson = "Invalid JSON";
// "Imported “<name>” — <r> requests, <f> folders · <n> env variables" (singular for a count of 1).
std::string collectionImportedMessage(const ImportResult& result);
// "Imported environment “<name>” (<n> variables)".
std::string environmentImportedMessage(const records::Environment& environment);

}  // namespace vexlo::interop::postman
