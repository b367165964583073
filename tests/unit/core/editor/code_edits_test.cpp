// The code field's pairing edits, shown as the text after the edit with "|" at the caret (or [ ] around a selection).
#include <gtest/gtest.h>

#include "core/editor/code_edits.h"

namespace vexlo::core::editor {
namespace {

// Text with "|" for the caret or "[...]" for a selection, split into the text and its selection.
struct Marked {
  QString text;
  qsizetype start;
  qsizetype end;
};
Marked parse(const QString& marked) {
  QString text = marked;
  if (const qsizetype caret = text.indexOf(u'|'); caret >= 0) return {text.remove(caret, 1), caret, caret};
  const qsizetype open = text.indexOf(u'[');
  text.remove(open, 1);
  const qsizetype close = text.indexOf(u']');
  text.remove(close, 1);
  return {text, open, close};
}
QString show(const Marked& before, const std::optional<CodeEdit>& edit) {
  if (!edit) return QStringLiteral("(none)");
  QString text = before.text;
  text.replace(edit->start, edit->end - edit->start, edit->insert);
  if (edit->selectionStart == edit->selectionEnd) return text.insert(edit->selectionStart, u'|');
  text.insert(edit->selectionEnd, u']');
  return text.insert(edit->selectionStart, u'[');
}

TEST(CodeEdits, TypingPairsAndStepsOverClosingCharacters) {
  struct Case {
    const char* before;
    char typed;
    const char* after;
  };
  const Case cases[] = {
      {"|", '{', "{|}"},
      {"a|b", '[', "a[|]b"},
      {"|", '"', "\"|\""},
      {"|", '\'', "'|'"},
      {"x = |", '(', "x = (|)"},
      {"{|}", '}', "{}|"},  // steps over the partner
      {"\"abc|\"", '"', "\"abc\"|"},
      {"[key]", '"', "\"[key]\""},  // wraps the selection and keeps it selected
      {"[a]b", '{', "{[a]}b"},
      {"|", 'a', "(none)"},
      {"|x", '}', "(none)"},  // no partner after the caret: typed as usual
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    const Marked before = parse(QString::fromUtf8(c.before));
    EXPECT_EQ(show(before, typedCharacterEdit(before.text, before.start, before.end, QChar(c.typed))),
              QString::fromUtf8(c.after));
  }
}

TEST(CodeEdits, EnterSplitsAPairWithIndentation) {
  struct Case {
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"{|}", "{\n  |\n}"},   {"  \"a\": [|]", "  \"a\": [\n    |\n  ]"},
      {"f(|)", "f(\n  |\n)"}, {"{|]", "(none)"},
      {"{}|", "(none)"},      {"[a]", "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    const Marked before = parse(QString::fromUtf8(c.before));
    EXPECT_EQ(show(before, enterEdit(before.text, before.start, before.end)), QString::fromUtf8(c.after));
  }
}

TEST(CodeEdits, BackspaceRemovesAnEmptyPair) {
  struct Case {
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"a{|}b", "a|b"},   {"[|]", "|"},      {"\"|\"", "|"},    {"'|'", "|"},
      {"{|x}", "(none)"}, {"|{}", "(none)"}, {"(|]", "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    const Marked before = parse(QString::fromUtf8(c.before));
    EXPECT_EQ(show(before, backspaceEdit(before.text, before.start, before.end)), QString::fromUtf8(c.after));
  }
}

}  // namespace
}  // namespace vexlo::core::editor
