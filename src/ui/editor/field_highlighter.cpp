// Colouring of the variable-aware fields.
#include "ui/editor/field_highlighter.h"

#include <QTextDocument>
#include <QTimer>

#include <vector>

#include "core/syntax/highlight.h"

namespace vexlo::ui {

namespace {

namespace syntax = core::syntax;

// Each block keeps the syntax scanner's state; -1 (Qt's "unset") stands for the start state.
int storedState(int state) { return state < 0 ? 0 : state; }

}  // namespace

FieldHighlighter::FieldHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
  // Every edit is checked so that a body crossing kColouringLimit gets a full recolour; colouring_
  // stays false, with no syntax colours, until refresh() first measures the document.
  connect(document, &QTextDocument::contentsChanged, this, &FieldHighlighter::documentChanged);
}

void FieldHighlighter::setLanguage(const QString& language) {
  if (language == language_) return;
  language_ = language;
  refresh();
}

void FieldHighlighter::setResolver(Resolver resolver) {
  resolver_ = std::move(resolver);
  refresh();
}

// Only the old and the new error lines are rehighlighted; a value of 0 or below is skipped. For
// example, moving from 3 to 7 rehighlights blocks 2 and 6, because the lines are 1-based and the
// blocks 0-based.
void FieldHighlighter::setErrorLine(int line) {
  if (line == errorLine_) return;
  const int previous = errorLine_;
  errorLine_ = line;
  // Only the two affected lines change.
  if (QTextDocument* doc = document()) {
    for (int number : {previous, line}) {
      if (number <= 0) continue;
      const QTextBlock block = doc->findBlockByNumber(number - 1);
      if (block.isValid()) rehighlightBlock(block);
    }
  }
}

void FieldHighlighter::setColours(const Colours& colours) {
  colours_ = colours;
  refresh();
}

void FieldHighlighter::refresh() {
  // colouring_ must be recomputed before rehighlight(), because highlightBlock reads it for every
  // block.
  if (QTextDocument* doc = document()) colouring_ = doc->characterCount() <= kColouringLimit;
  rehighlight();
}

void FieldHighlighter::documentChanged() {
  const QTextDocument* doc = document();
  if (!doc) return;
  const bool colouring = doc->characterCount() <= kColouringLimit;
  // Ordinary edits are recoloured block by block by QSyntaxHighlighter itself; only crossing the
  // limit, in either direction, needs every line recoloured.
  if (colouring == colouring_) return;
  // Crossing the limit changes every line; colour them once the edit has finished.
  QTimer::singleShot(0, this, [this] { refresh(); });
}

void FieldHighlighter::highlightBlock(const QString& text) {
  const bool json = language_ == QLatin1String("json");
  const bool xml = language_ == QLatin1String("xml");
  if (colouring_ && (json || xml)) {
    std::vector<syntax::SyntaxSpan> spans;
    // The block state carries the scanner's state from one line to the next, for example a string
    // or comment still open at a line's end; -1 on the first block becomes the start state 0.
    const int state = storedState(previousBlockState());
    const int next =
        json ? syntax::highlightJsonLine(text, state, spans) : syntax::highlightXmlLine(text, state, spans);
    // When this state differs from the block's previous one, QSyntaxHighlighter goes on to
    // rehighlight the next block, so a change that opens or closes a multi-line construct
    // recolours the lines below it.
    setCurrentBlockState(next);
    for (const syntax::SyntaxSpan& span : spans) {
      QColor colour;
      switch (span.kind) {
        case syntax::SyntaxKind::Key: colour = colours_.key; break;
        case syntax::SyntaxKind::String:
        case syntax::SyntaxKind::AttributeValue: colour = colours_.string; break;
        case syntax::SyntaxKind::Keyword: colour = colours_.keyword; break;
        case syntax::SyntaxKind::Number: colour = colours_.number; break;
        case syntax::SyntaxKind::Comment:
        case syntax::SyntaxKind::Declaration: colour = colours_.comment; break;
        case syntax::SyntaxKind::TagName: colour = colours_.tag; break;
        case syntax::SyntaxKind::AttributeName: colour = colours_.attribute; break;
      }
      setFormat(span.start, span.length, colour);
    }
  } else {
    // Without syntax colouring every block stores 0, so turning JSON or XML on later scans from
    // the start state.
    setCurrentBlockState(0);
  }

  // errorLine_ is 1-based and blockNumber() is 0-based, hence the minus one.
  if (errorLine_ > 0 && currentBlock().blockNumber() == errorLine_ - 1) {
    QTextCharFormat marked;
    marked.setBackground(colours_.errorLineBack);
    marked.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    marked.setUnderlineColor(colours_.unresolved);
    // Merge, so the syntax colours stay readable on the marked line.
    for (int i = 0; i < text.size(); ++i) {
      // Characters can carry different syntax formats, so the error formatting is merged one
      // character at a time.
      QTextCharFormat merged = format(i);
      merged.merge(marked);
      setFormat(i, 1, merged);
    }
  }

  // Placeholders: "{{", one or more characters other than braces, "}}".
  qsizetype from = 0;
  while (true) {
    const qsizetype open = text.indexOf(QLatin1String("{{"), from);
    if (open < 0) break;
    qsizetype close = open + 2;
    while (close < text.size() && text[close] != u'{' && text[close] != u'}') ++close;
    // This rejects "{{}}", a run cut off by the end of the line such as "{{a}", and a stray brace
    // inside such as "{{a{b}}". Resuming one past `open` lets "{{{x}}" still match "{{x}}" from
    // its second brace.
    if (close == open + 2 || close + 1 >= text.size() || text[close] != u'}' || text[close + 1] != u'}') {
      from = open + 1;
      continue;
    }
    // The name is trimmed, so "{{ token }}" is looked up as "token".
    const QString name = text.mid(open + 2, close - open - 2).trimmed();
    // Without a resolver every placeholder gets the unresolved colours.
    const bool found = resolver_ && resolver_(name);
    QTextCharFormat chip;
    chip.setForeground(found ? colours_.resolved : colours_.unresolved);
    chip.setBackground(found ? colours_.resolvedBack : colours_.unresolvedBack);
    chip.setFontWeight(QFont::DemiBold);
    // The chip covers both brace pairs: "{{host}}" at 0 has close = 6 and length 8.
    setFormat(static_cast<int>(open), static_cast<int>(close + 2 - open), chip);
    from = close + 2;
  }
}

}  // namespace vexlo::ui
