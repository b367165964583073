// Bounds how deeply the HTML preview's elements nest, so the rich-text engine finishes any page.
#include "core/viewer/html_nesting.h"

#include <QStringList>
#include <QStringView>
#include <vector>

namespace vexlo::core::viewer {
namespace {

bool isOneOf(QStringView name, std::initializer_list<QLatin1String> names) {
  for (QLatin1String candidate : names) {
    if (name == candidate) return true;
  }
  return false;
}

// Elements that never have content or an end tag.
bool isVoid(QStringView name) {
  return isOneOf(name, {QLatin1String("area"), QLatin1String("base"), QLatin1String("br"), QLatin1String("col"),
                        QLatin1String("embed"), QLatin1String("hr"), QLatin1String("img"), QLatin1String("input"),
                        QLatin1String("link"), QLatin1String("meta"), QLatin1String("param"), QLatin1String("source"),
                        QLatin1String("track"), QLatin1String("wbr")});
}

bool isTablePart(QStringView name) {
  return isOneOf(name, {QLatin1String("tr"), QLatin1String("td"), QLatin1String("th"), QLatin1String("thead"),
                        QLatin1String("tbody"), QLatin1String("tfoot"), QLatin1String("caption"),
                        QLatin1String("colgroup"), QLatin1String("col")});
}

// A start tag of these ends an open element of the same kind right above it ("<li>a<li>b"), and a
// cell or row start ends the open cell: pages leave those end tags out, which is not nesting.
void closeImplied(std::vector<QString>& open, QStringView name) {
  auto top = [&] { return open.empty() ? QStringView() : QStringView(open.back()); };
  if (isOneOf(name, {QLatin1String("li"), QLatin1String("p"), QLatin1String("dt"), QLatin1String("dd"),
                     QLatin1String("option")})) {
    if (top() == name || (name == QLatin1String("dt") && top() == QLatin1String("dd")) ||
        (name == QLatin1String("dd") && top() == QLatin1String("dt")))
      open.pop_back();
    return;
  }
  if (isOneOf(name, {QLatin1String("td"), QLatin1String("th"), QLatin1String("tr")})) {
    if (top() == QLatin1String("td") || top() == QLatin1String("th")) open.pop_back();
    if (name == QLatin1String("tr") && top() == QLatin1String("tr")) open.pop_back();
  }
}

// Where the tag that starts at `from` ends: the first ">" outside a quoted attribute value, or -1.
qsizetype tagEnd(const QString& html, qsizetype from) {
  QChar quote;
  for (qsizetype i = from; i < html.size(); ++i) {
    const QChar c = html.at(i);
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      quote = c;
    } else if (c == QLatin1Char('>')) {
      return i;
    }
  }
  return -1;
}

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char(':'); }

}  // namespace

QString withBoundedNesting(const QString& html) {
  QString out;
  out.reserve(html.size());
  std::vector<QString> open;  // kept elements still open, outermost first
  int tables = 0;             // kept tables among them
  int droppedTables = 0;      // tables open whose tags were left out
  const qsizetype n = html.size();
  qsizetype i = 0;
  auto copyUntil = [&](qsizetype end) {
    out.append(QStringView(html).mid(i, end - i));
    i = end;
  };
  auto popTo = [&](qsizetype index) {
    while (static_cast<qsizetype>(open.size()) > index) {
      if (open.back() == QLatin1String("table")) --tables;
      open.pop_back();
    }
  };

  while (i < n) {
    const qsizetype lt = html.indexOf(QLatin1Char('<'), i);
    if (lt < 0) {
      copyUntil(n);
      break;
    }
    copyUntil(lt);
    if (QStringView(html).mid(lt, 4) == QLatin1String("<!--")) {
      const qsizetype end = html.indexOf(QLatin1String("-->"), lt + 4);
      copyUntil(end < 0 ? n : end + 3);
      continue;
    }
    const bool closing = lt + 1 < n && html.at(lt + 1) == QLatin1Char('/');
    const qsizetype nameStart = lt + (closing ? 2 : 1);
    if (nameStart < n && (html.at(nameStart) == QLatin1Char('!') || html.at(nameStart) == QLatin1Char('?'))) {
      const qsizetype end = html.indexOf(QLatin1Char('>'), nameStart);
      copyUntil(end < 0 ? n : end + 1);
      continue;
    }
    qsizetype nameEnd = nameStart;
    while (nameEnd < n && isNameChar(html.at(nameEnd))) ++nameEnd;
    if (nameEnd == nameStart || !html.at(nameStart).isLetter()) {  // "a < b": text, not a tag
      copyUntil(lt + 1);
      continue;
    }
    const qsizetype gt = tagEnd(html, nameEnd);
    if (gt < 0) {
      copyUntil(n);
      break;
    }
    const QString name = html.mid(nameStart, nameEnd - nameStart).toLower();
    const qsizetype next = gt + 1;

    if (closing) {
      if (droppedTables > 0 && (name == QLatin1String("table") || isTablePart(name))) {
        if (name == QLatin1String("table")) --droppedTables;
        i = next;
        continue;
      }
      // The nearest open element of that name closes, with whatever is still open inside it; an end
      // tag that closes nothing goes.
      qsizetype at = static_cast<qsizetype>(open.size()) - 1;
      while (at >= 0 && open[static_cast<std::size_t>(at)] != name) --at;
      if (at < 0) {
        i = next;
        continue;
      }
      popTo(at);
      copyUntil(next);
      continue;
    }

    // Script and style text is not markup: copied up to its end tag.
    if (name == QLatin1String("script") || name == QLatin1String("style")) {
      const qsizetype end = html.indexOf(QLatin1String("</") + name, next, Qt::CaseInsensitive);
      const qsizetype endGt = end < 0 ? -1 : html.indexOf(QLatin1Char('>'), end);
      copyUntil(endGt < 0 ? n : endGt + 1);
      continue;
    }
    if (droppedTables > 0 && isTablePart(name)) {
      i = next;
      continue;
    }
    if (name == QLatin1String("table") && (droppedTables > 0 || tables >= kMaxHtmlTableDepth)) {
      ++droppedTables;
      i = next;
      continue;
    }
    closeImplied(open, name);
    const bool selfClosed = html.at(gt - 1) == QLatin1Char('/');
    if (isVoid(name) || selfClosed) {
      copyUntil(next);
      continue;
    }
    if (static_cast<int>(open.size()) >= kMaxHtmlElementDepth) {
      i = next;
      continue;
    }
    open.push_back(name);
    if (name == QLatin1String("table")) ++tables;
    copyUntil(next);
  }
  return out;
}

}  // namespace vexlo::core::viewer
