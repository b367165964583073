// Parsing of raw response header lines and the grouping of fields for the response record.
#include "host/http/internal/response_head.h"

#include <map>

namespace vexlo::host::http {

namespace {

// Strips only spaces and tabs at either end; other control bytes stay in the value.
std::string_view trimOws(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Folds ASCII letters only, so field names compare without case regardless of locale.
std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

// Accepts tab and bytes 0x20 through 0x7E; any byte above 0x7E rejects the value, and an empty
// value passes.
bool isVisibleAscii(std::string_view value) {
  for (unsigned char c : value) {
    if (c != '\t' && (c < 0x20 || c > 0x7E)) return false;
  }
  return true;
}

// Answers true only at the blank line that ends a head whose status is not an interim 1xx. Lines
// before any status line, and lines after a completed head until the next status line, change
// nothing.
bool ResponseHead::feedLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.rfind("HTTP/", 0) == 0) {
    // A new head starts (after a 1xx, or the first one).
    fields_.clear();
    complete_ = false;
    inHead_ = true;
    const std::size_t space = line.find(' ');
    // The status comes from the digits right after the first space: "HTTP/1.1 204 No Content"
    // gives 204. A line with no space, or with no digit after it, leaves 0.
    status_ = 0;
    if (space != std::string_view::npos) {
      for (std::size_t i = space + 1; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        status_ = status_ * 10 + (line[i] - '0');
      }
    }
    return false;
  }
  if (!inHead_) return false;  // trailers after the body are not part of the head
  if (line.empty()) {
    inHead_ = false;
    // An interim head such as 100 stays incomplete and its fields wait to be cleared by the next
    // status line. 101 counts as final.
    if (status_ >= 100 && status_ < 200 && status_ != 101) return false;
    complete_ = true;
    return true;
  }
  // Folding needs a previous field; an indented line before any field is parsed as an ordinary
  // field line instead.
  if ((line.front() == ' ' || line.front() == '\t') && !fields_.empty()) {
    // Obsolete line folding continues the previous value.
    fields_.back().second += ' ';
    fields_.back().second += trimOws(line);
    return false;
  }
  const std::size_t colon = line.find(':');
  // A line without a colon, or with an empty name, is skipped.
  if (colon == std::string_view::npos || colon == 0) return false;
  fields_.emplace_back(std::string(line.substr(0, colon)), std::string(trimOws(line.substr(colon + 1))));
  return false;
}

// Scans in arrival order and returns the first match. The pointer refers into fields_, so a later
// feedLine that adds or clears fields can invalidate it.
const std::string* ResponseHead::find(std::string_view name) const {
  const std::string wanted = lowerAscii(name);
  for (const HeaderPair& field : fields_) {
    if (lowerAscii(field.first) == wanted) return &field.second;
  }
  return nullptr;
}

std::vector<HeaderPair> ResponseHead::groupedFields() const {
  std::vector<std::string> order;
  std::map<std::string, std::vector<std::string>> values;
  for (const HeaderPair& field : fields_) {
    const std::string name = lowerAscii(field.first);
    // Names are lower-cased. The output keeps the order in which each name first appeared and
    // places all of that name's values together: A:1, B:2, a:3 gives a:1, a:3, b:2.
    auto [it, inserted] = values.try_emplace(name);
    if (inserted) order.push_back(name);
    // A value with non-visible bytes becomes an empty string rather than being dropped, so the
    // count of values for each name is kept.
    it->second.push_back(isVisibleAscii(field.second) ? field.second : std::string());
  }
  std::vector<HeaderPair> grouped;
  grouped.reserve(fields_.size());
  for (const std::string& name : order) {
    for (std::string& value : values[name]) grouped.emplace_back(name, std::move(value));
  }
  return grouped;
}

}  // namespace vexlo::host::http
