// BodySink: bounded memory for any body size; the spill file receives everything past 2 MiB.
#include "host/http/internal/body_sink.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "core/text/base64.h"
#include "core/text/utf8.h"
#include "host/http/internal/spill_store.h"

namespace vexlo::host::http {

namespace {
// Spilled bytes are gathered in pending_ and written in batches of at least 1 MiB.
constexpr std::size_t kSpillWriteBlock = 1 << 20;
}

BodySink::~BodySink() {
  if (spillFd_ >= 0) ::close(spillFd_);
  // The file is removed unless finish has handed its path out; after that, it belongs to the
  // receiver of the result.
  if (!spillPath_.empty() && !handedOut_) ::unlink(spillPath_.c_str());
}

bool BodySink::append(std::string_view bytes) {
  // After any error, every append fails and nothing more is stored.
  if (!error_.empty()) return false;
  // The validator sees every byte, spilled ones included, so the final text test covers the whole
  // body.
  utf8_.feed(bytes);
  total_ += bytes.size();
  // While no spill exists, bodies up to and including the threshold stay entirely in head_.
  if (spillFd_ < 0 && total_ <= kSpillThresholdBytes) {
    head_.append(bytes);
    return true;
  }
  if (spillFd_ < 0) {
    if (!startSpill()) return false;
    // The first threshold's worth stays in memory for the preview; the file gets everything.
    const std::size_t keep = static_cast<std::size_t>(kSpillThresholdBytes) -
                             std::min(head_.size(), static_cast<std::size_t>(kSpillThresholdBytes));
    if (!writeToSpill(head_)) return false;
    head_.append(bytes.substr(0, std::min(keep, bytes.size())));
    return writeToSpill(bytes);
  }
  return writeToSpill(bytes);
}

bool BodySink::startSpill() {
  core::Result<SpillFileHandle> file = createSpillFile();
  if (!file) {
    error_ = file.error();
    return false;
  }
  spillFd_ = file->fd;
  spillPath_ = file->path;
  return true;
}

bool BodySink::writeToSpill(std::string_view bytes) {
  pending_.append(bytes);
  // Below 1 MiB the bytes are only buffered; flushSpill and finish write them out.
  if (pending_.size() < kSpillWriteBlock) return true;
  return flushSpill();
}

bool BodySink::flushSpill() {
  std::size_t done = 0;
  while (done < pending_.size()) {
    // write may accept fewer bytes than asked for, so the loop resumes at done. EINTR is retried
    // without advancing.
    const ssize_t n = ::write(spillFd_, pending_.data() + done, pending_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Setting error_ makes every later append and finish fail.
      error_ = "Failed to write response spill: " + systemErrorText(errno);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  pending_.clear();
  return true;
}

std::optional<BodyResult> BodySink::finish(std::string_view contentType) {
  // Returns nothing after any earlier error, and likewise when the final flush or close fails.
  if (!error_.empty()) return std::nullopt;
  BodyResult result;
  result.bodyBytes = total_;
  if (spillFd_ < 0) {
    // A body that never spilled is decided on its full bytes and is not marked truncated.
    result.encoded = decideBodyEncoding(head_, contentType);
    return result;
  }
  if (!flushSpill()) return std::nullopt;
  // exchange leaves spillFd_ at -1, so the destructor does not close the descriptor a second time.
  const int fd = std::exchange(spillFd_, -1);
  if (::close(fd) != 0) {
    error_ = "Failed to write response spill: " + systemErrorText(errno);
    return std::nullopt;
  }
  // The preview's text test covers the whole body; `head_` (2 MiB) holds far more than the
  // 200,000 characters or 150,000 bytes a preview can use.
  if (hasTextualContentType(contentType) || utf8_.valid()) {
    // The text is cut after kPreviewTextChars scalar values; Base64 covers at most
    // kPreviewBase64Bytes bytes.
    result.encoded = {core::text::decodeUtf8Lossy(head_, kPreviewTextChars), "utf8"};
  } else {
    result.encoded = {core::text::encodeBase64(std::string_view(head_).substr(0, kPreviewBase64Bytes)), "base64"};
  }
  // truncated marks the encoded body as a preview; the full body is in the file at spillPath.
  result.truncated = true;
  result.spillPath = spillPath_;
  // Keeps the destructor from unlinking the file the result now points to.
  handedOut_ = true;
  return result;
}

}  // namespace vexlo::host::http
