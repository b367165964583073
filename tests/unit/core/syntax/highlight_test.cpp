// The colouring scanners: which pieces of a JSON or XML line get which colour, and what carries over to the next line.
#include <gtest/gtest.h>

#include <QString>

#include "core/syntax/highlight.h"

namespace vexlo::core::syntax {
namespace {

using K = SyntaxKind;

// The spans as (text, kind) pairs, which read far better in a failure than offsets do.
using Piece = std::pair<QString, SyntaxKind>;
// Each span is cut back out of the text it covers, so an expectation lists the coloured pieces in
// order. Text that no span covers, such as punctuation and white space, never shows up.
std::vector<Piece> pieces(const QString& text, const std::vector<SyntaxSpan>& spans) {
  std::vector<Piece> out;
  for (const SyntaxSpan& span : spans) out.emplace_back(text.mid(span.start, span.length), span.kind);
  return out;
}
// The whole-text scanners are used here, so the offsets in the spans count from the start of the
// whole text.
std::vector<Piece> jsonPieces(const QString& text) { return pieces(text, highlightJson(text)); }
std::vector<Piece> xmlPieces(const QString& text) { return pieces(text, highlightXml(text)); }

}  // namespace
}  // namespace vexlo::core::syntax

// Readable output of a piece list in a failed expectation.
namespace std {
// Piece is a std::pair, so gtest finds this printer only inside namespace std. The kind is printed
// as its integer value.
void PrintTo(const vexlo::core::syntax::Piece& piece, std::ostream* os) {
  *os << "(" << piece.first.toStdString() << ", " << static_cast<int>(piece.second) << ")";
}
}  // namespace std

namespace vexlo::core::syntax {
namespace {

// A quoted string followed by a colon on the same line is a Key, and any other string is a String.
// Braces, brackets, commas, colons and white space get no span. A number keeps its sign, fraction
// and exponent as one span.
TEST(HighlightJson, ColoursKeysStringsKeywordsAndNumbers) {
  EXPECT_EQ(jsonPieces(R"(  "id": 12, "name" : "x", "ok":true, "tags": ["a", null, false], "n": -1.5e+3)"),
            (std::vector<Piece>{{"\"id\"", K::Key},
                                {"12", K::Number},
                                {"\"name\"", K::Key},
                                {"\"x\"", K::String},
                                {"\"ok\"", K::Key},
                                {"true", K::Keyword},
                                {"\"tags\"", K::Key},
                                {"\"a\"", K::String},
                                {"null", K::Keyword},
                                {"false", K::Keyword},
                                {"\"n\"", K::Key},
                                {"-1.5e+3", K::Number}}));
}

TEST(HighlightJson, StringsEndAtTheirOwnQuoteOrTheLine) {
  // An escaped quote does not end the key. In "c\\" the backslash escapes the backslash, so the
  // next quote closes the string, and the colon after it makes it a Key.
  EXPECT_EQ(jsonPieces(R"("a\"b:": "c\\" : 1)"),
            (std::vector<Piece>{{R"("a\"b:")", K::Key}, {R"("c\\")", K::Key}, {"1", K::Number}}));
  // A string with no closing quote runs to the end of the line. That swallows ", true", so no
  // keyword is coloured there.
  EXPECT_EQ(jsonPieces(R"({"open": "no end, true)"),
            (std::vector<Piece>{{"\"open\"", K::Key}, {"\"no end, true", K::String}}));
  // A key's colon must be on its line: the scanner never looks ahead to the next one.
  EXPECT_EQ(jsonPieces("\"k\"\n: 1"), (std::vector<Piece>{{"\"k\"", K::String}, {"1", K::Number}}));
}

TEST(HighlightJson, WordsAreNotTakenApartIntoKeywordsOrNumbers) {
  // Placeholders get no span, and neither do keywords or digits inside a longer word (user1,
  // nullable, null with an accent, truex). In 1x, only the leading digit is coloured.
  EXPECT_EQ(jsonPieces("{\"id\": {{user1}}, \"v\": {{nullable}}, \"w\": {{null\u00e9}}, \"x\": truex, \"y\": 1x}"),
            (std::vector<Piece>{{"\"id\"", K::Key},
                                {"\"v\"", K::Key},
                                {"\"w\"", K::Key},
                                {"\"x\"", K::Key},
                                {"\"y\"", K::Key},
                                {"1", K::Number}}));
  // A minus sign cut off by a space is not part of the number. A dangling "." or "e" is left out,
  // so only 1, 2 and 3 are coloured.
  EXPECT_EQ(jsonPieces("[- 1, 2., 3e]"), (std::vector<Piece>{{"1", K::Number}, {"2", K::Number}, {"3", K::Number}}));
}

// Positions are UTF-16 units, as QString and QTextLayout count them, and run over the whole text.
TEST(HighlightJson, PositionsAreUtf16UnitsFromTheStartOfTheText) {
  // "{", the line break and two spaces fill units 0 to 3, so the key's quote is at 4. The emoji
  // takes 2 units and é takes 1, so the key is 5 units long. After the colon and a space, the 1 is
  // at unit 11.
  const QString text = QStringLiteral("{\n  \"\U0001F600\u00e9\": 1\n}");
  EXPECT_EQ(highlightJson(text), (std::vector<SyntaxSpan>{{4, 5, K::Key}, {11, 1, K::Number}}));
  std::vector<SyntaxSpan> line;
  // The per-line call appends spans with offsets counted from the line's start. It returns the
  // state for the next line, which is 0 here after a complete line that started from -1.
  EXPECT_EQ(highlightJsonLine(QStringView(u"\"a\": 2"), -1, line), 0);
  EXPECT_EQ(line, (std::vector<SyntaxSpan>{{0, 3, K::Key}, {5, 1, K::Number}}));
}

TEST(HighlightXml, ColoursEachKindOfMarkup) {
  // Each declaration is one span, brackets included. Tag names leave out <, / and >. An unquoted
  // value (b) is still an AttributeValue, while a bare name (checked) gets only a name span. The
  // "<" in "Text < 5" is plain text.
  EXPECT_EQ(xmlPieces(R"(<?xml version="1.0"?><!DOCTYPE note><note id="7" lang='en' checked a=b>Text < 5</note><br/>)"),
            (std::vector<Piece>{{R"(<?xml version="1.0"?>)", K::Declaration},
                                {"<!DOCTYPE note>", K::Declaration},
                                {"note", K::TagName},
                                {"id", K::AttributeName},
                                {"\"7\"", K::AttributeValue},
                                {"lang", K::AttributeName},
                                {"'en'", K::AttributeValue},
                                {"checked", K::AttributeName},
                                {"a", K::AttributeName},
                                {"b", K::AttributeValue},
                                {"note", K::TagName},
                                {"br", K::TagName}}));
  // A comment or CDATA section is one span, and no markup inside it is coloured. "]] >" with a
  // space does not end the CDATA. Names with a prefix, such as svg:g and xlink:href, stay whole.
  EXPECT_EQ(xmlPieces("<a><!-- <b x=\"1\"> --><![CDATA[ <c> ]] > ]]><svg:g xlink:href=\"#x\"/></a>"),
            (std::vector<Piece>{{"a", K::TagName},
                                {"<!-- <b x=\"1\"> -->", K::Comment},
                                {"<![CDATA[ <c> ]] > ]]>", K::Declaration},
                                {"svg:g", K::TagName},
                                {"xlink:href", K::AttributeName},
                                {"\"#x\"", K::AttributeValue},
                                {"a", K::TagName}}));
}

// What is open at the end of a line decides how the next line starts.
TEST(HighlightXml, OpenConstructsCarryOverToTheNextLine) {
  const QString text = QStringLiteral(
      "<!-- a\n"
      "\n"
      "b --> <item\n"
      "  name=\"multi\n"
      "line\" other='x'>\n"
      "<!DOCTYPE d [\n"
      "  <!ENTITY e \"v\">\n"
      "]> <i/>");
  // A construct spread over several lines gets one span per line, and the blank line inside the
  // comment gets none. The quoted value is split into its two line pieces. Each line of the
  // internal subset is a Declaration until "]>" closes it.
  EXPECT_EQ(xmlPieces(text), (std::vector<Piece>{{"<!-- a", K::Comment},
                                                 {"b -->", K::Comment},
                                                 {"item", K::TagName},
                                                 {"name", K::AttributeName},
                                                 {"\"multi", K::AttributeValue},
                                                 {"line\"", K::AttributeValue},
                                                 {"other", K::AttributeName},
                                                 {"'x'", K::AttributeValue},
                                                 {"<!DOCTYPE d [", K::Declaration},
                                                 {"  <!ENTITY e \"v\">", K::Declaration},
                                                 {"]>", K::Declaration},
                                                 {"i", K::TagName}}));
  // Each line's state alone is enough to resume: a highlighter re-colours one block at a time.
  std::vector<SyntaxSpan> spans;
  // Every call starts from state 0 and returns the state left open at the end of its line. The
  // four lines end inside a comment, a quoted value, a tag and a doctype subset.
  const int afterComment = highlightXmlLine(u"<!-- open", 0, spans);
  const int afterValue = highlightXmlLine(u"<a b='open", 0, spans);
  const int afterTag = highlightXmlLine(u"<a b", 0, spans);
  const int afterSubset = highlightXmlLine(u"<!DOCTYPE d [ <!ENTITY e 'v'>", 0, spans);
  // An empty line inside a comment hands the same state on unchanged.
  EXPECT_EQ(highlightXmlLine(u"", afterComment, spans), afterComment);
  EXPECT_NE(afterComment, 0);
  // An open value and an open tag need distinct states, because the next line starts inside a
  // quote in one case and among attributes in the other.
  EXPECT_NE(afterValue, afterTag);
  spans.clear();
  // Resuming inside the value, "x'" closes it at 0–2. Then c is a name at 3, "1" is a value at
  // 5–8, ">" closes the tag, and t is text, so the line ends in state 0.
  EXPECT_EQ(highlightXmlLine(u"x' c=\"1\">t", afterValue, spans), 0);
  EXPECT_EQ(spans,
            (std::vector<SyntaxSpan>{{0, 2, K::AttributeValue}, {3, 1, K::AttributeName}, {5, 3, K::AttributeValue}}));
  spans.clear();
  // "] >" with a space still closes the subset as one 3-unit Declaration, and the tag name x
  // follows at unit 5.
  EXPECT_EQ(highlightXmlLine(u"] > <x>", afterSubset, spans), 0);
  EXPECT_EQ(spans, (std::vector<SyntaxSpan>{{0, 3, K::Declaration}, {5, 1, K::TagName}}));
  spans.clear();
  EXPECT_EQ(highlightXmlLine(u"<b>", afterTag, spans), 0);  // a tag never closed gives way to the next one
  EXPECT_EQ(spans, (std::vector<SyntaxSpan>{{1, 1, K::TagName}}));
}

TEST(HighlightXml, PlainTextAndStrayBracketsAreNotMarkup) {
  // "<" followed by a space, "=", a digit or ">" does not start a tag, so none of this text is
  // coloured.
  EXPECT_EQ(xmlPieces("a < b, 3 <= 4, <1> and <>"), std::vector<Piece>{});
  EXPECT_EQ(highlightXml(u""), std::vector<SyntaxSpan>{});
}

}  // namespace
}  // namespace vexlo::core::syntax
