// Fuzz target: spill-path validation, the gate in front of every file command. Whatever the path
// text, validation answers without crashing, and anything it accepts is a "resp-" file inside the
// spill directory.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/http/internal/spill_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace http = vexlo::host::http;
  static const std::string directory = [] {
    const std::string dir = http::spillDirectory();
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    ::chmod(dir.c_str(), 0700);
    return std::filesystem::canonical(dir).string();
  }();
  const std::string input(reinterpret_cast<const char*>(data), size);
  vexlo::core::Result<std::string> valid = http::validateSpillPath(input);
  if (!valid) return 0;
  const std::filesystem::path path(*valid);
  if (path.parent_path().string() != directory) std::abort();
  if (path.filename().string().rfind("resp-", 0) != 0) std::abort();
  return 0;
}
