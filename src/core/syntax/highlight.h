// Colouring scanners for JSON and XML, one line at a time, for the body editor's highlighter and the response viewer.
#pragma once

#include <QStringView>
#include <vector>

namespace vexlo::core::syntax {

enum class SyntaxKind { Key, String, Keyword, Number, Comment, Declaration, TagName, AttributeName, AttributeValue };

struct SyntaxSpan {
  int start;   // in UTF-16 code units, from the start of the line (or of the whole text)
  int length;  // in UTF-16 code units
  SyntaxKind kind;
  bool operator==(const SyntaxSpan&) const = default;
};

// Each scanner appends the spans of one line (without its line break) in order, and answers the
// state the next line starts in. The first line starts in state 0; a negative state (a text block
// not highlighted yet) counts as 0. Uncoloured text has no span.
//
// JSON: a string followed, after spaces or tabs, by ":" on the same line is a Key, any other string
// a String (to the end of the line when it is not closed); true, false and null are Keywords;
// numbers are Numbers. Words such as the name in {{userId1}} are left alone. JSON strings never
// span lines, so the state is always 0.
int highlightJsonLine(QStringView line, int stateIn, std::vector<SyntaxSpan>& out);

// XML (and HTML): comments "<!-- -->", declarations (markup starting "<!" or "<?", CDATA sections
// included), tag names, attribute names and attribute values. Comments, declarations, tags and
// quoted attribute values may span lines: the state says which one is still open.
int highlightXmlLine(QStringView line, int stateIn, std::vector<SyntaxSpan>& out);

// The spans of a whole text, lines split at "\n", positions counted from the start of the text.
std::vector<SyntaxSpan> highlightJson(QStringView whole);
std::vector<SyntaxSpan> highlightXml(QStringView whole);

}  // namespace vexlo::core::syntax
