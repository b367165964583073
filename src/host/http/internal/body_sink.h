// BodySink: receives a response body; past the spill threshold it streams to a spill file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text/utf8.h"
#include "host/http/internal/body_encoding.h"

namespace vexlo::host::http {

constexpr std::uint64_t kSpillThresholdBytes = 2097152;
constexpr std::size_t kPreviewTextChars = 200000;
constexpr std::size_t kPreviewBase64Bytes = 150000;

struct BodyResult {
  EncodedBody encoded;
  std::uint64_t bodyBytes = 0;
  bool truncated = false;
  std::optional<std::string> spillPath;
};

class BodySink {
 public:
  BodySink() = default;
  BodySink(const BodySink&) = delete;
  BodySink& operator=(const BodySink&) = delete;
  // Removes a spill file that was never handed out (failed or cancelled exchange).
  ~BodySink();

  // Appends bytes; false once writing the spill failed (see `error()`).
  bool append(std::string_view bytes);
  const std::string& error() const { return error_; }

  // Completes the body: closes the spill file and builds the preview or the whole body.
  std::optional<BodyResult> finish(std::string_view contentType);

 private:
  bool startSpill();
  bool writeToSpill(std::string_view bytes);
  bool flushSpill();

  std::string head_;     // the whole body, or the first bytes of a spilled one
  std::string pending_;  // spill bytes not yet written (written in large blocks)
  std::uint64_t total_ = 0;
  core::text::Utf8StreamValidator utf8_;
  int spillFd_ = -1;
  std::string spillPath_;
  bool handedOut_ = false;
  std::string error_;
};

}  // namespace vexlo::host::http
