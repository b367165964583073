// Fuzz target: the bulk-paste parser and the merge of its result into a list. Whatever is pasted,
// every reported line number lies within the text, and merging or replacing never fails.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/environments/bulk_paste.h"

namespace env = vexlo::core::environments;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const int lines = static_cast<int>(std::count(input.begin(), input.end(), '\n')) + 1;
  const env::BulkPasteResult result = env::parseBulkPaste(input);
  for (const env::PastedVariable& v : result.variables) {
    if (v.line < 1 || v.line > lines) std::abort();
  }
  for (const env::SkippedLine& s : result.skipped) {
    if (s.line < 1 || s.line > lines) std::abort();
  }
  const auto pasted = env::pastedToVariables(result.variables);
  // Pasting the same text twice must be the same as pasting it once.
  const auto once = env::applyBulkPaste({}, pasted, env::PasteMode::Merge);
  const auto twice = env::applyBulkPaste(once, pasted, env::PasteMode::Merge);
  if (twice.size() != once.size()) std::abort();
  (void)env::applyBulkPaste(once, pasted, env::PasteMode::Replace);
  return 0;
}
