// The response spill store: spill directory and files, `validateSpillPath`, reads, copy, delete,
// and the plain text file output.
#pragma once

#include <cstdint>
#include <string>

#include "core/result.h"
#include "host/http/internal/body_encoding.h"

namespace vexlo::host::http {

constexpr const char* kSpillRelativeDirectory = "zantro-vexlo/response-spill";

// The system temporary directory joined with "zantro-vexlo/response-spill".
std::string spillDirectory();

// A new spill file, open for writing: "resp-<nanoseconds since the epoch>.bin", owner-only.
struct SpillFileHandle {
  int fd = -1;
  std::string path;
};
// Creates the directory (with missing parents) and a file name no other spill uses.
core::Result<SpillFileHandle> createSpillFile();

// The canonical path of an existing spill file, or the store's error text.
core::Result<std::string> validateSpillPath(const std::string& spillPath);

core::Result<EncodedBody> readResponseSpill(const std::string& spillPath, const std::string& contentType);
core::Result<EncodedBody> readResponseSpillRange(const std::string& spillPath, std::uint64_t byteOffset,
                                                 std::uint64_t byteLength, const std::string& contentType);
core::Result<void> writeResponseSpillToFile(const std::string& spillPath, const std::string& destPath);
core::Result<void> deleteResponseSpill(const std::string& spillPath);
core::Result<void> writeTextFile(const std::string& path, const std::string& contents);

// The operating system's description of an error number.
std::string systemErrorText(int errorNumber);

}  // namespace vexlo::host::http
