// The code field's typing aids: bracket and quote pairing, Enter between brackets, Backspace of an empty pair.
#pragma once

#include <QString>

#include <optional>

namespace vexlo::core::editor {

// One change to the field: replace [start, end) by `insert`, then select [selectionStart, selectionEnd)
// (equal for a plain caret). Positions are UTF-16 code units, as text fields count them.
struct CodeEdit {
  qsizetype start = 0;
  qsizetype end = 0;
  QString insert;
  qsizetype selectionStart = 0;
  qsizetype selectionEnd = 0;
  bool operator==(const CodeEdit&) const = default;
};

// Typing `typed` (one character) with the selection [selectionStart, selectionEnd): an opening bracket
// or quote inserts its closing partner too (around a selection, which stays selected); a closing
// character or quote that already stands after the caret is stepped over. Nothing when typing is
// ordinary.
std::optional<CodeEdit> typedCharacterEdit(const QString& text, qsizetype selectionStart, qsizetype selectionEnd,
                                           QChar typed);
// Enter with the caret between "{}", "[]" or "()": a line break, the line's indentation plus two spaces
// (where the caret stays), another line break and the indentation again.
std::optional<CodeEdit> enterEdit(const QString& text, qsizetype selectionStart, qsizetype selectionEnd);
// Backspace with the caret between an empty pair of brackets or quotes removes both.
std::optional<CodeEdit> backspaceEdit(const QString& text, qsizetype selectionStart, qsizetype selectionEnd);

}  // namespace vexlo::core::editor
