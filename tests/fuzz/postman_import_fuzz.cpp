// Fuzz target: reading a Postman file and converting what it holds. Whatever the bytes, reading
// answers JSON or the parser's message; a collection converts into a tree at most five folders
// deep whose every folder and request hangs off something that was made, with ids used once.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>

#include "core/records/record_json.h"
#include "core/records/records.h"
#include "interop/postman/postman_import.h"

namespace postman = vexlo::interop::postman;
namespace records = vexlo::core::records;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto parsed = postman::parsePostmanJson(input);
  if (!parsed) {
    if (parsed.error().empty()) std::abort();
    return 0;
  }
  switch (postman::recogniseFile(parsed.value())) {
    case postman::FileKind::Unrecognised: return 0;
    case postman::FileKind::Environment: {
      const records::Environment environment = postman::convertPostmanEnvironment(parsed.value(), "c");
      if (environment.name.empty()) std::abort();
      (void)records::dumpJson(records::toJson(environment));
      (void)postman::environmentImportedMessage(environment);
      return 0;
    }
    case postman::FileKind::Collection: break;
  }

  const postman::ImportResult result = postman::convertPostmanCollection(parsed.value(), "w", "u");
  std::set<std::string> ids{result.collection.id};
  std::map<std::string, int> depth;  // folder id → its level, 1 at the top
  for (const records::Folder& folder : result.folders) {
    if (!ids.insert(folder.id).second) std::abort();
    int level = 1;
    if (folder.parentFolderId) {
      const auto parent = depth.find(*folder.parentFolderId);
      if (parent == depth.end()) std::abort();  // parents are made before their children
      level = parent->second + 1;
    }
    if (level > records::MAX_FOLDER_DEPTH) std::abort();
    depth[folder.id] = level;
  }
  for (const records::Request& request : result.requests) {
    if (!ids.insert(request.id).second) std::abort();
    if (request.folderId && !depth.contains(*request.folderId)) std::abort();
    if (request.name.empty()) std::abort();
    (void)records::dumpJson(records::toJson(request));
  }
  if (result.environments.size() != 1 || result.requestCount != static_cast<int>(result.requests.size())) std::abort();
  (void)records::dumpJson(records::toJson(result.collection));
  (void)records::dumpJson(records::toJson(result.environments.front()));
  (void)postman::collectionImportedMessage(result);
  return 0;
}
