// Automatic request names: which names are replaced, path segments, skipped segments, identifiers.
#include <gtest/gtest.h>

#include "core/send/auto_name.h"

using namespace vexlo::core::send;

// The check ignores case and surrounding white space, and a blank name counts as a placeholder;
// any extra word or number, as in "New request 2", makes a real name that is kept.
TEST(AutoName, PlaceholderNames) {
  for (const char* name : {"", "   ", "New request", "new REQUEST", " Untitled Request ", "untitled request"}) {
    EXPECT_TRUE(hasPlaceholderName(name)) << name;
  }
  for (const char* name : {"Get users", "New request 2", "Untitled"}) EXPECT_FALSE(hasPlaceholderName(name)) << name;
}

// A name is the method in title case, then the last meaningful segment, then "by" and the segment
// before it. An empty method reads as Get. Version segments, a leading {{baseUrl}}, the query and
// the fragment are all dropped.
TEST(AutoName, NamesFromMethodAndUrl) {
  struct Case {
    const char* method;
    const char* url;
    std::optional<std::string> name;
  };
  // Numbers, UUID-shaped and long hex segments, and {id}, :id or {{ id }} forms all become "Id" or
  // the parameter's own name. Percent escapes are decoded only when they form valid text.
  const std::vector<Case> cases{
      {"GET", "/users", "Get Users"},
      {"GET", "{{baseUrl}}/v1/users/{id}", "Get Users by Id"},
      {"POST", "/api/orders/line_items", "Post Line Items by Orders"},
      {"GET", "{{baseUrl}}/api/v2/users/42", "Get Users by Id"},
      {"get", "https://example.com/api/v2.1/users/:userId", "Get Users by Userid"},
      {" delete ", "https://example.com/users/{{ id }}", "Delete Users by Id"},
      {"", "https://example.com/users/{{userId}}?x=1#frag", "Get Users by Userid"},
      {"PATCH", "https://example.com/items/550e8400-e29b-41d4-a716-446655440000", "Patch Items by Id"},
      {"PUT", "https://example.com/docs/507f1f77bcf86cd799439011", "Put Docs by Id"},
      {"GET", "https://example.com/files/report-2024_final.pdf", "Get Report 2024 Final by Files"},
      {"GET", "https://example.com/users/me", "Get Me by Users"},
      {"GET", "https://example.com/caf%C3%A9/menu", "Get Menu by Caf\u00e9"},
      {"GET", "https://example.com/a%ZZb", "Get A%zzb"},  // does not decode: kept as written
      {"GET", "https://example.com", std::nullopt},       // a host without a path
      {"GET", "https://example.com/api/v1/", std::nullopt},
      {"GET", "", std::nullopt},
      {"GET", "{{baseUrl}}", std::nullopt},
      {"OPTIONS", "/GraphQL", std::nullopt},
  };
  // A URL with no usable path, or one ending at a single /GraphQL segment, gives no name at all.
  // The method and URL are streamed so that a failing case names itself.
  for (const Case& c : cases) EXPECT_EQ(automaticRequestName(c.method, c.url), c.name) << c.method << " " << c.url;
}
