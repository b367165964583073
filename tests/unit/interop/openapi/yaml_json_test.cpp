// YAML documents as JSON trees: the scalar rules, keys, aliases, and input that must not be accepted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interop/openapi/yaml_json.h"

namespace vexlo::interop::openapi {
namespace {

using core::Json;

// Each scalar is placed as the value of "v" in a one-line mapping. The cases show a leading zero
// reads as decimal ("012" is 12), while 0x and 0o prefixes read as hex and octal. An integer too
// large to fit becomes a float (1e20). Quotes and the !!str tag keep text as text, and block
// scalars follow their chomping indicator.
TEST(YamlToJson, ScalarsFollowTheCoreSchema) {
  struct Case {
    const char* scalar;
    Json expected;
  };
  const std::vector<Case> cases = {
      {"1", 1},
      {"-7", -7},
      {"+3", 3},
      {"012", 12},
      {"0x1F", 31},
      {"0o17", 15},
      {"1.5", 1.5},
      {"-.5", -0.5},
      {"1e3", 1000.0},
      {"99999999999999999999", 1e20},
      {"true", true},
      {"True", true},
      {"FALSE", false},
      {"~", nullptr},
      {"null", nullptr},
      {"", nullptr},
      // YAML 1.1's yes/no, timestamps and underscores are text under the core schema.
      {"yes", "yes"},
      {"2021-01-30", "2021-01-30"},
      {"1_000", "1_000"},
      {".inf", ".inf"},
      {"0x", "0x"},
      {"1.2.3", "1.2.3"},
      {"'1'", "1"},
      {"\"true\"", "true"},
      {"!!str 12", "12"},
      {"|\n  two\n  lines\n", "two\nlines\n"},
      {">-\n  folded\n  text\n", "folded text"},
      {"hello world", "hello world"},
  };
  for (const Case& c : cases) {
    // The scalar follows "v: " so that block scalars such as "|" start on the key's line and their
    // indented lines belong to that value.
    const std::optional<Json> value = yamlToJson(std::string("v: ") + c.scalar);
    ASSERT_TRUE(value) << c.scalar;
    EXPECT_EQ((*value)["v"], c.expected) << c.scalar;
    // Checks the kind as well as the value, so a float such as 1000.0 cannot pass where an integer
    // is produced, nor 12 where 12.0 is.
    EXPECT_EQ((*value)["v"].type(), c.expected.type()) << c.scalar;
  }
}

// "swagger" and "openapi" at the top level stay text even when they look like numbers: read as a
// float, "3.10" would lose its trailing zero. A "version" nested under "info" is not at the top
// and is read as the float 1.0.
TEST(YamlToJson, VersionMembersAtTheTopStayText) {
  const std::optional<Json> value = yamlToJson("swagger: 2.0\nopenapi: 3.10\ninfo:\n  version: 1.0\n");
  ASSERT_TRUE(value);
  EXPECT_EQ((*value)["swagger"], "2.0");
  EXPECT_EQ((*value)["openapi"], "3.10");  // not 3.1
  EXPECT_EQ((*value)["info"]["version"], 1.0);
}

// A key keeps its source text even when it would read as a number or boolean ("404", "true"), and
// members keep their written order (404 before 200). A complex key such as the flow sequence [a,
// b] becomes its JSON text. The value "yes" stays text under the core schema.
TEST(YamlToJson, KeysKeepTheirTextAndOrder) {
  const std::optional<Json> value = yamlToJson(
      "responses:\n"
      "  404: missing\n"
      "  200: ok\n"
      "  true: yes\n"
      "? [a, b]\n"
      ": listed\n");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->dump(), R"({"responses":{"404":"missing","200":"ok","true":"yes"},"[\"a\",\"b\"]":"listed"})");
}

// An alias yields a copy of the anchored value, so "use" equals "base" member for member, nested
// list included.
TEST(YamlToJson, AliasesRepeatTheirAnchor) {
  const std::optional<Json> value = yamlToJson("base: &b {x: 1, y: [2]}\nuse: *b\n");
  ASSERT_TRUE(value);
  EXPECT_EQ((*value)["use"], (*value)["base"]);
  EXPECT_EQ((*value)["use"]["y"][0], 2);
}

// Builds a nested-alias bomb: a0 holds ten scalars and each of a1 to a8 holds ten aliases of the
// level before. Fully expanded, a8 alone would hold 10^9 scalars.
TEST(YamlToJson, RefusesTextThatIsNotYamlAndTreesThatExplode) {
  std::string laughs = "a0: &a0 [x, x, x, x, x, x, x, x, x, x]\n";
  // Levels 1 to 8 are added here, each on its own line after a0.
  for (int level = 1; level < 9; ++level) {
    const std::string name = "a" + std::to_string(level);
    const std::string previous = "*a" + std::to_string(level - 1);
    laughs += name + ": &" + name + " [";
    // The separator is skipped before the first alias so the list reads "[*aN, *aN, ...]".
    for (int i = 0; i < 10; ++i) laughs += (i ? ", " : "") + previous;
    laughs += "]\n";
  }
  // Rejected inputs: an unclosed flow sequence, a second mapping value on one line, HTML text, the
  // alias bomb, and 5000 nested brackets.
  for (const std::string& text : {std::string("a: [1, 2"), std::string("key: value: other"),
                                  std::string("<!DOCTYPE html>\n<html>\n<style>\n html { box-sizing: border-box; }\n"),
                                  laughs, std::string(5000, '[') + std::string(5000, ']')}) {
    // Only the first 40 characters go into the failure message, since the bomb and the bracket
    // text are long.
    EXPECT_FALSE(yamlToJson(text)) << text.substr(0, 40);
  }
}

}  // namespace
}  // namespace vexlo::interop::openapi
