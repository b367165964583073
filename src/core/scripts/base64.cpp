// Forgiving Base64: the checks atob makes before Qt's strict decoder does the decoding.
#include "core/scripts/internal/base64.h"

#include <QByteArray>

namespace vexlo::core::scripts::internal {

namespace {

bool isAsciiWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

bool isBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

// Trailing '=' is dropped only when the length is a multiple of 4, so "QQ==" becomes "QQ" while
// "QQ=" keeps its '=' and is rejected below.
std::optional<std::string> decodeBase64Forgiving(std::string_view text) {
  QByteArray data;
  data.reserve(static_cast<qsizetype>(text.size()));
  for (const char c : text)
    if (!isAsciiWhiteSpace(c)) data.append(c);
  if (data.size() % 4 == 0) {
    if (data.endsWith("=="))
      data.chop(2);
    else if (data.endsWith('='))
      data.chop(1);
  }
  // After padding is gone, a remainder of 1 cannot encode whole bytes: "abcde" fails, while "abc"
  // is valid and gets one '=' appended.
  if (data.size() % 4 == 1) return std::nullopt;
  for (const char c : data)
    if (!isBase64Char(c)) return std::nullopt;
  // Qt's strict decoder wants the padding back.
  while (data.size() % 4 != 0) data.append('=');
  const QByteArray::FromBase64Result decoded =
      QByteArray::fromBase64Encoding(data, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
  // With the abort flag, Qt reports any remaining decoding error here instead of skipping bad
  // input.
  if (!decoded) return std::nullopt;
  return decoded.decoded.toStdString();
}

}  // namespace vexlo::core::scripts::internal
