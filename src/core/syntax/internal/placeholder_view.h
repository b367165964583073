// The JSON view of a text that holds {{name}} placeholders: each one read as null, at the same byte offsets.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vexlo::core::syntax::internal {

struct PlaceholderSpan {
  std::size_t begin;  // byte offset of "{{"
  std::size_t end;    // one past "}}"
};

// The placeholders of the text in order, cut as variable substitution cuts them.
std::vector<PlaceholderSpan> placeholderSpans(std::string_view text);

// The text with every placeholder (inside strings too) overwritten by "null" and spaces up to its
// length, so that the rest of the text keeps its offsets and a failure found in the view points at
// the same place in the text. A placeholder is never shorter than "{{x}}", so "null" always fits.
std::string nullPaddedView(std::string_view text, const std::vector<PlaceholderSpan>& spans);

}  // namespace vexlo::core::syntax::internal
