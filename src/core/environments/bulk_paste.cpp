// Bulk paste: line parsing, the credential-name rule, replace and merge.
#include "core/environments/bulk_paste.h"

#include <QRegularExpression>
#include <QString>

#include <map>

#include "core/records/ids.h"
#include "core/text/white_space.h"

namespace vexlo::core::environments {

namespace {

QString qtext(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Keys compare by their trimmed text in lower case (the way a person reads "Token" and "token").
QString foldedKey(std::string_view key) { return qtext(text::trimJsWhiteSpace(key)).toLower(); }

bool isQuote(char c) { return c == '"' || c == '\''; }

// The key without one surrounding quote on either side and without any brace, so "{{host}}" and
// "'host'" both name host.
std::string cleanKey(std::string_view key) {
  if (!key.empty() && isQuote(key.front())) key.remove_prefix(1);
  if (!key.empty() && isQuote(key.back())) key.remove_suffix(1);
  std::string out;
  out.reserve(key.size());
  for (char c : key)
    if (c != '{' && c != '}') out.push_back(c);
  return out;
}

std::string unquoteValue(std::string_view value) {
  if (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return std::string(value);
}

// "export" and the white space after it, in any letter case, at the start of a line.
std::string_view withoutExport(std::string_view line) {
  static const QRegularExpression exportPrefix(
      QStringLiteral("^export\\s+"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  const QRegularExpressionMatch match = exportPrefix.match(qtext(line));
  if (!match.hasMatch()) return line;
  // The match is ASCII "export" plus white space: count its bytes in the UTF-8 text.
  return line.substr(match.captured(0).toUtf8().size());
}

bool valueLooksLikeBearer(std::string_view value) {
  static const QRegularExpression bearer(
      QStringLiteral("^bearer\\s"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  return bearer.match(qtext(value)).hasMatch();
}

}  // namespace

bool isSecretName(std::string_view key) {
  static const QRegularExpression pattern(
      QStringLiteral("^(?:token|password|passwd|secret|auth|authorization|bearer|api[_-]?key|access[_-]?token|"
                     "refresh[_-]?token|client[_-]?secret)$"),
      QRegularExpression::CaseInsensitiveOption);
  return pattern.match(qtext(key)).hasMatch();
}

BulkPasteResult parseBulkPaste(std::string_view text) {
  BulkPasteResult result;
  std::map<QString, std::size_t> byKey;  // folded key → index in result.variables
  int lineNumber = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // CR LF counts as one line break; a CR elsewhere is white space that trimming removes.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

    std::string_view line = text::trimJsWhiteSpace(raw);
    if (line.empty() || line.starts_with('#') || line.starts_with("//")) continue;
    line = withoutExport(line);

    const std::size_t eq = line.find('=');
    const std::size_t colon = line.find(':');
    std::size_t split = std::string_view::npos;
    if (eq != std::string_view::npos && eq > 0 && (colon == std::string_view::npos || eq < colon)) {
      split = eq;
    } else if (colon != std::string_view::npos && colon > 0) {
      split = colon;
    } else {
      result.skipped.push_back({lineNumber, std::string(raw), kExpectedKeyValue});
      continue;
    }
    const std::string key = cleanKey(text::trimJsWhiteSpace(line.substr(0, split)));
    const std::string value = unquoteValue(text::trimJsWhiteSpace(line.substr(split + 1)));
    if (key.empty()) {
      result.skipped.push_back({lineNumber, std::string(raw), kMissingVariableName});
      continue;
    }
    const QString folded = foldedKey(key);
    if (auto it = byKey.find(folded); it != byKey.end()) {
      result.variables[it->second].value = value;
      continue;
    }
    byKey.emplace(folded, result.variables.size());
    result.variables.push_back({key, value, lineNumber, isSecretName(key) || valueLooksLikeBearer(value)});
  }
  return result;
}

std::vector<records::Variable> pastedToVariables(const std::vector<PastedVariable>& pasted) {
  std::vector<records::Variable> out;
  out.reserve(pasted.size());
  for (const PastedVariable& p : pasted) out.push_back({records::newId(), p.key, p.value, p.secret, true});
  return out;
}

std::vector<records::Variable> applyBulkPaste(const std::vector<records::Variable>& existing,
                                              const std::vector<records::Variable>& pasted, PasteMode mode) {
  std::vector<records::Variable> out;
  if (mode == PasteMode::Replace) {
    out = pasted;
  } else {
    std::map<QString, std::size_t> byKey;
    // The existing rows first: nameless ones go, and of two rows with one key the later one wins
    // at the earlier one's place.
    for (const records::Variable& v : existing) {
      if (text::isJsBlank(v.key)) continue;
      const QString folded = foldedKey(v.key);
      if (auto it = byKey.find(folded); it != byKey.end()) {
        out[it->second] = v;
      } else {
        byKey.emplace(folded, out.size());
        out.push_back(v);
      }
    }
    for (const records::Variable& p : pasted) {
      const QString folded = foldedKey(p.key);
      if (auto it = byKey.find(folded); it != byKey.end()) {
        records::Variable& target = out[it->second];
        target.key = p.key;
        target.value = p.value;
        target.enabled = p.enabled;
        target.secret = target.secret || p.secret;
      } else {
        byKey.emplace(folded, out.size());
        out.push_back(p);
      }
    }
  }
  std::erase_if(out, [](const records::Variable& v) { return text::isJsBlank(v.key) && text::isJsBlank(v.value); });
  return out;
}

}  // namespace vexlo::core::environments
