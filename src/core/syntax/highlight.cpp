// Colouring scanners for JSON and XML.
#include "core/syntax/highlight.h"

#include <algorithm>

namespace vexlo::core::syntax {
namespace {

// Only the ten ASCII digits count, so full-width and other Unicode digits never start or extend a
// JSON number.
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
// A word may hold non-ASCII letters, so "{{nullé}}" is not the keyword null followed by a letter.
bool isWordChar(QChar c) {
  // ASCII letters, digits, "_" and "$" are taken directly; above 0x7F only what Qt calls a letter
  // or number counts, so non-ASCII punctuation still ends a word.
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || isAsciiDigit(c) || c == u'_' || c == u'$' ||
         (c.unicode() >= 0x80 && c.isLetterOrNumber());
}

// Empty or inverted ranges add nothing, so callers may pass a range that closed at its own start,
// such as one starting at the end of the line.
void addSpan(std::vector<SyntaxSpan>& out, qsizetype start, qsizetype end, SyntaxKind kind) {
  if (end > start) out.push_back({static_cast<int>(start), static_cast<int>(end - start), kind});
}

// Answers the first index at or after `i` that is not a digit, or the line's size.
qsizetype skipDigits(QStringView line, qsizetype i) {
  while (i < line.size() && isAsciiDigit(line[i])) ++i;
  return i;
}

// XML states: the construct left open at the end of a line, in the low four bits; a declaration
// also keeps its "[" nesting (a DOCTYPE's internal subset) above them.
enum XmlState : int {
  Text = 0,
  InComment = 1,
  InProcessingInstruction = 2,
  InCData = 3,
  InDeclaration = 4,
  InTag = 5,
  InDoubleQuotedValue = 6,
  InSingleQuotedValue = 7,
};
// The kind takes values 0 to 7, so four bits hold it. A declaration open at depth 2 is stored as 4
// | (2 << 4) = 36.
constexpr int kXmlKindMask = 0xF;
constexpr int kXmlDepthShift = 4;

bool isXmlSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
// Digits, "-" and "." cannot start a name, so "<1" or "< " is treated as a lone "<" in text.
bool startsXmlName(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' ||
         (c.unicode() >= 0x80 && c.isLetter());
}
// Names end at white space and at the characters that carry markup.
bool isXmlNameChar(QChar c) {
  return !isXmlSpace(c) && c != u'>' && c != u'/' && c != u'<' && c != u'=' && c != u'"' && c != u'\'';
}

// Threads each line's returned state into the next line and shifts only that line's new spans by
// its offset. For "a\nb", a span at 0 on the second line becomes 2. A trailing "\n" still scans
// one empty last line.
template <class Scanner>
std::vector<SyntaxSpan> highlightWhole(QStringView whole, Scanner scanLine) {
  std::vector<SyntaxSpan> spans;
  int state = 0;
  qsizetype lineStart = 0;
  while (true) {
    const qsizetype lineEnd = whole.indexOf(u'\n', lineStart);
    const qsizetype end = lineEnd < 0 ? whole.size() : lineEnd;
    const std::size_t first = spans.size();
    // The slice excludes the "\n", which is what the line scanners expect.
    state = scanLine(whole.sliced(lineStart, end - lineStart), state, spans);
    for (std::size_t i = first; i < spans.size(); ++i) spans[i].start += static_cast<int>(lineStart);
    if (lineEnd < 0) return spans;
    lineStart = lineEnd + 1;
  }
}

}  // namespace

// The incoming state is ignored and 0 is always returned, because a string is closed at the end of
// its line.
int highlightJsonLine(QStringView line, int /*stateIn*/, std::vector<SyntaxSpan>& out) {
  const qsizetype n = line.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = line[i];
    if (c == u'"') {
      qsizetype j = i + 1;
      while (j < n && line[j] != u'"') j += line[j] == u'\\' ? 2 : 1;
      // Taking one more unit includes the closing quote. An unclosed string stops at `n`, so it is
      // coloured to the end of the line.
      j = std::min(j + 1, n);
      qsizetype after = j;
      while (after < n && (line[after] == u' ' || line[after] == u'\t')) ++after;
      // For `"id"  : 1` the spaces are skipped to reach ":", so the string is a Key. A ":" on the
      // next line is not seen.
      addSpan(out, i, j, after < n && line[after] == u':' ? SyntaxKind::Key : SyntaxKind::String);
      i = j;
    } else if (isAsciiDigit(c) || (c == u'-' && i + 1 < n && isAsciiDigit(line[i + 1]))) {
      qsizetype j = skipDigits(line, c == u'-' ? i + 1 : i);
      // A fraction is taken only when a digit follows the dot, so "1." colours just "1".
      if (j + 1 < n && line[j] == u'.' && isAsciiDigit(line[j + 1])) j = skipDigits(line, j + 1);
      // An exponent is taken only when digits follow "e" and its optional sign; "1e+" colours just
      // "1".
      if (j < n && (line[j] == u'e' || line[j] == u'E')) {
        qsizetype k = j + 1;
        if (k < n && (line[k] == u'+' || line[k] == u'-')) ++k;
        if (k < n && isAsciiDigit(line[k])) j = skipDigits(line, k);
      }
      addSpan(out, i, j, SyntaxKind::Number);
      i = j;
    } else if (isWordChar(c)) {
      qsizetype j = i + 1;
      while (j < n && isWordChar(line[j])) ++j;
      const QStringView word = line.sliced(i, j - i);
      // The whole word is compared, so "nullx" and "{{null1}}" get no Keyword span.
      if (word == u"true" || word == u"false" || word == u"null") addSpan(out, i, j, SyntaxKind::Keyword);
      i = j;
    } else {
      ++i;
    }
  }
  return 0;
}

int highlightXmlLine(QStringView line, int stateIn, std::vector<SyntaxSpan>& out) {
  const qsizetype n = line.size();
  // Negative states come from blocks not highlighted yet and start as Text at depth 0.
  int kind = stateIn < 0 ? Text : stateIn & kXmlKindMask;
  int depth = stateIn < 0 ? 0 : stateIn >> kXmlDepthShift;
  qsizetype i = 0;
  // Colours from `start` to the end of `terminator` (searched from `from`) as one span; when the
  // terminator is not on this line, to the end of the line, and the construct stays open.
  auto closeBy = [&](QStringView terminator, qsizetype start, qsizetype from, SyntaxKind spanKind) {
    const qsizetype at = line.indexOf(terminator, from);
    if (at < 0) {
      addSpan(out, start, n, spanKind);
      i = n;
      return false;
    }
    i = at + terminator.size();
    addSpan(out, start, i, spanKind);
    return true;
  };
  // A ">" inside "[ ]" does not close the declaration, and `depth` carries unmatched "[" to the
  // next line.
  auto closeDeclaration = [&](qsizetype start, qsizetype from) {
    for (qsizetype j = from; j < n; ++j) {
      if (line[j] == u'[') {
        ++depth;
      } else if (line[j] == u']') {
        // Extra "]" never take the depth below zero.
        if (depth > 0) --depth;
      } else if (line[j] == u'>' && depth == 0) {
        i = j + 1;
        addSpan(out, start, i, SyntaxKind::Declaration);
        return true;
      }
    }
    addSpan(out, start, n, SyntaxKind::Declaration);
    i = n;
    return false;
  };
  // When the value stays open, the kind becomes the quoted state so the next line resumes inside
  // it. When it closes, the kind the caller set is left as it is.
  auto closeQuotedValue = [&](QChar quote, qsizetype start, qsizetype from) {
    if (closeBy(QStringView(&quote, 1), start, from, SyntaxKind::AttributeValue)) return true;
    kind = quote == u'"' ? InDoubleQuotedValue : InSingleQuotedValue;
    return false;
  };

  while (i < n) {
    switch (kind) {
      case InComment:
        if (closeBy(u"-->", i, i, SyntaxKind::Comment)) kind = Text;
        break;
      case InProcessingInstruction:
        if (closeBy(u"?>", i, i, SyntaxKind::Declaration)) kind = Text;
        break;
      case InCData:
        if (closeBy(u"]]>", i, i, SyntaxKind::Declaration)) kind = Text;
        break;
      case InDeclaration:
        if (closeDeclaration(i, i)) kind = Text;
        break;
      case InDoubleQuotedValue:
      case InSingleQuotedValue: {
        // The kind is set to InTag first, so scanning continues inside the tag after the closing
        // quote; closeQuotedValue replaces it if the quote is still missing.
        const QChar quote = kind == InDoubleQuotedValue ? u'"' : u'\'';
        kind = InTag;
        closeQuotedValue(quote, i, i);
        break;
      }
      case InTag: {
        const QChar c = line[i];
        if (isXmlSpace(c)) {
          ++i;
        } else if (c == u'>') {
          ++i;
          kind = Text;
        } else if (c == u'/' || c == u'?') {
          ++i;
        } else if (c == u'<') {
          // `i` is not advanced, so the Text branch handles this "<" on the next round.
          kind = Text;  // a tag left unclosed: the next markup starts afresh
        } else if (c == u'"' || c == u'\'') {
          // The search starts past the opening quote so that quote does not close the value.
          closeQuotedValue(c, i, i + 1);
        } else if (c == u'=') {
          ++i;
          while (i < n && isXmlSpace(line[i])) ++i;
          // An unquoted value, as HTML allows; a quoted one is taken on the next round.
          if (i < n && line[i] != u'"' && line[i] != u'\'' && line[i] != u'>') {
            const qsizetype start = i;
            while (i < n && !isXmlSpace(line[i]) && line[i] != u'>') ++i;
            addSpan(out, start, i, SyntaxKind::AttributeValue);
          }
        } else {
          // Every character the branches above do not handle is a name character here, so this
          // loop always advances at least one unit.
          const qsizetype start = i;
          while (i < n && isXmlNameChar(line[i])) ++i;
          addSpan(out, start, i, SyntaxKind::AttributeName);
        }
        break;
      }
      default: {  // Text
        const qsizetype lt = line.indexOf(u'<', i);
        if (lt < 0) {
          i = n;
          break;
        }
        const QStringView rest = line.sliced(lt);
        // "<!--" and "<![CDATA[" are tested before the bare "<!", or they would be read as
        // declarations.
        if (rest.startsWith(u"<!--")) {
          kind = InComment;
          // The search for "-->" starts after "<!--", so "<!-->" stays an open comment.
          if (closeBy(u"-->", lt, lt + 4, SyntaxKind::Comment)) kind = Text;
        } else if (rest.startsWith(u"<![CDATA[")) {
          kind = InCData;
          if (closeBy(u"]]>", lt, lt + 9, SyntaxKind::Declaration)) kind = Text;
        } else if (rest.startsWith(u"<!")) {
          kind = InDeclaration;
          depth = 0;
          if (closeDeclaration(lt, lt + 2)) kind = Text;
        } else if (rest.startsWith(u"<?")) {
          kind = InProcessingInstruction;
          if (closeBy(u"?>", lt, lt + 2, SyntaxKind::Declaration)) kind = Text;
        } else {
          const qsizetype nameStart = rest.startsWith(u"</") ? lt + 2 : lt + 1;
          if (nameStart < n && startsXmlName(line[nameStart])) {
            i = nameStart;
            while (i < n && isXmlNameChar(line[i])) ++i;
            addSpan(out, nameStart, i, SyntaxKind::TagName);
            kind = InTag;
          } else {
            i = lt + 1;  // a lone "<" in text
          }
        }
        break;
      }
    }
  }
  // Only an open declaration keeps its depth; any other state returns the bare kind, so depth
  // never leaks past a closed declaration. "<!DOCTYPE x [" returns 4 | (1 << 4) = 20.
  return kind == InDeclaration ? kind | (depth << kXmlDepthShift) : kind;
}

std::vector<SyntaxSpan> highlightJson(QStringView whole) { return highlightWhole(whole, highlightJsonLine); }
std::vector<SyntaxSpan> highlightXml(QStringView whole) { return highlightWhole(whole, highlightXmlLine); }

}  // namespace vexlo::core::syntax
