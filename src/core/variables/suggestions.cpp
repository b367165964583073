// Completing a placeholder while it is typed: context at the caret, ranked suggestions, the create offer, insertion.
#include "core/variables/suggestions.h"

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <unordered_set>

#include "core/text/white_space.h"
#include "core/variables/lookup.h"

namespace vexlo::core::variables {
namespace {

// A trimmed, lower-cased form used for case-insensitive comparison of keys and queries.
QString lowerTrimmed(std::string_view text) {
  return QString::fromUtf8(text::trimJsWhiteSpace(text).data(),
                           static_cast<qsizetype>(text::trimJsWhiteSpace(text).size()))
      .toLower();
}

// Lower is better. For query "to", "to" gives 0, "token" 1, "auth_token" 2 and "host" 100, which
// the caller drops. An empty query ranks every key 10, so order is purely by collation.
int rankOf(const QString& key, const QString& query) {
  if (query.isEmpty()) return 10;
  if (key == query) return 0;
  if (key.startsWith(query)) return 1;
  if (key.contains(query)) return 2;
  return 100;
}

}  // namespace

std::vector<Suggestion> suggestions(const ResolveScope& scope, const std::string& query, int limit) {
  const QString q = lowerTrimmed(query);
  const ScopeIndex index(scope);
  struct Candidate {
    std::string key;
    QString sortKey;
    VariableOrigin origin;
    int rank;
  };
  std::vector<Candidate> candidates;
  std::unordered_set<std::string> taken;
  // The vault is not offered. Sources are walked in lookup precedence, so the first enabled
  // occurrence of a trimmed key claims it and later duplicates are skipped.
  const std::pair<const std::vector<records::Variable>*, VariableOrigin> sources[] = {
      {&scope.environment, VariableOrigin::Environment},
      {&scope.collection, VariableOrigin::Collection},
      {&scope.global, VariableOrigin::Global}};
  for (const auto& [list, origin] : sources) {
    for (const records::Variable& v : *list) {
      if (!v.enabled) continue;
      std::string key = text::trimmedJsWhiteSpace(v.key);
      if (key.empty() || !taken.insert(key).second) continue;
      const QString keyText = QString::fromStdString(key);
      const int rank = rankOf(keyText.toLower(), q);
      if (rank == 100) continue;
      candidates.push_back({std::move(key), keyText, origin, rank});
    }
  }
  // The "C" locale collates by code point (upper case first); users expect dictionary order there too.
  QCollator collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale());
  // Stable sort by rank, then by locale collation of the key.
  std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    return collator.compare(a.sortKey, b.sortKey) < 0;
  });
  // A negative limit keeps everything, and zero returns nothing.
  if (limit >= 0 && candidates.size() > static_cast<std::size_t>(limit))
    candidates.resize(static_cast<std::size_t>(limit));

  std::vector<Suggestion> out;
  out.reserve(candidates.size());
  for (const Candidate& c : candidates) {
    // Reuses the index, so value, mask and label follow lookup precedence. The candidate's own
    // origin is used only when the hint carries none.
    const VariableHint hint = describe(c.key, index);
    out.push_back(Suggestion{c.key, hint.origin.value_or(originName(c.origin)), hint.originLabel, hint.displayValue,
                             hint.secret, c.rank});
  }
  return out;
}

// Finds the last "{{" before the caret; the text between it and the caret is the query. Any brace
// or line break there means the caret is not inside an open placeholder. For "x {{ho" with the
// caret at 6, this gives start 2 and query "ho"; "{{a}} b" yields none.
std::optional<CompletionContext> completionContext(const QString& text, qsizetype caret) {
  if (caret < 0 || caret > text.size()) return std::nullopt;
  const QString before = text.left(caret);
  const qsizetype open = before.lastIndexOf(QStringLiteral("{{"));
  if (open < 0) return std::nullopt;
  const QString query = before.mid(open + 2);
  for (const QChar c : query)
    if (c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
      return std::nullopt;
  return CompletionContext{open, caret, query};
}

// Offered only for a name matching the pattern that no enabled environment, collection or global
// key equals case-insensitively, so "Token" is refused when "token" exists. Disabled keys and
// vault names do not block it.
bool canOfferCreate(const ResolveScope& scope, const std::string& query) {
  static const QRegularExpression kName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.\\-]*$"));
  const QString name = QString::fromUtf8(text::trimJsWhiteSpace(query).data(),
                                         static_cast<qsizetype>(text::trimJsWhiteSpace(query).size()));
  if (!kName.match(name).hasMatch()) return false;
  for (const auto* list : {&scope.environment, &scope.collection, &scope.global})
    for (const records::Variable& v : *list)
      if (v.enabled && lowerTrimmed(v.key) == name.toLower()) return false;
  return true;
}

CompletionEdit insertCompletion(const QString& text, const CompletionContext& context, const QString& key) {
  // Clamping keeps a stale context inside the current text.
  const qsizetype start = std::clamp<qsizetype>(context.start, 0, text.size());
  qsizetype end = std::clamp<qsizetype>(context.end, start, text.size());
  // Swallows closing braces already after the caret, so completing "{{ho}}" with the caret after
  // "ho" gives "{{host}}" rather than "{{host}}}}".
  if (text.mid(end, 2) == QStringLiteral("}}"))
    end += 2;
  else if (text.mid(end, 1) == QStringLiteral("}"))
    end += 1;
  const QString inserted = QStringLiteral("{{") + key + QStringLiteral("}}");
  CompletionEdit edit;
  edit.text = text.left(start) + inserted + text.mid(end);
  // Places the caret right after the inserted closing braces.
  edit.caret = start + inserted.size();
  return edit;
}

}  // namespace vexlo::core::variables
