// parseInviteToken and the OAuth code lookup, on the WHATWG URL parser.
#include "core/deep_link/invite_link.h"

#include <QRegularExpression>

#include <cctype>

#include "core/url/url.h"

namespace vexlo::core::deep_link {

namespace {

// Extracts an invitation token or an OAuth code from link text. parseInviteToken first rewrites a
// single-slash "zantro-api:/" prefix to the double-slash form, then tries url::parse. If that
// succeeds, it needs "invite" in the host, the path or the text, and reads the "token" pair
// through queryValue, which answers the first pair with that name. If parsing fails, a regex pulls
// the raw token and decodeComponent percent-decodes it. oauthCodeFromUrl reuses queryValue for
// "code".
std::optional<QString> queryValue(const url::Url& parsed, const std::string& name) {
  for (const url::QueryPair& pair : parsed.queryPairs()) {
    if (pair.first == name) return QString::fromStdString(pair.second);
  }
  return std::nullopt;
}

// Percent-decoding as decodeURIComponent does it; nothing when a sequence is malformed or the
// bytes are not UTF-8.
std::optional<QString> decodeComponent(const QString& raw) {
  const QByteArray bytes = raw.toUtf8();
  QByteArray out;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '%') {
      out.append(bytes[i]);
      continue;
    }
    // A "%" needs two more bytes: for "a%4", i is 1 and i+2 equals the size 3, so the input is
    // refused.
    if (i + 2 >= bytes.size()) return std::nullopt;
    const QByteArray hex = bytes.mid(i + 1, 2);
    if (!std::isxdigit(static_cast<unsigned char>(hex[0])) || !std::isxdigit(static_cast<unsigned char>(hex[1]))) {
      return std::nullopt;
    }
    const int value = hex.toInt(nullptr, 16);
    out.append(static_cast<char>(value));
    i += 2;
  }
  QString decoded = QString::fromUtf8(out);
  if (decoded.toUtf8() != out) return std::nullopt;  // invalid UTF-8 was replaced
  return decoded;
}

}  // namespace

std::optional<QString> parseInviteToken(const QString& input) {
  const QString original = input.trimmed();
  if (original.isEmpty()) return std::nullopt;

  QString text = original;
  static const QString kSingleSlash = QStringLiteral("zantro-api:/");
  if (text.startsWith(kSingleSlash, Qt::CaseInsensitive) &&
      (text.size() == kSingleSlash.size() || text.at(kSingleSlash.size()) != QLatin1Char('/'))) {
    text = QStringLiteral("zantro-api://") + text.mid(kSingleSlash.size());
  }

  const std::string utf8 = text.toStdString();
  Result<url::Url> parsed = url::parse(utf8);
  if (parsed) {
    const QString host = QString::fromStdString(parsed->hostname()).toLower();
    const QString path = QString::fromStdString(parsed->pathname());
    // Any one test is enough; the last one means "invite" anywhere in the text, even inside
    // another query value, qualifies.
    const bool invitation = host == QLatin1String("invite") || path == QLatin1String("/invite") ||
                            path.endsWith(QLatin1String("/invite")) || text.contains(QLatin1String("invite"));
    if (!invitation) return std::nullopt;
    std::optional<QString> token = queryValue(*parsed, "token");
    if (!token) return std::nullopt;
    const QString trimmed = token->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
  }

  // This fallback handles text url::parse rejects, and it checks both the original and the
  // rewritten text for "invite".
  if (!original.contains(QLatin1String("invite")) && !text.contains(QLatin1String("invite"))) return std::nullopt;
  static const QRegularExpression tokenParam(QStringLiteral("[?&]token=([^&#]*)"),
                                             QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = tokenParam.match(text);
  if (!match.hasMatch()) return std::nullopt;
  const QString raw = match.captured(1);
  // A malformed escape such as "%zz" keeps the raw capture as the token instead of dropping it.
  const QString token = decodeComponent(raw).value_or(raw).trimmed();
  if (token.isEmpty()) return std::nullopt;
  return token;
}

std::optional<QString> oauthCodeFromUrl(const QString& text) {
  Result<url::Url> parsed = url::parse(text.trimmed().toStdString());
  if (!parsed) return std::nullopt;
  return queryValue(*parsed, "code");
}

}  // namespace vexlo::core::deep_link
