// Ranking header names and values against what the user typed.
#include "core/editor/header_suggestions.h"

#include <algorithm>
#include <span>

#include "core/editor/vocabulary.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace vexlo::core::editor {

namespace {

// Works on its own copy. "content-type" becomes "contenttype", so a query like "contentt" can
// match as a prefix.
std::string withoutHyphens(std::string text) {
  std::erase(text, '-');
  return text;
}

// Holds a view into the candidate table, not a copy, so it is only valid while that table lives.
struct Ranked {
  int rank;
  std::string_view text;
};

// With emptyRanksAll and nothing typed, every candidate gets rank 10, so all of them survive and
// end up in alphabetical order.
std::vector<std::string> ranked(std::span<const std::string_view> candidates, std::string_view typed,
                                bool emptyRanksAll) {
  std::vector<Ranked> hits;
  for (std::string_view candidate : candidates) {
    const int rank = emptyRanksAll && typed.empty() ? 10 : suggestionRank(candidate, typed);
    if (rank >= 0) hits.push_back({rank, candidate});
  }
  // Ties in rank are broken by text. Only identical texts keep their table order.
  std::stable_sort(hits.begin(), hits.end(), [](const Ranked& a, const Ranked& b) {
    return a.rank != b.rank ? a.rank < b.rank : a.text < b.text;
  });
  std::vector<std::string> out;
  for (const Ranked& hit : hits) {
    // Stops after kPlainSuggestionLimit (12) results. Anything ranked lower is dropped.
    if (static_cast<int>(out.size()) == kPlainSuggestionLimit) break;
    out.emplace_back(hit.text);
  }
  return out;
}

}  // namespace

// Both sides are lower-cased first. Against "Content-Type", "content-type" ranks 0, "cont" 1,
// "contentt" 2, "type" 3, "ntt" 4 and "xyz" -1. An empty query ranks 1 against any non-empty name.
int suggestionRank(std::string_view candidate, std::string_view typed) {
  const std::string name = text::asciiLower(candidate);
  const std::string query = text::asciiLower(typed);
  if (name == query) return 0;
  if (name.starts_with(query)) return 1;
  const std::string bareName = withoutHyphens(name);
  const std::string bareQuery = withoutHyphens(query);
  if (bareName.starts_with(bareQuery)) return 2;
  if (name.find(query) != std::string::npos) return 3;
  if (bareName.find(bareQuery) != std::string::npos) return 4;
  return -1;
}

// An empty key returns the default names as they stand: not ranked and not capped.
std::vector<std::string> headerNameSuggestions(std::string_view typed) {
  if (typed.empty()) return {kDefaultHeaderNames.begin(), kDefaultHeaderNames.end()};
  return ranked(kKnownHeaderNames, typed, false);
}

std::vector<std::string> headerValueSuggestions(std::string_view headerName, std::string_view typed) {
  // The header name is trimmed and lower-cased, but the typed value is passed on untouched.
  const std::string name = text::asciiLower(text::trimJsWhiteSpace(headerName));
  std::span<const std::string_view> values;
  // Content-Type and Accept share the media-type list.
  if (name == "content-type" || name == "accept")
    values = kMediaTypes;
  else if (name == "accept-encoding")
    values = kAcceptEncodings;
  else if (name == "cache-control")
    values = kCacheControls;
  else if (name == "connection")
    values = kConnections;
  else if (name == "authorization")
    values = kAuthorizations;
  else
    return {};
  return ranked(values, typed, true);
}

}  // namespace vexlo::core::editor
