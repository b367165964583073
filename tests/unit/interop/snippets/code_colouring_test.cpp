// The snippet view's colouring: target families and one table of lines with their spans.
#include <gtest/gtest.h>

#include "interop/snippets/code_colouring.h"
#include "interop/snippets/targets.h"

namespace vexlo::interop::snippets {
namespace {

using core::syntax::SyntaxKind;

// Spans as "<kind letter><start>+<length>", space-separated: K keyword, S string, N number, C comment.
std::string spansOf(CodeFamily family, const char16_t* line) {
  // colourCodeLine appends to the vector it is given, so starting empty means the result holds
  // only this line's spans, in the order the colourer produced them.
  std::vector<core::syntax::SyntaxSpan> spans;
  colourCodeLine(family, QStringView(line), spans);
  std::string out;
  for (const auto& span : spans) {
    // Any kind other than the four listed becomes '?', so an unexpected kind fails the comparison
    // visibly instead of being dropped; a Keyword span at 0 of length 5 prints as "K0+5".
    const char kind = span.kind == SyntaxKind::Keyword   ? 'K'
                      : span.kind == SyntaxKind::String  ? 'S'
                      : span.kind == SyntaxKind::Number  ? 'N'
                      : span.kind == SyntaxKind::Comment ? 'C'
                                                         : '?';
    // The space goes only between entries, so a line with no spans gives "" and one span gives no
    // trailing space.
    if (!out.empty()) out += ' ';
    out += kind + std::to_string(span.start) + "+" + std::to_string(span.length);
  }
  return out;
}

// The table includes an unknown id, "something-else", which must land in the JavaScript family as
// the fallback.
TEST(CodeColouring, EveryTargetHasTheFamilyOfItsLanguage) {
  const std::vector<std::pair<const char*, CodeFamily>> cases{
      {"javascript-fetch", CodeFamily::JavaScript},
      {"nodejs-axios", CodeFamily::JavaScript},
      {"python-requests", CodeFamily::Python},
      {"dart-dio", CodeFamily::Dart},
      {"java-okhttp", CodeFamily::Jvm},
      {"kotlin-okhttp", CodeFamily::Jvm},
      {"csharp-restsharp", CodeFamily::CSharp},
      {"php-guzzle", CodeFamily::Php},
      {"go-http", CodeFamily::Go},
      {"ruby-nethttp", CodeFamily::Ruby},
      {"rust-reqwest", CodeFamily::Rust},
      {"swift-urlsession", CodeFamily::Swift},
      {"curl", CodeFamily::Shell},
      {"postman-cli", CodeFamily::Shell},
      {"shell-wget", CodeFamily::Shell},
      {"c-libcurl", CodeFamily::Shell},
      {"http", CodeFamily::Http},
      {"r-rcurl", CodeFamily::R},
      {"powershell-restmethod", CodeFamily::PowerShell},
      {"objc-nsurlsession", CodeFamily::ObjectiveC},
      {"ocaml-cohttp", CodeFamily::OCaml},
      {"something-else", CodeFamily::JavaScript},
  };
  for (const auto& [id, family] : cases) EXPECT_EQ(codeFamily(id), family) << id;
  // Every listed target is covered by a prefix above (none falls through by accident).
  for (const TargetInfo& target : targets()) {
    // The check runs both ways: a JavaScript or NodeJS target must map to JavaScript, and a target
    // in any other language must not, so a new target that lands in the fallback fails here.
    const bool javascript = target.language == "JavaScript" || target.language == "NodeJS";
    EXPECT_EQ(codeFamily(target.id) == CodeFamily::JavaScript, javascript) << target.id;
  }
}

TEST(CodeColouring, MarksCommentsStringsNumbersAndKeywords) {
  struct Case {
    CodeFamily family;
    const char16_t* line;
    const char* spans;
  };
  // Offsets count UTF-16 units. In the first line the literal "a\"b" starts at 22 and spans 6
  // units, quotes included, so the escaped quote does not end it. The unterminated string in the
  // second line runs to the end. Digits inside v2, x_1 and $3 are not numbers, while 1.5.0 is one
  // number. A '#' is a comment only where it starts the line or follows whitespace in Shell,
  // Python and R, never in JavaScript or inside quotes.
  const std::vector<Case> cases{
      {CodeFamily::JavaScript, u"const x = await fetch(\"a\\\"b\", 42); // done", "K0+5 K10+5 S22+6 N30+2 C35+7"},
      {CodeFamily::JavaScript, u"let s = 'open to the end", "K0+3 S8+16"},
      {CodeFamily::JavaScript, u"`tpl ${a}` v2 x_1 $3 1.5.0", "S0+10 N21+5"},
      {CodeFamily::JavaScript, u"if (a) # not a comment here", "K0+2"},
      {CodeFamily::Python, u"import requests  # the library", "K0+6 C17+13"},
      {CodeFamily::Python, u"url = \"https://x//y\" // not a comment", "S6+14 K24+3"},
      {CodeFamily::Python, u"True or None", "K0+4 K5+2 K8+4"},
      {CodeFamily::Shell, u"curl --url 'https://a.test/#frag' \\", "K0+4 S11+22"},
      {CodeFamily::Shell, u"# comment at the start", "C0+22"},
      {CodeFamily::Shell, u"echo a#b  #tail", "K0+4 C10+5"},
      {CodeFamily::R, u"library(httr) # load", "K0+7 C14+6"},
      {CodeFamily::PowerShell, u"$headers#x = 1", "N13+1"},
      {CodeFamily::Http, u"POST /users HTTP/1.1", "K0+4 K12+4 N17+3"},
      {CodeFamily::Go, u"if err != nil { // fail", "K0+2 K3+3 K10+3 C16+7"},
      {CodeFamily::Rust, u"let mut x = Some(1);", "K0+3 K4+3 K12+4 N17+1"},
      {CodeFamily::OCaml, u"let () = ignore 0 in", "K0+3 N16+1 K18+2"},
  };
  // The failure message shows the line itself, converted from UTF-16.
  for (const Case& c : cases) EXPECT_EQ(spansOf(c.family, c.line), c.spans) << QString::fromUtf16(c.line).toStdString();
}

}  // namespace
}  // namespace vexlo::interop::snippets
