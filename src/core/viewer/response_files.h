// ResponseFiles: how the response viewer reads spill files back and writes what the user saves.
#pragma once

#include <QCoroTask>

#include <cstdint>
#include <string>

#include "core/result.h"

namespace vexlo::core::viewer {

// A body read back from a spill file, encoded as the engine encodes bodies.
struct SpillText {
  std::string body;
  std::string bodyEncoding;  // "utf8" or "base64"
};

// The host supplies the bridge-backed files (read_response_spill, read_response_spill_range,
// write_response_spill_to_file, write_text_file); core only knows their shapes. Without one (a
// state built without the host) every read and write fails with "DESKTOP_REQUIRED".
class ResponseFiles {
 public:
  virtual ~ResponseFiles() = default;
  virtual QCoro::Task<Result<SpillText>> readSpill(std::string spillPath, std::string contentType) = 0;
  virtual QCoro::Task<Result<SpillText>> readSpillRange(std::string spillPath, std::uint64_t byteOffset,
                                                        std::uint64_t byteLength, std::string contentType) = 0;
  virtual QCoro::Task<Result<void>> copySpillToFile(std::string spillPath, std::string destPath) = 0;
  virtual QCoro::Task<Result<void>> writeTextFile(std::string path, std::string contents) = 0;
};

}  // namespace vexlo::core::viewer
