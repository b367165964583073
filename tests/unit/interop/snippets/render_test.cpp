// Shared rendering rules: quoting per language, re-indentation that leaves literals alone, JSON
// detection and the URL split.
#include "interop/snippets/internal/render.h"
#include "snippet_cases.h"

namespace vexlo::test {
namespace {

using namespace interop::snippets;

TEST(SnippetQuoting, EachLanguageReadsBackTheText) {
  // A quote, a backslash, "$", "#{", a control character, a form feed, a line break and a
  // non-ASCII letter: the characters that end or change a literal in one language or another.
  const std::string text = "a\"b\\c $d #{e}\x01\f\nz é";
  struct Case {
    const char* language;
    std::string (*quote)(std::string_view);
    const char* expected;
  };
  const Case cases[] = {
      {"JSON", jsonQuote, R"("a\"b\\c $d #{e}\u0001\f\nz é")"},
      {"PHP", phpQuote, R"("a\"b\\c \$d #{e}\x01\f\nz é")"},
      {"Ruby", rubyQuote, R"("a\"b\\c $d \#{e}\u0001\f\nz é")"},
      {"Kotlin", kotlinQuote, R"("a\"b\\c \$d #{e}\u0001\u000C\nz é")"},
      {"Rust", rustQuote, R"("a\"b\\c $d #{e}\u{01}\u{c}\nz é")"},
      {"Swift", swiftQuote, R"("a\"b\\c $d #{e}\u{01}\u{c}\nz é")"},
      {"C", cQuote, R"("a\"b\\c $d #{e}\001\f\nz é")"},
      {"OCaml", ocamlQuote, R"("a\"b\\c $d #{e}\001\012\nz é")"},
      {"PowerShell", powershellQuote, "'a\"b\\c $d #{e}\x01\f\nz é'"},
      {"shell", shellQuote, "'a\"b\\c $d #{e}\x01\f\nz é'"},
      // A raw line break inside a JavaScript string is a SyntaxError.
      {"JavaScript single quotes", jsSingleQuote, "'a\"b\\\\c $d #{e}\x01\f\\nz é'"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.quote(text), c.expected) << c.language;

  // Shell single quotes cannot hold a quote, so the string is closed, an escaped quote is added
  // and the string is reopened.
  EXPECT_EQ(shellQuote("it's"), R"('it'\''s')");
  EXPECT_EQ(jsSingleQuote("it's\r\n"), R"('it\'s\r\n')");
  // With true, the surrounding spaces are dropped, the quote and "$" are escaped and the tab is
  // written as \t. With false, the spaces stay as given.
  EXPECT_EQ(dartQuote("  it's $5\t\\ ", true), R"('it\'s \$5\t\\')");
  EXPECT_EQ(dartQuote("  k ", false), "'  k '");
  // Plain text keeps the familiar double quotes; text PowerShell would read differently does not.
  EXPECT_EQ(powershellQuote("application/json"), "\"application/json\"");
  // A "$" alone switches to single quotes, where PowerShell does not expand variables.
  EXPECT_EQ(powershellQuote("$env:HOME"), "'$env:HOME'");
  // Inside double quotes only the double-quote forms end a string; inside single quotes every
  // single-quote form is doubled.
  EXPECT_EQ(powershellQuote("it\u2019s 'x'"), "\"it\u2019s 'x'\"");
  // The "$" forces single quotes, so the ASCII quote and U+2019 are both doubled.
  EXPECT_EQ(powershellQuote("$it\u2019s 'x'"), "'$it\u2019\u2019s ''x'''");
  // Curly double quotes end a double-quoted PowerShell string, so this text is single-quoted even
  // without a "$".
  EXPECT_EQ(powershellQuote("say \u201chi\u201d"), "'say \u201chi\u201d'");
  // "#" is escaped only where it starts interpolation, before "@" or "$"; a "#" followed by a
  // plain letter stays as is.
  EXPECT_EQ(rubyQuote("#tag #@v #$g"), R"("#tag \#@v \#$g")");
}

TEST(SnippetLayout, ReindentationRecutsLayoutButNotLiterals) {
  // The second line's quoted literal continues on "    y'", whose spaces must survive. The line
  // built with true is left as given in every setting.
  Block block{Line{"a("}, Line{"  b: 'x\n    y'"}, Line{"    c"}, Line{"   odd"}, Line{"  body", true}};
  SnippetSettings four;
  four.indentCount = 4;
  // Each two generated spaces become one unit: 2 spaces give 4, 4 give 8, and the odd 3 give a
  // single unit.
  EXPECT_EQ(joinLines(reindented(block, four, "    ")), "a(\n    b: 'x\n    y'\n        c\n    odd\n  body");
  SnippetSettings tab;
  tab.indentCount = 1;
  tab.indentTab = true;
  EXPECT_EQ(joinLines(reindented(block, tab, "\t")), "a(\n\tb: 'x\n    y'\n\t\tc\n\todd\n  body");
  SnippetSettings zero;
  zero.indentCount = 0;
  // An indentCount of 0 returns the generated layout unchanged, whatever unit is passed.
  EXPECT_EQ(joinLines(reindented(block, zero, "    ")), "a(\n  b: 'x\n    y'\n    c\n   odd\n  body");

  // With indentCount 0 the unit falls back to a per-target default: four spaces for the Python and
  // Rust targets, two for Dart.
  EXPECT_EQ(indentUnit("python-requests", zero), "    ");
  EXPECT_EQ(indentUnit("rust-reqwest", zero), "    ");
  EXPECT_EQ(indentUnit("dart-dio", zero), "  ");
  tab.indentCount = 3;
  EXPECT_EQ(indentUnit("curl", tab), "\t\t\t");
}

// Any of three signals counts. The first is rawLanguage json, even for text that does not parse.
// The second is text that parses as an object or array, but not a bare scalar. The third is an
// enabled content-type header naming a +json type, in any letter case.
TEST(SnippetJson, DetectionByHeaderLanguageOrParsing) {
  struct Case {
    const char* request;
    bool json;
  };
  const Case cases[] = {
      {R"({"body":{"mode":"raw","rawLanguage":"json","raw":"not json"}})", true},
      {R"({"body":{"mode":"raw","rawLanguage":"text","raw":"{\"a\":1}"}})", true},
      {R"({"body":{"mode":"raw","rawLanguage":"text","raw":"[1]"}})", true},
      {R"({"body":{"mode":"raw","rawLanguage":"text","raw":"1"}})", false},
      {R"({"body":{"mode":"raw","rawLanguage":"xml","raw":"{a:1}"}})", false},
      {R"({"headers":[{"key":"content-type","value":"application/problem+JSON","enabled":true}],
          "body":{"mode":"raw","rawLanguage":"text","raw":"x"}})",
       true},
      {R"({"headers":[{"key":"Content-Type","value":"application/json","enabled":false}],
          "body":{"mode":"raw","rawLanguage":"text","raw":"x"}})",
       false},
  };
  for (const Case& c : cases) {
    const auto model = buildSnippetRequest(requestFrom(c.request), std::nullopt);
    EXPECT_EQ(countsAsJson(model), c.json) << c.request;
  }
}

// Spaces in the path are percent-encoded, the fragment is dropped, the host is lowercased, and the
// port is left empty when absent or when it is the https default 443. A missing scheme, or one
// other than http or https, becomes https. A URL with a space in its host is kept whole as the
// host, with path "/".
TEST(SnippetUrl, SplitForAConnection) {
  struct Case {
    const char* url;
    UrlSplit expected;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080/a b?x=1#frag", {"http", "127.0.0.1", "8080", "/a%20b?x=1"}},
      {"https://API.Example.com", {"https", "api.example.com", "", "/"}},
      {"https://x.test:443/p", {"https", "x.test", "", "/p"}},
      {"{{baseUrl}}/users?id={{id}}", {"https", "{{baseUrl}}", "", "/users?id={{id}}"}},
      {"https://api.{{env}}.test/{{version}}/x", {"https", "api.{{env}}.test", "", "/{{version}}/x"}},
      {"localhost:3000/health", {"https", "localhost", "3000", "/health"}},
      {"ftp://files.test/x", {"https", "files.test", "", "/x"}},
      {"http://exa mple.test/", {"https", "http://exa mple.test/", "", "/"}},
      // The neutral token never collides with text already in the URL.
      {"https://vxph0z.test/{{p}}", {"https", "vxph0z.test", "", "/{{p}}"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const UrlSplit split = splitForConnection(c.url);
    EXPECT_EQ(split.protocol, c.expected.protocol);
    EXPECT_EQ(split.host, c.expected.host);
    EXPECT_EQ(split.port, c.expected.port);
    EXPECT_EQ(split.path, c.expected.path);
  }
}

TEST(SnippetText, SecondsAndBaseNames) {
  // Milliseconds become seconds with trailing zeros dropped: 2000 gives "2" and 1050 gives "1.05".
  EXPECT_EQ(secondsText(400), "0.4");
  EXPECT_EQ(secondsText(1500), "1.5");
  EXPECT_EQ(secondsText(2000), "2");
  EXPECT_EQ(secondsText(1234), "1.234");
  EXPECT_EQ(secondsText(1050), "1.05");
  EXPECT_EQ(baseName("/tmp/a.txt"), "a.txt");
  // The name after the last slash or backslash is kept; text with neither comes back unchanged.
  EXPECT_EQ(baseName("C:\\docs\\b.pdf"), "b.pdf");
  EXPECT_EQ(baseName("plain"), "plain");
}

}  // namespace
}  // namespace vexlo::test
