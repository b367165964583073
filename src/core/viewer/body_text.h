// Which text of a response the viewer shows: the truncated preview, the head and tail of a spill
// file, or the complete body (cut when very large).
#pragma once

#include <QString>

#include <cstdint>

#include "core/records/records.h"

namespace vexlo::core::viewer {

// A spilled body up to this size is read whole when browsed; larger ones by head and tail.
inline constexpr std::int64_t kFullReadLimit = 512 * 1024;
inline constexpr std::int64_t kHeadTailBytes = 120'000;
// A complete body above LARGE_BODY_BYTES is shown only in its first characters.
inline constexpr qsizetype kLargeBodyShownChars = 200'000;

enum class BodyMode {
  Truncated,  // the preview the engine returned, plain, with the "show full response" banner
  Browsing,   // read back from the spill file
  Complete,   // the body as held (complete, or truncated without a file to read)
};

struct BodyPlan {
  BodyMode mode = BodyMode::Complete;
  // Browsing: read the whole file, or the head (offset 0) and the tail (at `tailOffset`).
  bool readWhole = false;
  std::int64_t tailOffset = 0;
};
BodyPlan planBody(const records::ResponseRecord& response, bool showFullResponse);

// The browsed text of a large spill file: head, the "not shown" line, tail.
QString joinHeadAndTail(const QString& head, const QString& tail, std::int64_t bodyBytes);

// The text of the response as held: its body, cut to its first 200,000 characters when the body is
// larger than LARGE_BODY_BYTES.
QString heldBodyText(const records::ResponseRecord& response);

}  // namespace vexlo::core::viewer
