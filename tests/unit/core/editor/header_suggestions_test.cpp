// Header name and value suggestions: the five ranks, the ordering, the cap of twelve and the per-header values.
#include <gtest/gtest.h>

#include "core/editor/header_suggestions.h"

namespace vexlo::core::editor {
namespace {

using Names = std::vector<std::string>;

// Lower ranks are better and -1 means no match. "contentt" ranks 2 because "contenttype" (hyphens
// dropped) starts with it. "dedfor" ranks 4 because only "xforwardedfor" contains it, while "for"
// is already contained in the hyphenated name and ranks 3.
TEST(HeaderSuggestions, RanksBetweenEqualAndContainedWithoutHyphens) {
  struct Case {
    const char* candidate;
    const char* typed;
    int rank;
  };
  const Case cases[] = {
      {"Accept", "accept", 0},           {"Accept-Encoding", "ACCEPT", 1}, {"Content-Type", "contentt", 2},
      {"X-Forwarded-For", "for", 3},     {"X-Forwarded-For", "dedfor", 4}, {"Accept", "xyz", -1},
      {"If-None-Match", "nonematch", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.candidate) + " / " + c.typed);
    EXPECT_EQ(suggestionRank(c.candidate, c.typed), c.rank);
  }
}

// With nothing typed, twelve defaults come back in their own fixed order, starting with
// Authorization and Content-Type.
TEST(HeaderSuggestions, EmptyKeyGivesTheDefaultsInTheirOrder) {
  const Names names = headerNameSuggestions("");
  ASSERT_EQ(names.size(), 12u);
  EXPECT_EQ(names.front(), "Authorization");
  EXPECT_EQ(names[1], "Content-Type");
  EXPECT_EQ(names.back(), "X-Request-ID");
}

TEST(HeaderSuggestions, NamesSortByRankThenNameAndStopAtTwelve) {
  EXPECT_EQ(headerNameSuggestions("content-t"), (Names{"Content-Type"}));
  // Equal first, then the names it starts, by name; the CORS names only look alike.
  EXPECT_EQ(headerNameSuggestions("accept"),
            (Names{"Accept", "Accept-Charset", "Accept-Datetime", "Accept-Encoding", "Accept-Language"}));
  // "e" occurs in more than twelve known names, so the result stops at the cap.
  const Names e = headerNameSuggestions("e");
  EXPECT_EQ(e.size(), 12u);
  // Both spellings are kept because they differ in case. Sorting by name puts "X-API-Key" first,
  // since 'P' sorts before 'p'.
  EXPECT_EQ(headerNameSuggestions("x-api"), (Names{"X-API-Key", "X-Api-Key"}));
  EXPECT_TRUE(headerNameSuggestions("zzz").empty());
}

TEST(HeaderSuggestions, ValuesFollowTheHeaderName) {
  // The header name is trimmed and matched in any case before its value list is chosen. Both media
  // types contain "json", so they tie on rank and sort by value.
  EXPECT_EQ(headerValueSuggestions("  content-TYPE ", "json"), (Names{"application/graphql+json", "application/json"}));
  const Names accept = headerValueSuggestions("Accept", "");
  ASSERT_EQ(accept.size(), 12u);  // every media type ranks 10, sorted by value
  EXPECT_EQ(accept.front(), "*/*");
  EXPECT_EQ(headerValueSuggestions("Authorization", "b"), (Names{"Basic {{credentials}}", "Bearer {{token}}"}));
  EXPECT_EQ(headerValueSuggestions("Connection", ""), (Names{"close", "keep-alive"}));
  EXPECT_EQ(headerValueSuggestions("Cache-Control", "max"), (Names{"max-age=0"}));
  // A header without a value list gives nothing, even when the typed text is empty.
  EXPECT_TRUE(headerValueSuggestions("X-Custom", "").empty());
}

}  // namespace
}  // namespace vexlo::core::editor
