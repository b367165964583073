// The JSON beautifier: layout as JSON.stringify(v, null, 2), every literal and placeholder kept as written.
#include <gtest/gtest.h>

#include "core/json.h"
#include "core/syntax/json_beautify.h"
#include "core/syntax/json_check.h"

namespace vexlo::core::syntax {
namespace {

struct BeautifyCase {
  std::string input;
  std::string output;
};

TEST(JsonBeautify, LaysOutMembersOnePerLineWithTwoSpaces) {
  const std::vector<BeautifyCase> cases = {
      {R"({"a":1,"b":[true,false,null],"c":{"d":"x"}})",
       "{\n  \"a\": 1,\n  \"b\": [\n    true,\n    false,\n    null\n  ],\n  \"c\": {\n    \"d\": \"x\"\n  }\n}"},
      {"{ }", "{}"},
      {"[\n\n]", "[]"},
      {R"({"a":{},"b":[],"c":[{}]})", "{\n  \"a\": {},\n  \"b\": [],\n  \"c\": [\n    {}\n  ]\n}"},
      {"  \"top\"  \n", "\"top\""},
      {" 42 ", "42"},
      {"[[[1]]]", "[\n  [\n    [\n      1\n    ]\n  ]\n]"},
      {"\xEF\xBB\xBF[1]", "[\n  1\n]"},  // a leading byte-order mark is dropped
  };
  for (const BeautifyCase& c : cases) EXPECT_EQ(beautifyJson(c.input), c.output) << c.input;
}

// A parse and rewrite would turn 1.0 into 1, round big integers, decode escapes and merge repeated
// keys: a user's body must come back with only its white space changed.
TEST(JsonBeautify, KeepsLiteralsEscapesOrderAndRepeatedKeysAsWritten) {
  const std::string input = R"({"z":1.0,"big":123456789012345678901234567890,"e":1E+400,"esc":"\u00e9\/\n\"","caf)"
                            "\u00e9\":\"\U0001F600\",\"a\":1,\"a\":2}";
  const std::string expected =
      "{\n  \"z\": 1.0,\n  \"big\": 123456789012345678901234567890,\n  \"e\": 1E+400,\n"
      "  \"esc\": \"\\u00e9\\/\\n\\\"\",\n  \"caf\u00e9\": \"\U0001F600\",\n  \"a\": 1,\n  \"a\": 2\n}";
  EXPECT_EQ(beautifyJson(input), expected);
}

// Where values are ordinary, the layout is exactly the usual two-space dump's.
TEST(JsonBeautify, MatchesAParsedDumpForOrdinaryValues) {
  const std::string input =
      R"({"id":7,"tags":["a","b"],"owner":{"name":"N","roles":[],"meta":{}},"list":[{"x":-1},{"y":[0,[true]]}],"n":null})";
  EXPECT_EQ(beautifyJson(input), Json::parse(input).dump(2));
  const std::string beautified = *beautifyJson(input);
  EXPECT_EQ(beautifyJson(beautified), beautified);  // beautifying again changes nothing
}

TEST(JsonBeautify, PutsPlaceholdersBackWhereTheyStood) {
  EXPECT_EQ(beautifyJson(R"({"id": {{userId}}})"), "{\n  \"id\": {{userId}}\n}");
  EXPECT_EQ(beautifyJson(R"([{{ a }},"{{b}}","x {{c}} y",{"k{{d}}":{{e}}}])"),
            "[\n  {{ a }},\n  \"{{b}}\",\n  \"x {{c}} y\",\n  {\n    \"k{{d}}\": {{e}}\n  }\n]");
  // A text that already holds what a stand-in marker would look like is no trouble.
  EXPECT_EQ(beautifyJson(R"({"__TBF0_0__":"__TBF0_","v":{{v}}})"),
            "{\n  \"__TBF0_0__\": \"__TBF0_\",\n  \"v\": {{v}}\n}");
  // A quote or backslash inside a placeholder in a string stays inside that string.
  EXPECT_EQ(beautifyJson(R"(["x{{a"b}}", {{c}}])"), "[\n  \"x{{a\"b}}\",\n  {{c}}\n]");
  EXPECT_EQ(beautifyJson("{{body}}"), "{{body}}");
}

TEST(JsonBeautify, RefusesInvalidAndBlankTexts) {
  for (const std::string input : {"{\"a\":1,}", "[1 2]", "{\"a\": tru}", "[\"abc", "{{{key}}: 1}"}) {
    EXPECT_TRUE(checkJson(input).has_value()) << input;
    EXPECT_EQ(beautifyJson(input), std::nullopt) << input;
  }
  // Blank passes the check but holds no value to lay out.
  for (const std::string input : {"", "  ", "\xEF\xBB\xBF", "\u00a0"})
    EXPECT_EQ(beautifyJson(input), std::nullopt) << input;
}

TEST(JsonBeautify, HostileNestingIsRefusedOrLaidOutWithoutOverflow) {
  // Deep enough to overflow a recursive writer, and with an indentation total far past the limit.
  const std::size_t deep = 1'000'000;
  EXPECT_EQ(beautifyJson(std::string(deep, '[') + std::string(deep, ']')), std::nullopt);
  // Within the limit the layout holds at any depth.
  const std::size_t depth = 3'000;
  const auto out = beautifyJson(std::string(depth, '[') + std::string(depth, ']'));
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->size(), 2 * (depth - 1) * (depth - 1) + 4 * depth - 2);
  EXPECT_NE(out->find("\n" + std::string(2 * (depth - 1), ' ') + "[]\n" + std::string(2 * (depth - 2), ' ') + "]\n"),
            std::string::npos);
  EXPECT_TRUE(out->ends_with("\n  ]\n]"));
  EXPECT_EQ(checkJson(*out), std::nullopt);
}

}  // namespace
}  // namespace vexlo::core::syntax
