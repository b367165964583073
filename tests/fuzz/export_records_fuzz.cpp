// Fuzz target: a records file as `vexlo-cli export --records` reads it, exported as a collection and
// as each of its folders. An export may only refuse a parent chain that is too deep; every file
// written must be JSON that the Postman import reads back with one request per request item.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/records/record_json.h"
#include "interop/export/postman_export.h"
#include "interop/postman/postman_import.h"

namespace collection_export = vexlo::interop::collection_export;
namespace records = vexlo::core::records;
using vexlo::core::Json;

namespace {

std::size_t requestItems(const Json& items) {
  std::size_t count = 0;
  for (const Json& item : items) count += item.contains("request") ? 1 : requestItems(item["item"]);
  return count;
}

void check(const vexlo::core::Result<collection_export::ExportFile>& file, bool folder) {
  if (!file) {
    const bool tooDeep = file.error().starts_with("Folders nested deeper");
    const bool unknownFolder = folder && file.error().starts_with("Folder ");
    if (!tooDeep && !unknownFolder) std::abort();
    return;
  }
  if (!file->fileName.ends_with(collection_export::kFileSuffix)) std::abort();
  auto parsed = vexlo::interop::postman::parsePostmanJson(file->text);
  if (!parsed) std::abort();
  const auto back = vexlo::interop::postman::convertPostmanCollection(parsed.value(), std::nullopt, std::nullopt);
  if (back.requests.size() != requestItems(parsed.value()["item"])) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (records::jsonNestingDepth(input, 64) > 64) return 0;  // refused before parsing, as the tool does
  const Json json = records::parseJsonText(input);
  if (!json.is_object() || !json.contains("collection") || !json["collection"].is_object()) return 0;
  const records::Collection collection = records::collectionFromJson(json["collection"]);
  std::vector<records::Folder> folders;
  std::vector<records::Request> requests;
  if (json.contains("folders") && json["folders"].is_array())
    for (const Json& f : json["folders"])
      if (f.is_object()) folders.push_back(records::folderFromJson(f));
  if (json.contains("requests") && json["requests"].is_array())
    for (const Json& r : json["requests"])
      if (r.is_object()) requests.push_back(records::requestFromJson(r));

  const collection_export::Records source{folders, requests};
  check(collection_export::exportCollection(collection, source), false);
  for (const records::Folder& folder : folders)
    check(collection_export::exportFolder(collection, folder.id, source), true);
  return 0;
}
