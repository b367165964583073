// Pretty-printing, Raw elision and the Preview plan of the response viewer.
#include "core/viewer/pretty_text.h"

#include <QByteArray>
#include <QRegularExpression>

#include "core/json.h"
#include "core/syntax/json_beautify.h"
#include "core/viewer/html_nesting.h"
#include "core/viewer/viewer_rules.h"

namespace vexlo::core::viewer {
namespace {

bool contains(std::string_view haystack, std::string_view needle) {
  return haystack.find(needle) != std::string_view::npos;
}

// The first character that is not white space, or a null character.
QChar firstNonSpace(const QString& text) {
  // Returns the null character for an empty or all-space text.
  for (QChar c : text) {
    if (!c.isSpace()) return c;
  }
  return QChar();
}

bool startsLikeJson(const QString& text) {
  // The byte-order mark is removed first, so it cannot hide the opening bracket.
  const QChar first = firstNonSpace(withoutBom(text));
  return first == QLatin1Char('{') || first == QLatin1Char('[');
}

// The placeholder-safe beautifier first (it keeps numbers, escapes and key order as written); a
// text it refuses is parsed and rewritten instead.
std::optional<QString> beautified(const QString& text) {
  // Both printers take UTF-8 bytes; `view` points into `utf8`, which lives until the function
  // returns.
  const QByteArray utf8 = text.toUtf8();
  const std::string_view view(utf8.constData(), static_cast<std::size_t>(utf8.size()));
  std::optional<std::string> printed = syntax::beautifyJson(view);
  if (!printed) printed = reindentJson(view);
  if (!printed) return std::nullopt;
  return QString::fromStdString(*printed);
}

// A text without a line break counts as one line; a trailing break adds an empty last line.
qsizetype lineCount(const QString& text) { return text.count(QLatin1Char('\n')) + 1; }

}  // namespace

QString withoutBom(const QString& text) {
  // Only one leading mark is removed.
  if (text.startsWith(QChar(0xFEFF))) return text.mid(1);
  return text;
}

std::optional<std::string> reindentJson(std::string_view json) {
  Json parsed = Json::parse(json, nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  // Two-space indent, non-ASCII kept, invalid UTF-8 replaced.
  return parsed.dump(2, ' ', false, Json::error_handler_t::replace);
}

PrettyText prettyPrint(const QString& text, std::string_view contentType) {
  // If both printers refuse, the text falls through to the markup and plain rules below.
  if (text.size() <= kHighlightLimit && startsLikeJson(text)) {
    if (std::optional<QString> printed = beautified(withoutBom(text).trimmed())) return {*printed, true, false};
  }
  const std::string type = [&] {
    std::string lower(contentType);
    // Lower-cases ASCII letters only.
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
  }();
  const QChar first = firstNonSpace(withoutBom(text));
  // E.g. "application/xhtml+xml" or a body starting with "<" takes the markup rule; `markup` is
  // set even when reflowMarkup leaves a large text as it is.
  if (contains(type, "html") || contains(type, "xml") || contains(type, "svg") || first == QLatin1Char('<')) {
    return {reflowMarkup(withoutBom(text)), false, true};
  }
  return {withoutBom(text), false, false};
}

TextKind colourKind(const PrettyText& pretty, std::string_view contentType) {
  std::string type(contentType);
  for (char& c : type) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  // JSON is checked first, so a JSON content type wins over markup.
  if (contains(type, "json") || pretty.jsonPrinted || startsLikeJson(pretty.text)) return TextKind::Json;
  if (pretty.markup) return TextKind::Markup;
  return TextKind::Plain;
}

QString reflowMarkup(const QString& text) {
  if (text.size() > kReflowLimit) return text;
  QString out;
  // The extra eighth leaves room for the inserted line breaks.
  out.reserve(text.size() + text.size() / 8);
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    out.append(c);
    if (c != QLatin1Char('>')) continue;
    qsizetype j = i + 1;
    while (j < n && text.at(j).isSpace()) ++j;
    if (j < n && text.at(j) == QLatin1Char('<')) {
      out.append(QLatin1Char('\n'));
      // E.g. "<a>  <b>" becomes "<a>\n<b>": the white space between is dropped and the loop's
      // increment lands on "<".
      i = j - 1;  // the "<" comes next
    }
  }
  // Runs of three or more line breaks become one.
  QString squeezed;
  squeezed.reserve(out.size());
  for (qsizetype i = 0; i < out.size();) {
    if (out.at(i) != QLatin1Char('\n')) {
      squeezed.append(out.at(i++));
      continue;
    }
    qsizetype j = i;
    while (j < out.size() && out.at(j) == QLatin1Char('\n')) ++j;
    const qsizetype run = j - i;
    // One or two breaks stay as they are; three or more become a single one.
    if (run >= 3) {
      squeezed.append(QLatin1Char('\n'));
    } else {
      squeezed.append(QString(run, QLatin1Char('\n')));
    }
    i = j;
  }
  return squeezed;
}

QString elideForRaw(const QString& text) {
  const qsizetype lines = lineCount(text);
  if (lines >= kElisionLines) {
    // The end of the first 2,000 lines and the start of the last 2,000.
    qsizetype headEnd = -1;
    // After the loop `headEnd` is the 2,000th line break, so the head keeps the first 2,000 lines
    // without that break.
    for (qsizetype i = 0; i < kElisionKeptLines; ++i) headEnd = text.indexOf(QLatin1Char('\n'), headEnd + 1);
    qsizetype tailStart = text.size();
    // `tailStart` ends at the 2,000th break from the end; the tail begins with it, so its 2,000
    // lines start on a new line after the notice. E.g. 5,000 lines report "1000 lines omitted".
    for (qsizetype i = 0; i < kElisionKeptLines; ++i) tailStart = text.lastIndexOf(QLatin1Char('\n'), tailStart - 1);
    return text.left(headEnd) + QStringLiteral("\n… ") + QString::number(lines - kElisionLines) +
           QStringLiteral(" lines omitted …") + text.mid(tailStart);
  }
  if (text.size() > kHighlightLimit && lines <= kMinifiedMaxLines) {
    // The text is above 500,000 characters, so this count of the characters left out is always
    // positive.
    const qsizetype left = text.size() - 2 * kMinifiedKeptChars;
    return text.left(kMinifiedKeptChars) + QStringLiteral("\n… ") + formatSize(left) +
           QStringLiteral(" omitted (minified line — full body loaded; use Copy or Save) …\n") +
           text.right(kMinifiedKeptChars);
  }
  return text;
}

PreviewPlan planPreview(BodyMode mode, const records::ResponseRecord& response, const QString& shown,
                        const PrettyText& pretty, const QString& theme) {
  using Kind = PreviewPlan::Kind;
  std::string type(response.contentType);
  for (char& c : type) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  // Checks run in this order: browsing, image, JSON, HTML, then Pretty.
  if (mode == BodyMode::Browsing) {
    return {Kind::Notice,
            QStringLiteral("Preview is not available for very large responses. Use Pretty or Raw, or Copy / Save for "
                           "the full file."),
            {},
            {}};
  }
  const bool image = contains(type, "image/");
  if (image && mode == BodyMode::Truncated) {
    return {Kind::Notice, QStringLiteral("Image preview is available after you load the full response."), {}, {}};
  }
  if (image) {
    // A body already held as base64 is used as it is; any other is encoded here. The content type
    // goes into the data URL as written, parameters included.
    const QByteArray base64 = response.bodyEncoding == "base64" ? QByteArray::fromStdString(response.body)
                                                                : QByteArray::fromStdString(response.body).toBase64();
    return {Kind::Image,
            {},
            QStringLiteral("data:") + QString::fromStdString(response.contentType) + QStringLiteral(";base64,") +
                QString::fromLatin1(base64),
            {}};
  }
  if (pretty.jsonPrinted || contains(type, "json") || startsLikeJson(shown)) {
    // A truncated JSON preview shows Pretty without a notice; the tree needs the complete text of
    // at most 524,288 characters.
    if (mode == BodyMode::Truncated) return {Kind::Pretty, {}, {}, {}};
    if (shown.size() > kJsonTreeLimit) {
      return {Kind::Pretty, QStringLiteral("JSON tree preview is off above 512.0 KB — use Raw or Pretty."), {}, {}};
    }
    return {Kind::JsonTree, {}, {}, {}};
  }
  if (contains(type, "html") || shown.trimmed().startsWith(QLatin1Char('<'))) {
    // The meta tag goes in first, then outside resources are disarmed, then nesting is bounded.
    return {Kind::Html, {}, {}, withBoundedNesting(withoutRemoteResources(insertColorSchemeMeta(shown, theme)))};
  }
  return {Kind::Pretty, {}, {}, {}};
}

QString insertColorSchemeMeta(const QString& html, const QString& theme) {
  const QString meta = QStringLiteral("<meta name=\"color-scheme\" content=\"") + theme + QStringLiteral("\">");
  // Requires white space or ">" after "head", so "<header>" never matches; the meta goes after the
  // first match anywhere in the page.
  static const QRegularExpression head(QStringLiteral("<head(\\s[^>]*)?>"), QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch headMatch = head.match(html);
  if (headMatch.hasMatch()) {
    QString out = html;
    out.insert(headMatch.capturedEnd(), meta);
    return out;
  }
  // A doctype counts only at the very start, after white space.
  static const QRegularExpression doctype(QStringLiteral("^\\s*<!doctype[^>]*>"),
                                          QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch doctypeMatch = doctype.match(html);
  if (doctypeMatch.hasMatch()) {
    QString out = html;
    out.insert(doctypeMatch.capturedEnd(), meta);
    return out;
  }
  // Without a head tag or doctype the meta tag leads the page.
  return meta + html;
}

QString withoutRemoteResources(const QString& html) {
  // Attributes that make a rich-text renderer fetch something, unless they carry a data URL.
  static const QRegularExpression sources(
      QStringLiteral(
          "\\b(src|background|href)\\s*=\\s*(\"(?!\\s*data:)[^\"]*\"|'(?!\\s*data:)[^']*'|(?![\"'])(?!data:)[^\\s>]+)"),
      QRegularExpression::CaseInsensitiveOption);
  // E.g. "url(a.png)" is replaced, while "url('data:…')" is kept.
  static const QRegularExpression cssUrls(QStringLiteral("url\\s*\\((?!\\s*['\"]?\\s*data:)[^)]*\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
  // An image without a source would still be looked up (relative to the view's own file): images
  // that are not data URLs go entirely.
  static const QRegularExpression images(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression dataSource(QStringLiteral("\\bsrc\\s*=\\s*[\"']?\\s*data:"),
                                             QRegularExpression::CaseInsensitiveOption);
  QString out;
  out.reserve(html.size());
  qsizetype last = 0;
  // Image tags are handled before attributes: one whose source is a data URL is copied, any other
  // is dropped whole.
  for (QRegularExpressionMatchIterator it = images.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch image = it.next();
    out.append(QStringView(html).mid(last, image.capturedStart() - last));
    if (dataSource.match(image.capturedView()).hasMatch()) out.append(image.capturedView());
    last = image.capturedEnd();
  }
  out.append(QStringView(html).mid(last));
  out.replace(sources, QStringLiteral("data-blocked-\\1=\"\""));
  // E.g. "background:url(a.png)" becomes "background:none".
  out.replace(cssUrls, QStringLiteral("none"));
  return out;
}

}  // namespace vexlo::core::viewer
