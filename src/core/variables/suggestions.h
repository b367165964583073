// Completing a placeholder while it is typed: context at the caret, ranked suggestions, the create offer, insertion.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "core/variables/resolve_scope.h"

namespace vexlo::core::variables {

inline constexpr int kSuggestionLimit = 12;

struct Suggestion {
  std::string key;
  std::string origin;  // "environment", "collection" or "global"
  std::string originLabel;
  std::string displayValue;
  bool secret = false;
  int rank = 0;  // 10 empty query, 0 equal, 1 prefix, 2 contains
  bool operator==(const Suggestion&) const = default;
};

// Candidates from environment, collection and global (first occurrence of a key wins; shared
// secrets are never suggested), ranked against the trimmed, lower-cased query, then ordered by
// rank and by key in the locale's collation.
std::vector<Suggestion> suggestions(const ResolveScope& scope, const std::string& query, int limit = kSuggestionLimit);

// Positions are UTF-16 code units, as text fields report their caret.
struct CompletionContext {
  qsizetype start = 0;  // position of the open "{{"
  qsizetype end = 0;    // the caret
  QString query;        // text typed after "{{"
  bool operator==(const CompletionContext&) const = default;
};

// The placeholder being typed before the caret, or nothing (no "{{", or a "}}", line break or brace after it).
std::optional<CompletionContext> completionContext(const QString& text, qsizetype caret);

// True when the trimmed query is a valid new name (a letter or "_", then letters, digits, "_", "." or
// "-") and no enabled environment, collection or global variable has that key ignoring case.
bool canOfferCreate(const ResolveScope& scope, const std::string& query);

struct CompletionEdit {
  QString text;
  qsizetype caret = 0;
  bool operator==(const CompletionEdit&) const = default;
};

// Replaces the context's span, extended over a following "}}" or else a single "}", by "{{key}}".
CompletionEdit insertCompletion(const QString& text, const CompletionContext& context, const QString& key);

}  // namespace vexlo::core::variables
