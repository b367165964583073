// The JSON view of a text that holds {{name}} placeholders.
#include "core/syntax/internal/placeholder_view.h"

#include <algorithm>

#include "core/variables/substitute.h"

namespace vexlo::core::syntax::internal {

std::vector<PlaceholderSpan> placeholderSpans(std::string_view text) {
  std::vector<PlaceholderSpan> spans;
  // Bodies run to megabytes and rarely hold a placeholder: skip the split when none can be there.
  if (text.find("{{") == std::string_view::npos) return spans;
  std::size_t at = 0;
  for (const variables::TextToken& token : variables::splitTokens(text)) {
    if (token.kind == variables::TextToken::Kind::Placeholder) spans.push_back({at, at + token.text.size()});
    at += token.text.size();
  }
  return spans;
}

std::string nullPaddedView(std::string_view text, const std::vector<PlaceholderSpan>& spans) {
  std::string view(text);
  for (const PlaceholderSpan& span : spans) {
    view.replace(span.begin, 4, "null");
    std::fill(view.begin() + static_cast<std::ptrdiff_t>(span.begin + 4),
              view.begin() + static_cast<std::ptrdiff_t>(span.end), ' ');
  }
  return view;
}

}  // namespace vexlo::core::syntax::internal
