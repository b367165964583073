// Replacing {{name}} placeholders with their values, and splitting text into plain and placeholder pieces.
#include "core/variables/substitute.h"

#include <algorithm>
#include <unordered_set>

#include "core/text/white_space.h"

namespace vexlo::core::variables {
namespace {

// Offsets into the scanned text; the name lies between begin + 2 and end - 2.
struct Match {
  std::size_t begin;  // position of "{{"
  std::size_t end;    // one past "}}"
};

// The next placeholder at or after `from`, scanning left to right like a global regular expression.
std::optional<Match> nextPlaceholder(std::string_view text, std::size_t from) {
  std::size_t at = from;
  while (true) {
    at = text.find("{{", at);
    if (at == std::string_view::npos) return std::nullopt;
    // Skips to the first brace after the opening pair. A match needs at least one character and
    // "}}" right there. "{{a}b}}" fails at its first "{{", while "{{{a}}" fails at 0 (no inner
    // character) and then matches from 1.
    std::size_t inner = at + 2;
    while (inner < text.size() && text[inner] != '{' && text[inner] != '}') ++inner;
    if (inner > at + 2 && inner + 1 < text.size() && text[inner] == '}' && text[inner + 1] == '}')
      return Match{at, inner + 2};
    // Advancing by one character, not past the "{{", lets an overlapping opening one position
    // later be tried.
    ++at;
  }
}

void addOnce(std::vector<std::string>& list, std::unordered_set<std::string>& seen, const std::string& name) {
  if (seen.insert(name).second) list.push_back(name);
}

}  // namespace

SubstituteResult substitute(std::string_view text, const ScopeIndex& index) {
  SubstituteResult out;
  out.text.reserve(text.size());
  std::unordered_set<std::string> seenUnresolved, seenDenied;
  const auto& deniedNames = index.scope().deniedVaultNames;
  std::size_t copied = 0;
  // Scanning resumes at m->end in the input, so inserted values are never scanned for
  // placeholders.
  for (auto m = nextPlaceholder(text, 0); m; m = nextPlaceholder(text, m->end)) {
    out.text.append(text.substr(copied, m->begin - copied));
    copied = m->end;
    // The inner text is the match minus its four brace characters, trimmed; with x = 1, "a{{ x
    // }}b" becomes "a1b".
    const std::string name = text::trimmedJsWhiteSpace(text.substr(m->begin + 2, m->end - m->begin - 4));
    if (const auto hit = index.find(name)) {
      out.text += hit->variable->value;
      continue;
    }
    // A missing name is written back trimmed, so "{{ y }}" comes out as "{{y}}".
    out.text += "{{";
    out.text += name;
    out.text += "}}";
    if (std::find(deniedNames.begin(), deniedNames.end(), name) != deniedNames.end())
      addOnce(out.denied, seenDenied, name);
    else
      addOnce(out.unresolved, seenUnresolved, name);
  }
  // Copies whatever follows the last placeholder, or the whole text when there was none.
  out.text.append(text.substr(copied));
  return out;
}

SubstituteResult substitute(std::string_view text, const ResolveScope& scope) {
  return substitute(text, ScopeIndex(scope));
}

// Appends only names not already present, keeping first-seen order across calls.
void mergeReported(SubstituteResult& into, const SubstituteResult& from) {
  for (const std::string& name : from.unresolved)
    if (std::find(into.unresolved.begin(), into.unresolved.end(), name) == into.unresolved.end())
      into.unresolved.push_back(name);
  for (const std::string& name : from.denied)
    if (std::find(into.denied.begin(), into.denied.end(), name) == into.denied.end()) into.denied.push_back(name);
}

// Uses the same matcher as substitute but consults no scope. A placeholder token keeps its raw
// text, spaces included, while its name is trimmed.
std::vector<TextToken> splitTokens(std::string_view text) {
  std::vector<TextToken> tokens;
  std::size_t copied = 0;
  for (auto m = nextPlaceholder(text, 0); m; m = nextPlaceholder(text, m->end)) {
    if (m->begin > copied)
      tokens.push_back({TextToken::Kind::Text, std::string(text.substr(copied, m->begin - copied)), {}});
    tokens.push_back({TextToken::Kind::Placeholder, std::string(text.substr(m->begin, m->end - m->begin)),
                      text::trimmedJsWhiteSpace(text.substr(m->begin + 2, m->end - m->begin - 4))});
    copied = m->end;
  }
  if (copied < text.size()) tokens.push_back({TextToken::Kind::Text, std::string(text.substr(copied)), {}});
  return tokens;
}

}  // namespace vexlo::core::variables
