// BridgeResponseFiles: the response viewer's spill reads and file writes, through the command bridge.
#pragma once

#include "core/viewer/response_files.h"

namespace vexlo::host {
class Bridge;
}

namespace vexlo::host::http {

// Each member turns one viewer call into one named bridge command and awaits its answer.
class BridgeResponseFiles final : public core::viewer::ResponseFiles {
 public:
  // Stores only a reference: the bridge is not owned and must outlive this object.
  explicit BridgeResponseFiles(Bridge& bridge) : bridge_(bridge) {}
  QCoro::Task<core::Result<core::viewer::SpillText>> readSpill(std::string spillPath, std::string contentType) override;
  QCoro::Task<core::Result<core::viewer::SpillText>> readSpillRange(std::string spillPath, std::uint64_t byteOffset,
                                                                    std::uint64_t byteLength,
                                                                    std::string contentType) override;
  QCoro::Task<core::Result<void>> copySpillToFile(std::string spillPath, std::string destPath) override;
  QCoro::Task<core::Result<void>> writeTextFile(std::string path, std::string contents) override;

 private:
  // Shared by all four methods; every read and write goes through this one bridge.
  Bridge& bridge_;
};

}  // namespace vexlo::host::http
