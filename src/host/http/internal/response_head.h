// ResponseHead: status and header fields of one response, collected from raw header lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/http/internal/http_payload.h"

namespace vexlo::host::http {

class ResponseHead {
 public:
  // Feeds one raw header line as the transfer delivers it (status line, field, or the blank
  // line that ends a head). Answers true when the line completed a head.
  bool feedLine(std::string_view line);

  long status() const { return status_; }
  // Informational (1xx) heads are replaced by the next one; `complete()` is only set for a final head.
  bool complete() const { return complete_; }

  // The first value of `name` (case-insensitive), if any.
  const std::string* find(std::string_view name) const;

  // The record's view: names lower-cased, grouped by name in order of first occurrence, values of
  // one name adjacent in arrival order, a value that is not all visible ASCII (or tab) as "".
  std::vector<HeaderPair> groupedFields() const;

 private:
  long status_ = 0;
  bool complete_ = false;
  bool inHead_ = false;
  std::vector<HeaderPair> fields_;
};

// Visible ASCII (0x20–0x7E) or tab only.
bool isVisibleAscii(std::string_view value);

}  // namespace vexlo::host::http
