// readJson: the same tree as the library's own parser, key order, repeated keys and failures included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json_reader.h"

namespace {

using vexlo::core::Json;
using vexlo::core::readJson;

TEST(ReadJson, GivesWhatTheLibraryParserGives) {
  const std::vector<std::string> texts = {
      R"({"z":1,"a":[true,false,null],"m":{"y":"é","b":-1.5e3,"u":18446744073709551615}})",
      R"({"a":1,"b":2,"a":3})",  // a repeated key keeps its first place and takes its last value
      R"({"k0":0,"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k10":10,"k11":11,"k12":12,"k13":13,"k14":14,"k15":15,"k16":16,"k3":"again"})",
      R"([[],{},[{}],{"":{"":[]}}])",
      "\xEF\xBB\xBF {\"bom\": 1}  ",
      "42",
      R"("text")",
  };
  for (const std::string& text : texts) {
    const Json expected = Json::parse(text);
    const Json actual = readJson(text);
    EXPECT_EQ(actual, expected) << text;
    // Equality of ordered objects is order-sensitive only through their text.
    EXPECT_EQ(actual.dump(), expected.dump()) << text;
  }
}

TEST(ReadJson, TextThatIsNotJsonIsDiscarded) {
  for (const char* text : {"", "{", "{\"a\":}", "[1,]", "{} {}", "nul", "\"\xFF\"", "{\"a\":1}x"}) {
    EXPECT_TRUE(readJson(text).is_discarded()) << text;
  }
}

TEST(ReadJson, DeepNestingNeedsNoStack) {
  const std::string text = std::string(200000, '[') + std::string(200000, ']');
  const Json value = readJson(text);
  ASSERT_TRUE(value.is_array());
  EXPECT_EQ(value.size(), 1u);
}

}  // namespace
