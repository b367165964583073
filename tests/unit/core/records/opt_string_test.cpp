// The records' optional text: the value semantics of std::optional<std::string> in one pointer.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/records/opt_string.h"
#include "core/records/records.h"

using vexlo::core::records::OptString;

TEST(OptString, IsOnePointerWide) { EXPECT_EQ(sizeof(OptString), sizeof(void*)); }

TEST(OptString, CopiesAreIndependentAndMovesLeaveTheSourceAbsent) {
  OptString original = "folder-1";
  OptString copy = original;
  *copy += "-renamed";
  EXPECT_EQ(*original, "folder-1");
  EXPECT_EQ(*copy, "folder-1-renamed");

  copy = original;  // assigning over a present value reuses it
  EXPECT_EQ(copy, original);
  copy = std::nullopt;
  EXPECT_FALSE(copy.has_value());
  EXPECT_EQ(*original, "folder-1");

  OptString moved = std::move(original);
  EXPECT_EQ(moved, "folder-1");
  EXPECT_FALSE(original.has_value());  // NOLINT(bugprone-use-after-move): a moved-from value is absent

  OptString self = "same";
  const OptString& alias = self;
  self = alias;
  EXPECT_EQ(self, "same");
}

// Every comparison the records make, including against the standard type, where an absent value
// must equal an absent value (std::optional's templates would say otherwise if they were chosen).
TEST(OptString, ComparesLikeStdOptional) {
  const std::optional<std::string> noText;
  const std::optional<std::string> text = std::string("a");
  const struct {
    OptString value;
    std::optional<std::string> other;
    bool equal;
  } cases[] = {
      {OptString(), noText, true},     {OptString(), text, false},
      {OptString("a"), text, true},    {OptString("b"), text, false},
      {OptString(""), noText, false},  {OptString(""), std::optional<std::string>(""), true},
  };
  for (const auto& c : cases) {
    const std::string label = (c.value ? "\"" + *c.value + "\"" : "absent") + " vs " + (c.other ? *c.other : "absent");
    EXPECT_EQ(c.value == c.other, c.equal) << label;
    EXPECT_EQ(c.other == c.value, c.equal) << label;
    EXPECT_EQ(c.value != c.other, !c.equal) << label;
    EXPECT_EQ(c.value == OptString(c.other), c.equal) << label;
  }
  EXPECT_TRUE(OptString() == std::nullopt);
  EXPECT_FALSE(OptString("") == std::nullopt);
  EXPECT_TRUE(OptString("x") == "x");
  EXPECT_TRUE(OptString("x") == std::string("x"));
  EXPECT_FALSE(OptString() == "");
  EXPECT_TRUE(OptString("x") != "y");
}

TEST(OptString, ReadsAndConvertsLikeStdOptional) {
  OptString absent;
  EXPECT_THROW((void)absent.value(), std::bad_optional_access);
  EXPECT_EQ(absent.value_or("fallback"), "fallback");
  EXPECT_EQ(std::optional<std::string>(absent), std::nullopt);

  absent.emplace(3, 'z');
  EXPECT_EQ(absent.value(), "zzz");
  EXPECT_EQ(absent->size(), 3u);
  const std::optional<std::string> standard = absent;
  EXPECT_EQ(standard, std::optional<std::string>("zzz"));

  OptString fromStandard = std::optional<std::string>("q");
  EXPECT_EQ(fromStandard, "q");
  fromStandard = std::optional<std::string>();
  EXPECT_FALSE(fromStandard);
}

// The records compare field by field; an absent field differs from an empty one.
TEST(OptString, RecordsWithAbsentAndEmptyFieldsDiffer) {
  vexlo::core::records::Request a;
  vexlo::core::records::Request b;
  EXPECT_EQ(a, b);
  b.folderId = "";
  EXPECT_NE(a, b);
  a.folderId = std::string();
  EXPECT_EQ(a, b);
  b.auth.bearerToken = "t";
  EXPECT_NE(a, b);
  const vexlo::core::records::Request copy = b;
  EXPECT_EQ(copy, b);
}
