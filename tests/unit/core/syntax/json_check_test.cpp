// The JSON check: each kind of fault found at its line and column, placeholders read as values.
#include <gtest/gtest.h>

#include "core/syntax/json_check.h"

namespace vexlo::core::syntax {
namespace {

TEST(JsonCheck, ValidAndBlankTextsHaveNoProblem) {
  const std::vector<std::string> ok = {
      "",
      " \n\t ",
      "\u00a0\u2003",  // blank by the editor's trim, even though JSON would not skip these
      "{}",
      "[]",
      "0",
      "-0.5e+10",
      "\"\"",
      " true ",
      "null",
      R"({"a": [1, 2.5, -3e2, true, false, null, "x\"\\\/\b\f\n\r\t\u00e9"], "b": {"c": {}}})",
      "{\"caf\u00e9 \U0001F600\": \"\u00fc\"}\r\n",
      R"({"a": 1, "a": 2})",                    // duplicate keys are JSON
      "[123456789012345678901234567890, 1.0]",  // number size is not the check's business
      "\"\x7f\"",                               // DEL is no control character for JSON
  };
  for (const std::string& text : ok) EXPECT_EQ(checkJson(text), std::nullopt) << text;
}

struct BrokenCase {
  std::string input;
  int line;
  int column;
  std::string text;
};

TEST(JsonCheck, EachFaultIsNamedAtItsPlace) {
  const std::vector<BrokenCase> cases = {
      {R"({"a": "abc)", 1, 11, "string isn't closed"},
      {"[\"abc\\", 1, 7, "string isn't closed"},  // a backslash at the very end
      {"[\"\\u12", 1, 7, "string isn't closed"},
      {"{\"a\": 1", 1, 8, "JSON ends too early"},
      {"{\"a\": 1,\n", 2, 1, "JSON ends too early"},
      {"[", 1, 2, "JSON ends too early"},
      {"{\"a\"", 1, 5, "JSON ends too early"},
      {"[1.", 1, 4, "JSON ends too early"},
      {"-", 1, 2, "JSON ends too early"},
      {"{a: 1}", 1, 2, "expected a key in double quotes"},
      {"{'a': 1}", 1, 2, "expected a key in double quotes"},
      {"{\"a\": 1,}", 1, 9, "expected a key in double quotes"},
      {"{\"a\": 1 \"b\": 2}", 1, 9, "missing comma or }"},
      {"{\"a\": 1]", 1, 8, "missing comma or }"},
      {"[1 2]", 1, 4, "missing comma or ]"},
      {"[1}", 1, 3, "missing comma or ]"},
      {"[1x]", 1, 3, "missing comma or ]"},
      {"{\"a\" 1}", 1, 6, "missing : after key"},
      {"{\"a\"\n  = 1}", 2, 3, "missing : after key"},
      {"{} x", 1, 4, "extra text after the JSON"},
      {"[]]", 1, 3, "extra text after the JSON"},
      {"01", 1, 2, "unexpected character"},                 // a leading zero, then a digit
      {"{\"a\": tru}", 1, 7, "extra text after the JSON"},  // a bare word
      {"[undefined]", 1, 2, "extra text after the JSON"},
      {"[NaN]", 1, 2, "extra text after the JSON"},
      {"[nulll]", 1, 2, "extra text after the JSON"},
      {"{\"a\": \"x\ny\"}", 1, 9, "line break or tab inside a string"},
      {"[\"a\tb\"]", 1, 4, "line break or tab inside a string"},
      {"[\"\\x41\"]", 1, 3, "bad escape in a string"},
      {"[\"ok\", \"\\u12G4\"]", 1, 9, "bad escape in a string"},
      {"[\"\\'\"]", 1, 3, "bad escape in a string"},
      {"[1,]", 1, 4, "unexpected character"},
      {"{\"a\":}", 1, 6, "unexpected character"},
      {"['a']", 1, 2, "unexpected character"},
      {"[+1]", 1, 2, "unexpected character"},
      {"[.5]", 1, 2, "unexpected character"},
      {"[-x]", 1, 3, "unexpected character"},
      {"[1.e5]", 1, 4, "unexpected character"},
      {"[1e+]", 1, 5, "unexpected character"},
      {"\xEF\xBB\xBF{}", 1, 1, "unexpected character"},  // a byte-order mark is not JSON white space
      {"[\u00a0]", 1, 2, "unexpected character"},
      {"[\"a\xFF\"]", 1, 4, "not valid JSON"},
  };
  for (const BrokenCase& c : cases) {
    const auto problem = checkJson(c.input);
    ASSERT_TRUE(problem.has_value()) << c.input;
    EXPECT_EQ(*problem, (JsonProblem{c.line, c.column, c.text})) << c.input;
  }
}

// The column counts characters as the editor shows them, not bytes or UTF-16 units.
TEST(JsonCheck, ColumnsCountCharactersOfTheLine) {
  EXPECT_EQ(checkJson("{\n  \"\u00e9\U0001F600\u00e9\": 1,\n  \"\u00fc\" 2\n}"),
            (JsonProblem{3, 7, "missing : after key"}));
  // A broken byte before the fault counts as one character, as the editor shows one replacement.
  EXPECT_EQ(checkJson("\"\xE2\x82\"x"), (JsonProblem{1, 1 + 1, "not valid JSON"}));
  EXPECT_EQ(checkJson("\r\n[1 2]"), (JsonProblem{2, 4, "missing comma or ]"}));
}

TEST(JsonCheck, PlaceholdersCountAsValuesAndKeepTheirWidth) {
  EXPECT_EQ(checkJson(R"({"id": {{userId}}})"), std::nullopt);
  EXPECT_EQ(checkJson(R"([{{a}}, {{ b }}, "{{c}}", "x{{d"e}}y"])"), std::nullopt);  // a quote inside one is hidden
  EXPECT_EQ(checkJson("{{body}}"), std::nullopt);
  // Positions after a placeholder are those of the text, not of a shorter stand-in.
  EXPECT_EQ(checkJson(R"({"id": {{userIdentifier}} "x": 1})"), (JsonProblem{1, 27, "missing comma or }"}));
  // A placeholder where a key belongs is a value, not a key.
  EXPECT_EQ(checkJson(R"({{{key}}: 1})"), (JsonProblem{1, 2, "expected a key in double quotes"}));
  // Not placeholders: no name, or a brace inside.
  EXPECT_EQ(checkJson("[{{}}]"), (JsonProblem{1, 3, "expected a key in double quotes"}));
  EXPECT_EQ(checkJson("[{{a{b}}]"), (JsonProblem{1, 3, "expected a key in double quotes"}));
}

// Nesting far deeper than any call stack would allow is scanned, not recursed.
TEST(JsonCheck, HostileNestingNeitherOverflowsNorPasses) {
  const std::size_t depth = 2'000'000;
  EXPECT_EQ(checkJson(std::string(depth, '[') + std::string(depth, ']')), std::nullopt);
  EXPECT_EQ(checkJson(std::string(depth, '[')), (JsonProblem{1, static_cast<int>(depth) + 1, "JSON ends too early"}));
  std::string objects;
  for (std::size_t i = 0; i < depth / 8; ++i) objects += "{\"a\":";
  EXPECT_EQ(checkJson(objects + "1"), (JsonProblem{1, static_cast<int>(objects.size()) + 2, "JSON ends too early"}));
}

TEST(JsonCheck, ProblemTextGivesLineColumnAndKind) {
  EXPECT_EQ(jsonProblemText({12, 3, "missing comma or }"}), QStringLiteral("Line 12, column 3: missing comma or }"));
  EXPECT_EQ(jsonProblemText(*checkJson("[1,]")), QStringLiteral("Line 1, column 4: unexpected character"));
}

}  // namespace
}  // namespace vexlo::core::syntax
