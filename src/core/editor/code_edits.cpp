// Bracket and quote pairing for the raw body's code field.
#include "core/editor/code_edits.h"

namespace vexlo::core::editor {

namespace {

// Computes the edit a code field applies for a typed character, Enter or Backspace: a replaced
// range, the inserted text and the resulting selection, or nothing when default handling should
// apply. closingOf gives each opener's partner, with quotes pairing with themselves. isClosing
// decides over-typing. caretEdit builds an edit whose selection collapses to one caret.
QChar closingOf(QChar open) {
  switch (open.unicode()) {
    case '{': return u'}';
    case '[': return u']';
    case '(': return u')';
    case '"': return u'"';
    case '\'': return u'\'';
    default: return {};
  }
}

bool isClosing(QChar c) { return c == u'}' || c == u']' || c == u')' || c == u'"' || c == u'\''; }

CodeEdit caretEdit(qsizetype start, qsizetype end, QString insert, qsizetype caret) {
  return CodeEdit{start, end, std::move(insert), caret, caret};
}

}  // namespace

std::optional<CodeEdit> typedCharacterEdit(const QString& text, qsizetype selectionStart, qsizetype selectionEnd,
                                           QChar typed) {
  if (selectionStart < 0 || selectionEnd > text.size() || selectionStart > selectionEnd) return std::nullopt;
  const bool hasSelection = selectionStart != selectionEnd;
  // Over-typing the partner that pairing put there.
  if (!hasSelection && isClosing(typed) && selectionEnd < text.size() && text[selectionEnd] == typed)
    return caretEdit(selectionEnd, selectionEnd, QString(), selectionEnd + 1);
  // Because quotes pair with themselves, a typed '"' with '"' just after the caret was already
  // over-typed above rather than doubled.
  const QChar closing = closingOf(typed);
  if (closing.isNull()) return std::nullopt;
  // Wrapping: with "abc" selected at 2..5, typing "(" inserts "(abc)", and the selection moves to
  // 3..6 so it still covers "abc".
  if (hasSelection) {
    const QString selected = text.mid(selectionStart, selectionEnd - selectionStart);
    return CodeEdit{selectionStart, selectionEnd, QString(typed) + selected + closing, selectionStart + 1,
                    selectionEnd + 1};
  }
  return caretEdit(selectionStart, selectionStart, QString(typed) + closing, selectionStart + 1);
}

std::optional<CodeEdit> enterEdit(const QString& text, qsizetype selectionStart, qsizetype selectionEnd) {
  // Only a bare caret with a character on each side qualifies, since both neighbours are read.
  if (selectionStart != selectionEnd || selectionStart <= 0 || selectionStart >= text.size()) return std::nullopt;
  const QChar before = text[selectionStart - 1];
  const QChar after = text[selectionStart];
  if (!((before == u'{' && after == u'}') || (before == u'[' && after == u']') || (before == u'(' && after == u')')))
    return std::nullopt;
  // lastIndexOf gives -1 when there is no earlier newline, so lineStart is 0 on the first line.
  const qsizetype lineStart = text.lastIndexOf(u'\n', selectionStart - 1) + 1;
  qsizetype indentEnd = lineStart;
  while (indentEnd < text.size() && (text[indentEnd] == u' ' || text[indentEnd] == u'\t')) ++indentEnd;
  const QString indent = text.mid(lineStart, indentEnd - lineStart);
  const QString inner = u'\n' + indent + QStringLiteral("  ");
  // For "  {}" with the caret at 3, the indent is "  " and inner is "\n    ", which is 5
  // characters. The code inserts "\n    \n  " and puts the caret at 8, on the indented blank line
  // between the braces.
  return caretEdit(selectionStart, selectionStart, inner + u'\n' + indent, selectionStart + inner.size());
}

std::optional<CodeEdit> backspaceEdit(const QString& text, qsizetype selectionStart, qsizetype selectionEnd) {
  if (selectionStart != selectionEnd || selectionStart <= 0 || selectionStart >= text.size()) return std::nullopt;
  const QChar before = text[selectionStart - 1];
  // Only an opener directly followed by its own partner, as in "(|)", is removed as a pair; the
  // caret lands where the opener was.
  if (closingOf(before).isNull() || text[selectionStart] != closingOf(before)) return std::nullopt;
  return caretEdit(selectionStart - 1, selectionStart + 1, QString(), selectionStart - 1);
}

}  // namespace vexlo::core::editor
