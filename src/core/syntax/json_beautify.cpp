// Re-indenting a JSON text with two spaces.
#include "core/syntax/json_beautify.h"

#include <type_traits>

#include "core/syntax/internal/json_scanner.h"
#include "core/syntax/internal/placeholder_view.h"

namespace vexlo::core::syntax {
namespace {

// Measures the result without writing it, so that an oversized one costs no memory and the real
// one is written into a buffer of its exact size.
struct Measure {
  std::size_t size = 0;
  void put(char) { ++size; }
  void append(std::string_view text) { size += text.size(); }
  void spaces(std::size_t count) { size += count; }
};

struct Write {
  std::string& out;
  void put(char c) { out += c; }
  void append(std::string_view text) { out.append(text); }
  void spaces(std::size_t count) { out.append(count, ' '); }
};

// Writes each token the scanner reports, copied from the text, with the line breaks and
// indentation of its depth. Tokens are found in the null-padded view but copied from the text,
// so strings keep the placeholders they hold and a placeholder value is written whole.
template <class Output>
class Reindenter {
 public:
  Reindenter(std::string_view text, const std::vector<internal::PlaceholderSpan>& spans, Output& out)
      : text_(text), spans_(spans), out_(out) {}

  bool open(char bracket) {
    startMember();
    out_.put(bracket);
    ++depth_;
    memberPending_ = true;
    return fits();
  }
  bool close(char bracket, bool empty) {
    --depth_;
    memberPending_ = false;
    if (!empty) breakLine();
    out_.put(bracket);
    return fits();
  }
  bool key(std::size_t begin, std::size_t end) {
    startMember();
    out_.append(text_.substr(begin, end - begin));
    out_.append(": ");
    return fits();
  }
  bool value(std::size_t begin, std::size_t end) {
    startMember();
    while (nextSpan_ < spans_.size() && spans_[nextSpan_].begin < begin) ++nextSpan_;
    if (nextSpan_ < spans_.size() && spans_[nextSpan_].begin == begin) end = spans_[nextSpan_].end;
    out_.append(text_.substr(begin, end - begin));
    return fits();
  }
  bool comma() {
    out_.put(',');
    memberPending_ = true;
    return true;
  }

 private:
  // A member starts on a line of its own; a value after its key stays on the key's line.
  void startMember() {
    if (!memberPending_) return;
    memberPending_ = false;
    breakLine();
  }
  void breakLine() {
    out_.put('\n');
    out_.spaces(2 * depth_);
  }
  bool fits() const {
    if constexpr (std::is_same_v<Output, Measure>)
      return out_.size <= kMaxBeautifiedBytes;
    else
      return true;
  }

  std::string_view text_;
  const std::vector<internal::PlaceholderSpan>& spans_;
  std::size_t nextSpan_ = 0;
  Output& out_;
  std::size_t depth_ = 0;
  bool memberPending_ = false;
};

}  // namespace

std::optional<std::string> beautifyJson(std::string_view utf8) {
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
  // Placeholders are carried through as they stand: the re-indent copies tokens, so nothing needs
  // to stand in for them while it runs.
  const std::vector<internal::PlaceholderSpan> spans = internal::placeholderSpans(utf8);
  const std::string view = spans.empty() ? std::string() : internal::nullPaddedView(utf8, spans);
  const std::string_view scanned = spans.empty() ? utf8 : std::string_view(view);
  Measure measure;
  Reindenter measuring(utf8, spans, measure);
  if (internal::scanJson(scanned, measuring)) return std::nullopt;
  std::string out;
  out.reserve(measure.size);
  Write write{out};
  Reindenter writing(utf8, spans, write);
  internal::scanJson(scanned, writing);
  return out;
}

}  // namespace vexlo::core::syntax
