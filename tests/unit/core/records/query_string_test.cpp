// Query strings: splitting URLs, encoding components, and keeping rows and URL in step.
#include <gtest/gtest.h>

#include <set>

#include "core/records/query_string.h"

using namespace vexlo::core;
using namespace vexlo::core::records;

// Each case lists the expected base, query and fragment in that order. The first '#' starts the
// fragment and keeps its '#', even with a '?' after it. Only the first '?' before it splits off
// the query, so "b?c" stays whole and the '?' is dropped. A URL with neither gives empty query and
// fragment.
TEST(QueryString, SplitUrl) {
  struct Case {
    std::string url;
    UrlParts parts;
  };
  const std::vector<Case> cases{
      {"https://x/p?a=1#h?x", {"https://x/p", "a=1", "#h?x"}},
      {"/p#frag", {"/p", "", "#frag"}},
      {"{{base}}/a?b?c", {"{{base}}/a", "b?c", ""}},
      {"", {"", "", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitUrl(c.url), c.parts) << c.url;
}

// Each case is checked both ways. A space becomes '+'. The marks -_.!~*'() pass through. Non-ASCII
// text is written as its UTF-8 bytes in upper-case hex, so é is %C3%A9. Template braces are
// escaped too, so {{token}} only survives as %7B%7Btoken%7D%7D.
TEST(QueryString, EncodeAndDecodeComponents) {
  struct Case {
    std::string decoded;
    std::string encoded;
  };
  const std::vector<Case> cases{
      {"a b&c", "a+b%26c"},
      {"-_.!~*'()", "-_.!~*'()"},
      {"caf\u00e9/?=+", "caf%C3%A9%2F%3F%3D%2B"},
      {"{{token}}", "%7B%7Btoken%7D%7D"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encodeQueryComponent(c.decoded), c.encoded);
    EXPECT_EQ(decodeQueryComponent(c.encoded), c.decoded);
  }
}

// Decoding is all or nothing. A cut-off escape, a stray '%', non-hex digits, or bytes that are not
// valid UTF-8 (lone lead byte, overlong form, encoded surrogate) return the whole input, not a
// partly decoded string. The last line shows a full three-byte sequence decoding, with '+' read as
// a space.
TEST(QueryString, MalformedEscapesAreReturnedUnchanged) {
  for (const std::string text : {"%E0%A4%A", "a+%", "%zz+x", "%FF", "%C0%80", "%ED%A0%80", "%C3"})
    EXPECT_EQ(decodeQueryComponent(text), text) << text;
  EXPECT_EQ(decodeQueryComponent("%E0%A4%A4+x"), "\u0924 x");
}

// These differ from the query pair: a space encodes as %20, '+' is escaped as %2B and decodes as a
// literal plus, and a malformed escape yields nullopt instead of the input.
TEST(QueryString, UriComponentsKeepPlusAndWriteSpacesAsEscapes) {
  EXPECT_EQ(encodeUriComponent("a b+c/\u00e9"), "a%20b%2Bc%2F%C3%A9");
  EXPECT_EQ(decodeUriComponent("a+b%20c%2B"), "a+b c+");
  for (const std::string text : {"%E0%A4%A", "%zz", "%FF", "%C0%80"})
    EXPECT_EQ(decodeUriComponent(text), std::nullopt) << text;
}

// Rows with an empty key and disabled rows are skipped, while an enabled row with an empty value
// still writes "empty=". Applying rows replaces the old query but keeps the fragment. With no
// rows, the '?' goes entirely.
TEST(QueryString, BuildAndApplyRows) {
  const std::vector<KeyValueRow> rows{
      {"1", "q", "a b&c", true}, {"2", "", "ignored", true}, {"3", "off", "x", false}, {"4", "empty", "", true}};
  EXPECT_EQ(buildQueryString(rows), "q=a+b%26c&empty=");
  EXPECT_EQ(applyQueryRows("https://h/p?old=1#top", rows), "https://h/p?q=a+b%26c&empty=#top");
  EXPECT_EQ(applyQueryRows("/p?x=1#frag", {}), "/p#frag");
}

// id1 keeps its identity but takes the value from the text. Key b has no earlier row, so it gets a
// fresh id. The disabled previous row is appended after the parsed rows, unchanged.
TEST(QueryString, ParseRowsKeepsIdentityAndDisabledRows) {
  const std::vector<KeyValueRow> previous{{"id1", "a", "0", true}, {"id3", "c", "z", false}};
  const auto rows = parseQueryRows("a=1&b=2", previous);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (KeyValueRow{"id1", "a", "1", true}));
  EXPECT_EQ(rows[1].key, "b");
  EXPECT_EQ(rows[1].value, "2");
  EXPECT_TRUE(rows[1].enabled);
  EXPECT_NE(rows[1].id, "id1");
  EXPECT_EQ(rows[2], previous[1]);
}

// Only the first '=' splits key from value, and a pair without '=' has an empty value. Empty
// segments between or after '&' become empty rows, not dropped ones. An empty query gives no rows.
TEST(QueryString, ParseRowsShapes) {
  struct Case {
    std::string query;
    std::vector<std::pair<std::string, std::string>> pairs;
  };
  const std::vector<Case> cases{
      {"a", {{"a", ""}}},
      {"", {}},
      {"a=1&&b=", {{"a", "1"}, {"", ""}, {"b", ""}}},
      {"a=1&", {{"a", "1"}, {"", ""}}},
      {"q=a+b%26c", {{"q", "a b&c"}}},
      {"x=1=2", {{"x", "1=2"}}},
  };
  for (const Case& c : cases) {
    const auto rows = parseQueryRows(c.query, {});
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& r : rows) pairs.emplace_back(r.key, r.value);
    EXPECT_EQ(pairs, c.pairs) << c.query;
  }
}

// A key that a disabled row also has, typed into the URL: the URL's row and the disabled row both
// survive with distinct ids, and repeated edits never duplicate an id.
TEST(QueryString, DisabledRowWhoseKeyReappearsKeepsIdsUnique) {
  const std::vector<KeyValueRow> previous{{"d1", "a", "2", false}, {"e1", "a", "1", true}, {"e2", "b", "x", true}};
  // The URL has two enabled 'a' pairs. The first reuses e1; the second needs an id that is neither
  // e1 nor d1, though d1 shares its key.
  auto rows = rowsFromUrl("https://h/p?a=1&a=9&b=x", previous);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (KeyValueRow{"e1", "a", "1", true}));  // the enabled row keeps its identity
  EXPECT_TRUE(rows[1].enabled);
  EXPECT_EQ(rows[2], (KeyValueRow{"e2", "b", "x", true}));
  EXPECT_EQ(rows[3], previous[0]);  // the disabled row survives unchanged

  // The disabled row never appears in the URL, yet rowsFromUrl carries it forward. After three
  // round trips, neither the row count nor any id may have multiplied.
  for (int edit = 0; edit < 3; ++edit) rows = rowsFromUrl(applyQueryRows("https://h/p", rows), rows);
  std::set<std::string> ids;
  for (const auto& r : rows) ids.insert(r.id);
  EXPECT_EQ(ids.size(), rows.size());
  EXPECT_EQ(rows.size(), 4u);
}
