// Result: a failure carried unchanged across value types, and later steps skipped after one.
#include <gtest/gtest.h>

#include <concepts>
#include <string>
#include <utility>
#include <vector>

#include "core/result.h"

namespace {

using vexlo::core::fail;
using vexlo::core::Result;

// A temporary's value dies with it, so it cannot be dereferenced; a named Result can, and a
// temporary hands its value over by value instead.
template <class R>
concept Dereferenceable = requires {
  *std::declval<R>();
};
static_assert(!Dereferenceable<Result<int>>);
static_assert(!Dereferenceable<const Result<int>>);
static_assert(Dereferenceable<Result<int>&>);
static_assert(Dereferenceable<const Result<int>&>);
static_assert(std::same_as<decltype(std::declval<Result<std::vector<int>>>().value()), std::vector<int>>);

Result<int> parseCount(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
    return fail("not a count: '" + text + "'");
  return std::stoi(text);
}

// The same failure reaches callers of three other value types through each helper.
Result<std::string> checkedOnly(const std::string& text) {
  VEXLO_TRY(parseCount(text));
  return std::string("counted");
}

Result<std::vector<std::string>> repeated(const std::string& text) {
  VEXLO_TRY_ASSIGN(const int count, parseCount(text));
  return std::vector<std::string>(static_cast<std::size_t>(count), "x");
}

Result<void> storedInto(std::vector<std::string>& out, const std::string& text) {
  VEXLO_TRY_ASSIGN(out, repeated(text));  // assigns to an existing object, and passes on a failure two levels down
  return {};
}

TEST(Result, EarlyReturnsCarryTheErrorTextAcrossValueTypes) {
  for (const std::string text : {"x1", "", "-3"}) {
    SCOPED_TRACE(text);
    const std::string expected = "not a count: '" + text + "'";
    const Result<std::string> checked = checkedOnly(text);
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error(), expected);
    const Result<std::vector<std::string>> list = repeated(text);
    ASSERT_FALSE(list);
    EXPECT_EQ(list.error(), expected);
    std::vector<std::string> out{"kept"};
    const Result<void> stored = storedInto(out, text);
    ASSERT_FALSE(stored);
    EXPECT_EQ(stored.error(), expected);
    EXPECT_EQ(out, std::vector<std::string>{"kept"});  // a failure leaves the target alone
  }
  EXPECT_EQ(checkedOnly("2").value(), "counted");
  EXPECT_EQ(repeated("2").value(), (std::vector<std::string>{"x", "x"}));
  std::vector<std::string> out;
  ASSERT_TRUE(storedInto(out, "3"));
  EXPECT_EQ(out.size(), 3u);
}

TEST(Result, AndThenAndTransformRunOnlyOnSuccess) {
  int calls = 0;
  auto half = [&](int n) -> Result<double> {
    ++calls;
    if (n % 2 != 0) return fail("odd");
    return n / 2.0;
  };
  auto text = [&](double d) {
    ++calls;
    return std::to_string(static_cast<int>(d));
  };

  Result<std::string> skipped = parseCount("no").andThen(half).transform(text);
  ASSERT_FALSE(skipped);
  EXPECT_EQ(skipped.error(), "not a count: 'no'");
  EXPECT_EQ(calls, 0);

  Result<std::string> failedMidway = parseCount("3").andThen(half).transform(text);
  ASSERT_FALSE(failedMidway);
  EXPECT_EQ(failedMidway.error(), "odd");
  EXPECT_EQ(calls, 1);  // the step after the failing one did not run

  Result<std::string> done = parseCount("8").andThen(half).transform(text);
  ASSERT_TRUE(done) << done.error();
  EXPECT_EQ(done.value(), "4");
  EXPECT_EQ(calls, 3);
}

}  // namespace
