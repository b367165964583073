// Automatic request names: path segments of the URL, skipped generic segments, identifiers and titles.
#include "core/send/auto_name.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

#include "core/text/utf8.h"
#include "core/text/white_space.h"
#include "core/url/percent_encoding.h"

namespace vexlo::core::send {

namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// First letter upper-case, the rest lower-case.
QString capitalised(const QString& word) {
  // Upper-casing the first character and lower-casing the rest turns "USERS" and "uSeRs" alike
  // into "Users"; an empty word comes back unchanged.
  if (word.isEmpty()) return word;
  return word.left(1).toUpper() + word.mid(1).toLower();
}

bool matches(const QString& text, const QRegularExpression& re) { return re.match(text).hasMatch(); }

// A segment the way a URL writes it, decoded; one that does not decode (a stray "%", bytes that
// are not UTF-8) stays as written.
QString decodedSegment(const QString& segment) {
  // A "%" not followed by two hex digits cannot be decoded, so such a segment is kept exactly as
  // written: "50%off" stays, while "a%20b" becomes "a b".
  static const QRegularExpression strayPercent(QStringLiteral("%(?![0-9A-Fa-f]{2})"));
  if (matches(segment, strayPercent)) return segment;
  const std::string decoded = url::percentDecode(segment.toStdString());
  // Escapes that decode to bytes which are not UTF-8 (such as "%FF") also leave the raw segment in
  // place.
  if (!text::isValidUtf8(decoded)) return segment;
  return QString::fromStdString(decoded);
}

bool isSkippedSegment(const QString& segment) {
  static const QStringList generic{QStringLiteral("api"),      QStringLiteral("apis"),    QStringLiteral("rest"),
                                   QStringLiteral("graphql"),  QStringLiteral("public"),  QStringLiteral("private"),
                                   QStringLiteral("internal"), QStringLiteral("service"), QStringLiteral("services"),
                                   QStringLiteral("app"),      QStringLiteral("v")};
  // Matches "v1", "V2" and "v1.2.3" but not "v1beta", which needs more than digits and dots and so
  // stays a segment.
  static const QRegularExpression version(QStringLiteral("^v\\d+(\\.\\d+)*$"),
                                          QRegularExpression::CaseInsensitiveOption);
  return generic.contains(segment, Qt::CaseInsensitive) || matches(segment, version);
}

QString methodWord(std::string_view method) {
  const QString upper = qs(text::trimJsWhiteSpace(method)).toUpper();
  // "  post " becomes "Post"; an empty or white-space-only method falls back to "Get".
  return upper.isEmpty() ? QStringLiteral("Get") : capitalised(upper);
}

// The path part the segments come from: after the authority of a URL with a scheme, after a leading
// {{placeholder}} (which usually stands for the base URL), else the whole text.
QString pathPart(std::string_view url) {
  QString text = qs(text::trimJsWhiteSpace(url));
  // Fragment and query are cut off first, so neither can contribute segments or be mistaken for a
  // scheme.
  if (const qsizetype hash = text.indexOf(u'#'); hash >= 0) text.truncate(hash);
  if (const qsizetype query = text.indexOf(u'?'); query >= 0) text.truncate(query);
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
  static const QRegularExpression placeholder(QStringLiteral("^\\{\\{[^{}]*\\}\\}/?"));
  if (const QRegularExpressionMatch m = scheme.match(text); m.hasMatch()) {
    const qsizetype slash = text.indexOf(u'/', m.capturedEnd());
    return slash < 0 ? QString() : text.mid(slash);
  }
  if (const QRegularExpressionMatch m = placeholder.match(text); m.hasMatch()) {
    // The placeholder and one following slash are consumed and a slash put back:
    // "{{baseUrl}}/v1/users" and "{{baseUrl}}users" both give a path starting at "/".
    return QStringLiteral("/") + text.mid(m.capturedEnd());
  }
  return text;
}

bool looksLikeIdentifier(const QString& segment) {
  // Identifiers are ":name", "{name}", "{{anything}}", all digits, a UUID-shaped string, or 24 hex
  // characters; the comparison ignores letter case.
  static const QRegularExpression identifier(
      QStringLiteral("^(?::\\w+|\\{\\w+\\}|\\{\\{[^{}]+\\}\\}|\\d+|"
                     "[0-9a-f]{8}-[0-9a-f]{4}-[1-5][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}|[0-9a-f]{24})$"),
      QRegularExpression::CaseInsensitiveOption);
  return matches(segment, identifier);
}

QString title(QString text) {
  static const QRegularExpression leading(QStringLiteral("^[:{]+"));
  static const QRegularExpression trailing(QStringLiteral("\\}+$"));
  static const QRegularExpression extension(QStringLiteral("\\.[A-Za-z0-9]+$"));
  static const QRegularExpression separators(QStringLiteral("[-_]+"));
  // "{user_id}" loses its braces, ".json" endings go, and "-"/"_" runs split words:
  // "user-profiles.json" becomes "User Profiles".
  text.remove(leading).remove(trailing).remove(extension);
  QStringList words;
  for (const QString& word : text.split(separators, Qt::SkipEmptyParts)) words << capitalised(word);
  return words.join(u' ');
}

QString idName(const QString& segment) {
  // Only named forms give a name: ":user_id" becomes "User Id", but "userId" becomes "Userid"
  // since title splits on "-" and "_" only; digits, UUIDs or "{{user-id}}" give "Id".
  static const QRegularExpression named(QStringLiteral("^(?::(\\w+)|\\{(\\w+)\\}|\\{\\{(\\w+)\\}\\})$"));
  const QRegularExpressionMatch m = named.match(segment);
  if (!m.hasMatch()) return QStringLiteral("Id");
  for (int group = 1; group <= 3; ++group) {
    if (!m.captured(group).isEmpty()) return title(m.captured(group));
  }
  return QStringLiteral("Id");
}

}  // namespace

bool hasPlaceholderName(std::string_view name) {
  const QString trimmed = qs(text::trimJsWhiteSpace(name)).toLower();
  return trimmed.isEmpty() || trimmed == QLatin1String("new request") || trimmed == QLatin1String("untitled request");
}

std::optional<std::string> automaticRequestName(std::string_view method, std::string_view url) {
  std::vector<QString> segments;
  for (const QString& raw : pathPart(url).split(u'/')) {
    const QString segment = decodedSegment(raw).trimmed();
    // The empty pieces from a leading "/" or from "//" are dropped here together with generic and
    // version segments.
    if (segment.isEmpty() || isSkippedSegment(segment)) continue;
    segments.push_back(segment);
  }
  if (segments.empty()) return std::nullopt;
  const QString word = methodWord(method);
  // A single segment names the request directly: "GET /api/users" gives "Get Users".
  if (segments.size() == 1) return (word + u' ' + title(segments.front())).toStdString();
  const QString& last = segments.back();
  const QString& parent = segments[segments.size() - 2];
  // Only the last two segments count: "GET /v1/users/42/{orderId}" gives "Get 42 by Orderid".
  if (looksLikeIdentifier(last))
    return (word + u' ' + title(parent) + QStringLiteral(" by ") + idName(last)).toStdString();
  // "GET /users/profile" gives "Get Profile by Users".
  return (word + u' ' + title(last) + QStringLiteral(" by ") + title(parent)).toStdString();
}

}  // namespace vexlo::core::send
