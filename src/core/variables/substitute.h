// Replacing {{name}} placeholders with their values, and splitting text into plain and placeholder pieces.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/variables/lookup.h"

namespace vexlo::core::variables {

struct SubstituteResult {
  std::string text;
  std::vector<std::string> unresolved;  // names not found, once each, in order of first occurrence
  std::vector<std::string> denied;      // shared secrets the user may not read, likewise
};

// A placeholder is "{{", one or more characters other than "{" and "}", then "}}". A found name is
// replaced by its value as stored (not scanned again); a missing one is written back as
// "{{" + trimmed name + "}}" and reported as denied (when a denied vault name) or unresolved.
SubstituteResult substitute(std::string_view text, const ScopeIndex& index);
SubstituteResult substitute(std::string_view text, const ResolveScope& scope);

// Accumulates names over several substituted fields, keeping each once in first-seen order.
void mergeReported(SubstituteResult& into, const SubstituteResult& from);

struct TextToken {
  enum class Kind { Text, Placeholder };
  Kind kind = Kind::Text;
  std::string text;  // the piece as it appears in the input
  std::string name;  // for placeholders: the inner text, trimmed
  bool operator==(const TextToken&) const = default;
};

// The text cut at every placeholder; empty pieces are dropped.
std::vector<TextToken> splitTokens(std::string_view text);

}  // namespace vexlo::core::variables
