// The text the viewer shows: body choice, pretty-printing, Raw elision, the Preview plan, blocks and find.
#include <gtest/gtest.h>

#include "core/viewer/body_text.h"
#include "core/viewer/html_nesting.h"
#include "core/viewer/pretty_text.h"
#include "core/viewer/text_blocks.h"
#include "core/viewer/view_preparation.h"

namespace vexlo::core::viewer {
namespace {

// Builds a 200 response whose bodyBytes equals the body's length. The content type is JSON unless
// one is given.
records::ResponseRecord response(std::string body, std::string contentType = "application/json") {
  records::ResponseRecord r;
  r.status = 200;
  r.bodyBytes = static_cast<std::int64_t>(body.size());
  r.body = std::move(body);
  r.contentType = std::move(contentType);
  return r;
}

// The response holds only the short "preview" body, while bodyBytes claims the full size and
// bodyTruncated is set. The spill path, when present, is the file where the rest of the body can
// be read.
records::ResponseRecord spilled(std::int64_t bytes, bool withPath = true) {
  records::ResponseRecord r = response("preview");
  r.bodyBytes = bytes;
  r.bodyTruncated = true;
  if (withPath) r.bodySpillPath = "/tmp/zantro-vexlo/response-spill/resp-1.bin";
  return r;
}

QString lines(int count) {
  QStringList out;
  for (int i = 1; i <= count; ++i) out << QStringLiteral("line %1").arg(i);
  return out.join(QLatin1Char('\n'));
}

// planBody's second argument is the show-full request. A body that isn't truncated is Complete
// either way, and a truncated body without that request stays Truncated.
TEST(BodyText, PlanFollowsTruncationShowFullAndTheSpillFile) {
  EXPECT_EQ(planBody(response("{}"), false).mode, BodyMode::Complete);
  EXPECT_EQ(planBody(response("{}"), true).mode, BodyMode::Complete);
  EXPECT_EQ(planBody(spilled(5'000'000), false).mode, BodyMode::Truncated);
  // Truncated without a file to read: the preview is treated as a complete body.
  EXPECT_EQ(planBody(spilled(5'000'000, false), true).mode, BodyMode::Complete);

  // With a spill file and show-full set, a large body is browsed by head and tail. The tail starts
  // 120,000 bytes before the end: 5,000,000 - 120,000 = 4,880,000.
  const BodyPlan large = planBody(spilled(5'000'000), true);
  EXPECT_EQ(large.mode, BodyMode::Browsing);
  EXPECT_FALSE(large.readWhole);
  EXPECT_EQ(large.tailOffset, 5'000'000 - 120'000);
  // 400 KB and exactly 512 KiB are read whole; one byte more is read by head and tail.
  EXPECT_TRUE(planBody(spilled(400'000), true).readWhole);
  EXPECT_TRUE(planBody(spilled(524'288), true).readWhole);
  EXPECT_FALSE(planBody(spilled(524'289), true).readWhole);
}

TEST(BodyText, HeadAndTailAreJoinedByWhatWasLeftOut) {
  // The third argument is the body's total size. The marker reports the part outside the head and
  // tail as a size in formatSize style.
  EXPECT_EQ(joinHeadAndTail(QStringLiteral("H"), QStringLiteral("T"), 5 * 1024 * 1024),
            QStringLiteral("H\n… 4.8 MB not shown in the viewer (Copy and Save include the entire file) …\nT"));
  // Never a negative size.
  EXPECT_TRUE(
      joinHeadAndTail(QStringLiteral("H"), QStringLiteral("T"), 100).contains(QStringLiteral("… 0 B not shown")));
}

TEST(BodyText, OnlyBodiesAboveTwoMebibytesAreCut) {
  const std::string atLimit(static_cast<std::size_t>(records::LARGE_BODY_BYTES), 'a');
  // A body of exactly LARGE_BODY_BYTES is held whole. One byte more and the held text drops to
  // 200,000 units.
  EXPECT_EQ(heldBodyText(response(atLimit)).size(), records::LARGE_BODY_BYTES);
  EXPECT_EQ(heldBodyText(response(atLimit + "b")).size(), 200'000);
  // The cut counts UTF-16 units and never splits a character: "😀" takes two.
  std::string emoji;
  // Each emoji is 4 UTF-8 bytes and 2 UTF-16 units. 700,000 of them is 2,800,000 bytes, above the
  // limit.
  for (int i = 0; i < 700'000; ++i) emoji += "\xF0\x9F\x98\x80";
  const QString cut = heldBodyText(response(emoji));
  // 200,000 units is exactly 100,000 emoji, so the text ends on the low half of a surrogate pair,
  // not halfway through one.
  EXPECT_EQ(cut.size(), 200'000);
  EXPECT_TRUE(cut.at(cut.size() - 1).isLowSurrogate());
}

TEST(PrettyText, JsonIsBeautifiedMarkupReflowedTheRestLeftWithoutItsBom) {
  // JSON is recognised from the content even under text/plain. The byte order mark and surrounding
  // spaces are dropped, members are indented by two spaces, and the empty object stays "{}".
  const PrettyText json = prettyPrint(QStringLiteral("\xFEFF  {\"a\":[1,2],\"b\":{}}  "), "text/plain");
  EXPECT_TRUE(json.jsonPrinted);
  EXPECT_EQ(json.text, QStringLiteral("{\n  \"a\": [\n    1,\n    2\n  ],\n  \"b\": {}\n}"));
  // Not JSON after all: the markup rule does not apply, the text stays (without its mark).
  const PrettyText broken = prettyPrint(QStringLiteral("\xFEFF{\"a\":"), "application/json");
  EXPECT_FALSE(broken.jsonPrinted);
  EXPECT_EQ(broken.text, QStringLiteral("{\"a\":"));
  // The colour kind comes from the content type here, since the text failed to parse as JSON.
  EXPECT_EQ(colourKind(broken, "application/json"), TextKind::Json);

  // Whitespace between tags becomes a single newline: "<a>  <b>" becomes "<a>\n<b>", and the four
  // blank lines before <c/> collapse to one break.
  const PrettyText html = prettyPrint(QStringLiteral("<a>  <b>x</b>\n\n\n\n<c/>"), "text/plain");
  EXPECT_TRUE(html.markup);
  EXPECT_EQ(html.text, QStringLiteral("<a>\n<b>x</b>\n<c/>"));
  EXPECT_EQ(colourKind(html, "text/plain"), TextKind::Markup);
  // An SVG content type marks the text as markup even when it contains no tags.
  EXPECT_TRUE(prettyPrint(QStringLiteral("plain"), "image/svg+xml").markup);

  // Plain text is left alone, blank lines included.
  const PrettyText plain = prettyPrint(QStringLiteral("hello\n\n\n\nworld"), "text/plain");
  EXPECT_EQ(plain.text, QStringLiteral("hello\n\n\n\nworld"));
  EXPECT_EQ(colourKind(plain, "text/plain"), TextKind::Plain);

  // Above the highlight limit JSON is not even tried.
  const QString big = QStringLiteral("[") + QString(kHighlightLimit, QLatin1Char(' ')) + QStringLiteral("]");
  EXPECT_FALSE(prettyPrint(big, "application/json").jsonPrinted);
}

TEST(PrettyText, MarkupReflowStopsAboveItsLimit) {
  // "<a> <b>" is 7 characters, so this text is exactly kReflowLimit long and is still reflowed.
  // One character more and it is returned unchanged.
  const QString atLimit = QStringLiteral("<a> <b>") + QString(kReflowLimit - 7, QLatin1Char('x'));
  EXPECT_TRUE(reflowMarkup(atLimit).startsWith(QStringLiteral("<a>\n<b>")));
  const QString above = atLimit + QLatin1Char('x');
  EXPECT_EQ(reflowMarkup(above), above);
}

TEST(PrettyText, RawKeepsTheFirstAndLastTwoThousandLinesOfLongTexts) {
  const QString text = lines(10'000);
  const QString raw = elideForRaw(text);
  const QStringList out = raw.split(QLatin1Char('\n'));
  ASSERT_EQ(out.size(), 4'001);
  EXPECT_EQ(out[1999], QStringLiteral("line 2000"));
  EXPECT_EQ(out[2000], QStringLiteral("… 6000 lines omitted …"));
  EXPECT_EQ(out[2001], QStringLiteral("line 8001"));
  EXPECT_EQ(out.last(), QStringLiteral("line 10000"));
  // 3,999 lines stay whole; 4,000 lines are elided (nothing in between, "0 lines omitted").
  EXPECT_EQ(elideForRaw(lines(3'999)), lines(3'999));
  EXPECT_TRUE(elideForRaw(lines(4'000)).contains(QStringLiteral("\n… 0 lines omitted …\n")));
}

TEST(PrettyText, RawShortensAMinifiedBodyAroundTheOmittedLine) {
  // A single line of 1,000,002 characters.
  const QString minified = QStringLiteral("[") + QString(1'000'000, QLatin1Char('1')) + QStringLiteral("]");
  const QString raw = elideForRaw(minified);
  const QStringList parts = raw.split(QLatin1Char('\n'));
  // The line keeps 120,000 characters on each side of a marker. The marker counts the rest:
  // 1,000,002 - 240,000 = 760,002, and 760,002 / 1024 = 742.2 KB.
  ASSERT_EQ(parts.size(), 3);
  EXPECT_EQ(parts[0], minified.left(120'000));
  EXPECT_EQ(parts[1], QStringLiteral("… 742.2 KB omitted (minified line — full body loaded; use Copy or Save) …"));
  EXPECT_EQ(parts[2], minified.right(120'000));
  // Nine lines are not a minified text; exactly the limit is not long.
  const QString nine = QString(600'000, QLatin1Char('a')) + QString(8, QLatin1Char('\n'));
  EXPECT_EQ(elideForRaw(nine), nine);
  // Exactly kHighlightLimit characters is not long, so only longer single-line texts are
  // shortened.
  const QString atLimit(kHighlightLimit, QLatin1Char('a'));
  EXPECT_EQ(elideForRaw(atLimit), atLimit);
}

TEST(PrettyText, PreviewPlan) {
  using Kind = PreviewPlan::Kind;
  auto plan = [](BodyMode mode, const records::ResponseRecord& r, const QString& shown) {
    // Every plan uses the "dark" theme and the pretty result of the shown text.
    return planPreview(mode, r, shown, prettyPrint(shown, r.contentType), QStringLiteral("dark"));
  };
  const records::ResponseRecord json = response("{\"a\":1}");
  // A browsed body always gets a notice instead of a preview.
  EXPECT_EQ(plan(BodyMode::Browsing, json, QStringLiteral("{}")).kind, Kind::Notice);
  EXPECT_EQ(plan(BodyMode::Complete, json, QStringLiteral("{\"a\":1}")).kind, Kind::JsonTree);
  // A truncated JSON preview shows the Pretty rendering without a notice.
  const PreviewPlan truncated = plan(BodyMode::Truncated, json, QStringLiteral("{\"a\":"));
  EXPECT_EQ(truncated.kind, Kind::Pretty);
  EXPECT_TRUE(truncated.notice.isEmpty());

  // 700 KB of JSON: the tree is off.
  QString big = QStringLiteral("[");
  while (big.size() < 700'000) big += QStringLiteral("12345,");
  big += QStringLiteral("0]");
  const PreviewPlan large = plan(BodyMode::Complete, json, big);
  EXPECT_EQ(large.kind, Kind::Pretty);
  EXPECT_EQ(large.notice, QStringLiteral("JSON tree preview is off above 512.0 KB — use Raw or Pretty."));

  records::ResponseRecord png = response("iVBORw0KGgo=", "image/png");
  png.bodyEncoding = "base64";
  // A base64 body goes into a data URL as it stands, with its content type.
  EXPECT_EQ(plan(BodyMode::Complete, png, QString()).imageUrl, QStringLiteral("data:image/png;base64,iVBORw0KGgo="));
  const records::ResponseRecord svg = response("<svg/>", "image/svg+xml");
  // The SVG body is plain text, so it is base64-encoded for the URL.
  EXPECT_EQ(plan(BodyMode::Complete, svg, QString()).imageUrl, QStringLiteral("data:image/svg+xml;base64,PHN2Zy8+"));
  // A truncated image gets a notice instead of an image URL.
  EXPECT_EQ(plan(BodyMode::Truncated, png, QString()).notice,
            QStringLiteral("Image preview is available after you load the full response."));

  const PreviewPlan html = plan(BodyMode::Complete, response("", "text/html"),
                                QStringLiteral("<html><HEAD lang=en><title>x</title></head></html>"));
  EXPECT_EQ(html.kind, Kind::Html);
  // The color-scheme meta with the theme goes directly after the head opening tag. The tag is
  // matched regardless of case and with attributes present.
  EXPECT_EQ(html.html,
            QStringLiteral(
                "<html><HEAD lang=en><meta name=\"color-scheme\" content=\"dark\"><title>x</title></head></html>"));
  EXPECT_EQ(plan(BodyMode::Complete, response("", "text/plain"), QStringLiteral("just text")).kind, Kind::Pretty);
  // The page's nesting is bounded before it reaches the renderer.
  const QString deep = QStringLiteral("<table><tr><td>").repeated(50) + QStringLiteral("x");
  EXPECT_EQ(plan(BodyMode::Complete, response("", "text/html"), deep).html.count(QStringLiteral("<table>")),
            kMaxHtmlTableDepth);
}

TEST(PrettyText, ColorSchemeMetaGoesAfterHeadElseDoctypeElseFirst) {
  const QString meta = QStringLiteral("<meta name=\"color-scheme\" content=\"light\">");
  // With no head tag, the meta follows the doctype.
  EXPECT_EQ(insertColorSchemeMeta(QStringLiteral("<!DOCTYPE html><p>x"), QStringLiteral("light")),
            QStringLiteral("<!DOCTYPE html>") + meta + QStringLiteral("<p>x"));
  // With neither a head tag nor a doctype, the meta goes first.
  EXPECT_EQ(insertColorSchemeMeta(QStringLiteral("<p>x"), QStringLiteral("light")), meta + QStringLiteral("<p>x"));
  // <header> is not a head tag.
  EXPECT_EQ(insertColorSchemeMeta(QStringLiteral("<header>x</header>"), QStringLiteral("light")),
            meta + QStringLiteral("<header>x</header>"));
}

TEST(PrettyText, RemoteResourcesAreDisarmedDataUrlsKept) {
  const QString html = QStringLiteral(
      "<img src=\"https://tracker.example/p.gif\"><img SRC='//cdn/x.png'><img src=local.png>"
      "<img src=\"data:image/png;base64,AAAA\"><link rel=stylesheet href=\"http://x/s.css\">"
      "<div style=\"background-image:url(http://x/bg.png)\">");
  // Absolute, protocol-relative and relative URLs in src and href attributes are all removed, as
  // are url() values inside style attributes. Attribute names match regardless of case, as SRC
  // shows.
  const QString safe = withoutRemoteResources(html);
  EXPECT_FALSE(safe.contains(QStringLiteral("tracker.example"))) << safe.toStdString();
  EXPECT_FALSE(safe.contains(QStringLiteral("cdn/x.png")));
  EXPECT_FALSE(safe.contains(QStringLiteral("local.png")));
  EXPECT_FALSE(safe.contains(QStringLiteral("s.css")));
  EXPECT_FALSE(safe.contains(QStringLiteral("bg.png")));
  // A data: URL needs no request, so it stays exactly as written.
  EXPECT_TRUE(safe.contains(QStringLiteral("src=\"data:image/png;base64,AAAA\"")));
}

TEST(TextBlocks, BlocksCoverTheTextInLinesAndCutLongLines) {
  const QString text = lines(450);
  // The default block size is 200 lines: 450 lines give blocks of 200, 200 and 50, with 1-based
  // first-line numbers.
  const std::vector<TextBlock> blocks = splitIntoBlocks(text);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].firstLine, 1);
  EXPECT_EQ(blocks[0].lines, 200);
  EXPECT_EQ(blocks[1].firstLine, 201);
  EXPECT_EQ(blocks[2].lines, 50);
  // Joined with the line breaks between them, the blocks are the text again.
  QStringList parts;
  // Each block's start and length leave out the newline that separates it from the next block.
  for (const TextBlock& b : blocks) parts << text.mid(b.start, b.length);
  EXPECT_EQ(parts.join(QLatin1Char('\n')), text);

  // A line longer than the block size is cut; the continuation has no line number of its own.
  const QString longLine = QStringLiteral("a\n") + QString(25, QLatin1Char('x')) + QStringLiteral("\nb");
  // The third argument caps a piece at 10 characters, so the 25 x's become pieces of 10, 10 and 5.
  // The last 5 share a block with "b".
  const std::vector<TextBlock> cut = splitIntoBlocks(longLine, 200, 10);
  QStringList pieces;
  // lineNumbersOf gives one entry per visual line and leaves continuations blank, so the final
  // block's numbers are "" and "3".
  for (const TextBlock& b : cut) pieces << longLine.mid(b.start, b.length) + QLatin1Char('|') + lineNumbersOf(b);
  EXPECT_EQ(pieces, (QStringList{QStringLiteral("a|1"), QStringLiteral("xxxxxxxxxx|2"), QStringLiteral("xxxxxxxxxx|"),
                                 QStringLiteral("xxxxx\nb|\n3")}));
  // Empty text still yields one block.
  EXPECT_EQ(splitIntoBlocks(QString()).size(), 1u);
  EXPECT_EQ(longestLine(longLine), 25);
}

TEST(TextBlocks, StyledBlocksEscapeTextAndColourRunsAcrossBlockEdges) {
  const QString text = QStringLiteral("<a>&\n\"k\": 1");
  // A block size of 1 puts each line in its own block. The second block starts at offset 5.
  const std::vector<TextBlock> blocks = splitIntoBlocks(text, 1);
  ASSERT_EQ(blocks.size(), 2u);
  // Each run is a start, a length and a palette index, all measured in the whole text. Each block
  // clips and shifts the runs to its own range.
  const std::vector<ColourRun> runs{{1, 1, 0}, {5, 3, 1}, {10, 1, 0}};
  const QStringList palette{QStringLiteral("#111111"), QStringLiteral("#222222")};
  // <, > and & are escaped, while quotes stay as written.
  EXPECT_EQ(styledBlock(text, blocks[0], runs, palette),
            QStringLiteral("<pre>&lt;<span style=\"color:#111111\">a</span>&gt;&amp;</pre>"));
  EXPECT_EQ(
      styledBlock(text, blocks[1], runs, palette),
      QStringLiteral("<pre><span style=\"color:#222222\">\"k\"</span>: <span style=\"color:#111111\">1</span></pre>"));
}

TEST(TextBlocks, FindIsCaseInsensitiveNonOverlappingAndTrimsTheQuery) {
  // The query is trimmed to "aa" and matched regardless of case. Matches don't overlap, so "aaaa"
  // gives 0 and 2 but not 1.
  EXPECT_EQ(findMatches(QStringLiteral("aaaa Aa"), QStringLiteral(" aa ")),
            (std::vector<Match>{{0, 2}, {2, 2}, {5, 2}}));
  EXPECT_EQ(findMatches(QStringLiteral("Hello hELLO"), QStringLiteral("hello")), (std::vector<Match>{{0, 5}, {6, 5}}));
  // A query that is all spaces finds nothing.
  EXPECT_TRUE(findMatches(QStringLiteral("abc"), QStringLiteral("   ")).empty());
  EXPECT_TRUE(findMatches(QStringLiteral("abc"), QStringLiteral("x")).empty());
}

}  // namespace
}  // namespace vexlo::core::viewer

namespace vexlo::core::viewer {
namespace {

// The palette has RoleCount entries, "#000000", "#000001" and so on, so a span's colour shows
// which role index it was given.
PreparedView prepared(const records::ResponseRecord& r, BodyMode mode, std::optional<QString> browsed = std::nullopt) {
  PrepareInput input;
  input.response = std::make_shared<const records::ResponseRecord>(r);
  input.mode = mode;
  input.browsedText = std::move(browsed);
  input.theme = QStringLiteral("dark");
  // Entry i ends in the digit i, which keeps the colours distinct only while RoleCount stays below
  // 10.
  for (int i = 0; i < RoleCount; ++i) input.palette << QStringLiteral("#00000%1").arg(i);
  return prepareView(input);
}

TEST(ViewPreparation, JsonIsBeautifiedAsWrittenAndColouredByRole) {
  const PreparedView view = prepared(response(R"({"n":1.0,"s":"{{id}}","b":true})"), BodyMode::Complete);
  // Numbers keep their written form (a parse would print 1.0 as 1.0 only by chance of the type).
  EXPECT_EQ(view.pretty.text, QStringLiteral("{\n  \"n\": 1.0,\n  \"s\": \"{{id}}\",\n  \"b\": true\n}"));
  // A short text fits in one styled block.
  ASSERT_EQ(view.pretty.styled.size(), 1u);
  const QString& styled = view.pretty.styled.front();
  // Keys take role 0, numbers role 2 and booleans role 3.
  EXPECT_TRUE(styled.contains(QStringLiteral("<span style=\"color:#000000\">\"n\"</span>"))) << styled.toStdString();
  EXPECT_TRUE(styled.contains(QStringLiteral("<span style=\"color:#000002\">1.0</span>")));
  EXPECT_TRUE(styled.contains(QStringLiteral("<span style=\"color:#000003\">true</span>")));
  EXPECT_EQ(view.preview.kind, PreviewPlan::Kind::JsonTree);
  ASSERT_TRUE(view.tree);
}

TEST(ViewPreparation, PartialAndLongTextsArePlain) {
  // Truncated: the preview as it is, plain, Raw shortened only when long.
  records::ResponseRecord truncated = response(R"({"a":1})");
  truncated.bodyTruncated = true;
  truncated.bodySpillPath = "/tmp/x/resp-1.bin";
  // A truncated body is shown plain: no styled blocks.
  EXPECT_TRUE(prepared(truncated, BodyMode::Truncated).pretty.styled.empty());

  // Browsing: the head and tail as read, not elided in Raw, no Preview.
  const QString browsed = joinHeadAndTail(QString(10, QLatin1Char('h')), QString(10, QLatin1Char('t')), 5 << 20);
  const PreparedView browsing = prepared(truncated, BodyMode::Browsing, browsed);
  // The browsed text is used exactly as read, marker included.
  EXPECT_EQ(browsing.raw.text, browsed);
  EXPECT_TRUE(browsing.pretty.styled.empty());
  EXPECT_EQ(browsing.preview.kind, PreviewPlan::Kind::Notice);

  // A browsed read that failed falls back to the body held.
  EXPECT_EQ(prepared(truncated, BodyMode::Browsing).raw.text, QStringLiteral("{\n  \"a\": 1\n}"));

  // Above the highlight limit: the notice and plain text.
  std::string big = "[";
  while (big.size() < 600'000) big += "\"abcdefgh\",\n";
  big += "0]";
  const PreparedView large = prepared(response(big), BodyMode::Complete);
  EXPECT_TRUE(large.pretty.styled.empty());
  EXPECT_EQ(large.prettyNotice, QStringLiteral("Syntax highlighting and pretty-print are off for this size. Copy and "
                                               "Save include the full body."));
  // Plain text keeps its own lines, so 50,001 lines in blocks of 200 round up to 251 blocks.
  EXPECT_EQ(large.pretty.blocks.size(), static_cast<std::size_t>((50'001 + 199) / 200));
}

}  // namespace
}  // namespace vexlo::core::viewer
