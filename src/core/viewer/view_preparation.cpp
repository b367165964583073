// What a worker makes of a response before any of it reaches the UI thread.
#include "core/viewer/view_preparation.h"

#include <QByteArray>

#include "core/syntax/highlight.h"

namespace vexlo::core::viewer {
namespace {

// Blocks and the longest line are worked out from the text before it is moved into the pane.
// `styled` stays empty, which the block model reads as uncoloured.
PaneText plainPane(QString text) {
  PaneText pane;
  pane.blocks = splitIntoBlocks(text);
  pane.longestLine = longestLine(text);
  pane.text = std::move(text);
  return pane;
}

int roleOf(syntax::SyntaxKind kind) {
  switch (kind) {
    case syntax::SyntaxKind::Key: return RoleKey;
    case syntax::SyntaxKind::String: return RoleString;
    case syntax::SyntaxKind::Keyword: return RoleKeyword;
    case syntax::SyntaxKind::Number: return RoleNumber;
    case syntax::SyntaxKind::Comment: return RoleComment;
    case syntax::SyntaxKind::Declaration: return RoleDeclaration;
    case syntax::SyntaxKind::TagName: return RoleTag;
    case syntax::SyntaxKind::AttributeName: return RoleAttributeName;
    case syntax::SyntaxKind::AttributeValue: return RoleAttributeValue;
  }
  // Reached only by a value outside the enumerators, which falls back to the key colour.
  return RoleKey;
}

}  // namespace

// Every kind other than Plain and Json is coloured as XML. Spans keep their order, since
// styledBlock searches the runs by position.
std::vector<ColourRun> colourRuns(const QString& text, TextKind kind) {
  std::vector<ColourRun> runs;
  if (kind == TextKind::Plain) return runs;
  const std::vector<syntax::SyntaxSpan> spans =
      kind == TextKind::Json ? syntax::highlightJson(text) : syntax::highlightXml(text);
  runs.reserve(spans.size());
  for (const syntax::SyntaxSpan& span : spans) runs.push_back({span.start, span.length, roleOf(span.kind)});
  return runs;
}

PreparedView prepareView(const PrepareInput& input) {
  PreparedView view;
  view.mode = input.mode;
  const records::ResponseRecord& response = *input.response;
  // The browsed part is used only while browsing and only when it was read; otherwise the held
  // body is shown.
  const QString shown =
      input.mode == BodyMode::Browsing && input.browsedText ? *input.browsedText : heldBodyText(response);
  const PrettyText pretty = prettyPrint(shown, response.contentType);

  // Pretty: coloured with line numbers, unless the view is a part of the body or the text is long.
  const bool partial = input.mode != BodyMode::Complete;
  // The notice is for complete bodies only, because a partial view is plain already.
  if (!partial && pretty.text.size() > kHighlightLimit) {
    view.prettyNotice = QStringLiteral(
        "Syntax highlighting and pretty-print are off for this size. Copy and Save include the full body.");
  }
  const TextKind kind =
      partial || pretty.text.size() > kHighlightLimit ? TextKind::Plain : colourKind(pretty, response.contentType);
  view.pretty = plainPane(pretty.text);
  if (kind != TextKind::Plain) {
    // Runs cover the whole pretty text and each block takes its slice, giving one styled string
    // per block; the block model indexes these by row.
    const std::vector<ColourRun> runs = colourRuns(view.pretty.text, kind);
    view.pretty.styled.reserve(view.pretty.blocks.size());
    for (const TextBlock& block : view.pretty.blocks) {
      view.pretty.styled.push_back(styledBlock(view.pretty.text, block, runs, input.palette));
    }
  }

  // Raw: the pretty-printed text, plain, shortened unless it is already a browsed part.
  view.raw = plainPane(input.mode == BodyMode::Browsing ? pretty.text : elideForRaw(pretty.text));

  view.preview = planPreview(input.mode, response, shown, pretty, input.theme);
  if (view.preview.kind == PreviewPlan::Kind::JsonTree) {
    // The tree is parsed from the shown text, not the pretty-printed one, with the BOM and the
    // outer whitespace removed and the text encoded as UTF-8 for the parser.
    const QByteArray utf8 = withoutBom(shown).trimmed().toUtf8();
    std::optional<JsonTree> tree =
        JsonTree::parse(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    if (tree) {
      view.tree = std::make_shared<JsonTree>(std::move(*tree));
    } else {
      view.preview.kind = PreviewPlan::Kind::Pretty;  // not JSON after all: the Pretty rendering
    }
  }
  return view;
}

}  // namespace vexlo::core::viewer
