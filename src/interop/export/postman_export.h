// A collection or one of its folders written as a Postman Collection v2.1.0 file (pure: the caller saves it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/records/records.h"
#include "core/result.h"

// `export` is a keyword, hence the longer namespace name.
namespace vexlo::interop::collection_export {

namespace records = core::records;

inline constexpr std::string_view kSchemaUrl = "https://schema.getpostman.com/json/collection/v2.1.0/collection.json";
inline constexpr std::string_view kMediaType = "application/json;charset=utf-8";
inline constexpr std::string_view kFileSuffix = ".postman_collection.json";
inline constexpr int kDownloadToastMs = 4000;
// Folders below a collection nest at most five levels in the app; records read from a file may
// claim any chain of parents, and the document (and its JSON text) is written recursively.
inline constexpr int kMaxItemDepth = 64;

// The records an export reads: the collection's folders and requests may be mixed with other
// collections' and with deleted ones, which are left out.
struct Records {
  const std::vector<records::Folder>& folders;
  const std::vector<records::Request>& requests;
};

// The whole collection: `info`, `item`, and `variable` / `auth` when there are any. Secret
// variables are written with an empty value and the type "secret".
core::Result<core::Json> collectionDocument(const records::Collection& collection, const Records& source);
// One folder as a collection of its own (`info` naming the collection it came from; no `variable`
// or `auth`). Fails when the folder is not one of the collection's live folders.
core::Result<core::Json> folderDocument(const records::Collection& collection, const std::string& folderId,
                                        const Records& source);

// "Secret value leaked at export.item[0].request.auth.value" for the first object, depth first,
// with `secret` true and a non-empty text `value`; success when there is none.
core::Result<void> guardSecrets(const core::Json& document);

// The name offered for the file: the collection's name (a folder: "<collection>-<folder>") with the
// characters file systems refuse removed, white space as hyphens, at most 80 characters
// ("collection" when nothing is left), plus ".postman_collection.json".
std::string collectionFileName(std::string_view collectionName);
std::string folderFileName(std::string_view collectionName, std::string_view folderName);
// The saved file's name: ".json" appended when the name does not end with it.
std::string downloadName(const std::string& fileName);

// The file's text: JSON with two-space indentation, no line break at the end.
std::string documentText(const core::Json& document);

// What one export saves and tells: the guard run, the name, the bytes, "Downloaded <name>".
struct ExportFile {
  std::string fileName;
  std::string text;
  std::string message;
};
core::Result<ExportFile> exportCollection(const records::Collection& collection, const Records& source);
core::Result<ExportFile> exportFolder(const records::Collection& collection, const std::string& folderId,
                                      const Records& source);

}  // namespace vexlo::interop::collection_export
