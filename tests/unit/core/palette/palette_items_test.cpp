// The palette's item list and filter, and the request search's matching, cap and badges.
#include "core/palette/palette_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexlo::core::palette {
namespace {

// Every request is placed in collection c1, whose name the fixture gives as "Shop API".
records::Request request(const std::string& id, const std::string& name, const std::string& method,
                         const std::string& url) {
  records::Request r;
  r.id = id;
  r.collectionId = "c1";
  r.name = name;
  r.method = method;
  r.url = url;
  return r;
}

std::vector<QString> labels(const std::vector<PaletteItem>& items) {
  std::vector<QString> out;
  for (const PaletteItem& item : items) out.push_back(item.label);
  return out;
}

// Four requests, one storing its method as lowercase "get". One environment belongs to the loaded
// collection c1, the other to "gone", which is not among the collections.
struct Fixture {
  std::vector<records::Request> requests{request("r1", "List users", "GET", "https://api.test/users"),
                                         request("r2", "Create user", "POST", "https://api.test/users"),
                                         request("r3", "Quarterly report", "get", "https://api.test/reports"),
                                         request("r4", "Remove user", "DELETE", "https://api.test/users/1")};
  std::vector<records::Collection> collections = [] {
    records::Collection c;
    c.id = "c1";
    c.name = "Shop API";
    return std::vector<records::Collection>{c};
  }();
  std::vector<records::Environment> environments = [] {
    records::Environment staging;
    staging.id = "e1";
    staging.collectionId = "c1";
    staging.name = "Staging";
    records::Environment orphan;
    orphan.id = "e2";
    orphan.collectionId = "gone";
    orphan.name = "Local";
    return std::vector<records::Environment>{staging, orphan};
  }();
};

// The expected order is five actions, then the requests and environments in input order, then
// three closing items. A request's hint is its method, a space and its URL, and an action's hint
// is "Action".
TEST(PaletteItems, BuiltInOrderWithHintsAndShortcuts) {
  const Fixture f;
  const std::vector<PaletteItem> items = buildItems(f.requests, f.environments, f.collections);
  const std::vector<QString> expected{
      "Send request",      "Save request", "New request",       "Close tab",   "Find request",
      "List users",        "Create user",  "Quarterly report",  "Remove user", "Switch env: Staging",
      "Switch env: Local", "Open history", "Import collection", "Toggle theme"};
  EXPECT_EQ(labels(items), expected);
  EXPECT_EQ(items[0].shortcut, ShortcutKey::Send);
  EXPECT_EQ(items[4].shortcut, ShortcutKey::FindRequest);
  EXPECT_EQ(items[4].hint, "Action");
  EXPECT_EQ(items[5].hint, "GET https://api.test/users");
  EXPECT_EQ(items[5].action, ItemAction::OpenRequest);
  EXPECT_EQ(items[5].target, "r1");
  // An environment's hint is its collection's name, empty when that collection is not loaded.
  EXPECT_EQ(items[9].hint, "Shop API");
  EXPECT_EQ(items[10].hint, "");
  EXPECT_EQ(items[10].collectionId, "gone");
  EXPECT_EQ(items[11].hint, "Navigate");
  EXPECT_EQ(items[13].shortcut, ShortcutKey::None);
}

// The cases expect a case-insensitive substring match on the label or the hint. "get" reaches the
// stored "get" of r3 through its hint, and "shop" finds Staging only through its hint "Shop API".
TEST(PaletteItems, FilterMatchesLabelOrHintIgnoringCase) {
  const Fixture f;
  const std::vector<PaletteItem> items = buildItems(f.requests, f.environments, f.collections);
  struct Case {
    const char* text;
    std::vector<QString> labels;
  };
  const std::vector<Case> cases{
      // Every GET request through its hint (whatever case the method is stored in), no action.
      {"get", {"List users", "Quarterly report"}},
      {"GET", {"List users", "Quarterly report"}},
      {"ACTION", {"Send request", "Save request", "New request", "Close tab", "Find request"}},
      {"shop", {"Switch env: Staging"}},
      {"users/1", {"Remove user"}},
      {"request", {"Send request", "Save request", "New request", "Find request"}},
      {"nothing like this", {}},
  };
  // "request" misses "Close tab" and every request item, whose labels and hints do not contain it.
  for (const Case& c : cases) EXPECT_EQ(labels(filterItems(items, c.text)), c.labels) << c.text;
  // An empty text returns all fourteen items because the list is under the cap.
  EXPECT_EQ(filterItems(items, "").size(), items.size());
}

// 100 requests plus the built-in items exceed the cap of 40, which is applied after filtering.
TEST(PaletteItems, OnlyTheFirstFortyAreListed) {
  std::vector<records::Request> requests;
  for (int i = 0; i < 100; ++i) {
    requests.push_back(request("r" + std::to_string(i), "Request " + std::to_string(i), "GET", "https://api.test/"));
  }
  const std::vector<PaletteItem> items = buildItems(requests, {}, {});
  const std::vector<PaletteItem> shown = filterItems(items, "");
  ASSERT_EQ(shown.size(), 40u);
  EXPECT_EQ(shown.front().label, "Send request");
  // Index 5 is the first request, just after the five actions, so the forty shown are five actions
  // and Request 0 to Request 34.
  EXPECT_EQ(shown[5].label, "Request 0");
  EXPECT_EQ(shown.back().label, "Request 34");
  // The cap applies after filtering: a text that drops the actions lists 40 requests.
  const std::vector<PaletteItem> requestsOnly = filterItems(items, "Request ");
  // With the trailing space, no action label or request hint matches, so the forty are Request 0
  // to Request 39.
  ASSERT_EQ(requestsOnly.size(), 40u);
  EXPECT_EQ(requestsOnly.back().label, "Request 39");
}

TEST(PaletteItems, NoResultTexts) {
  // The typed text is wrapped in the curly quotes U+201C and U+201D.
  EXPECT_EQ(noResultsTitle("zzz"), QString::fromUtf8("No results for \u201Czzz\u201D"));
  EXPECT_EQ(noResultsHint(), "Try a request name, method or URL, or an action like Send, Save or New.");
}

// The highlight is clamped to the last index when it would pass the end, so {5, 1, 3} gives 2. It
// is clamped to 0 when it would go before the start, and it stays 0 for an empty list.
TEST(PaletteItems, HighlightStaysInsideTheList) {
  struct Case {
    int current, delta, count, expected;
  };
  const std::vector<Case> cases{{0, 1, 3, 1}, {2, 1, 3, 2}, {0, -1, 3, 0}, {1, -1, 3, 0}, {0, 1, 0, 0}, {5, 1, 3, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(movedHighlight(c.current, c.delta, c.count), c.expected) << c.current << " " << c.delta << " " << c.count;
  }
}

// Unlike filterItems, a blank or empty text returns nothing. Other text is trimmed and matched in
// any case against name, method or URL, and results keep the list order.
TEST(RequestSearch, MatchesNameMethodOrUrlOfTheTrimmedText) {
  const Fixture f;
  struct Case {
    const char* text;
    std::vector<std::string> ids;
  };
  const std::vector<Case> cases{
      {"  quarterly ", {"r3"}},      // name, surrounding spaces ignored
      {"post", {"r2"}},              // method
      {"USERS/1", {"r4"}},           // URL, case ignored
      {"user", {"r1", "r2", "r4"}},  // list order
      {"   ", {}},                   // blank: no results at all
      {"", {}},
      {"missing", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> ids;
    for (const SearchResult& result : searchRequests(f.requests, c.text)) ids.push_back(result.requestId);
    EXPECT_EQ(ids, c.ids) << c.text;
  }
}

// All 20 requests match "item", and only the first twelve in input order (r0 to r11) come back.
TEST(RequestSearch, AtMostTwelveWithNarrowBadges) {
  const std::vector<std::string> methods{"GET", "POST", "PUT", "PATCH", "DELETE", "HEAD", "OPTIONS"};
  std::vector<records::Request> requests;
  for (int i = 0; i < 20; ++i) {
    // i % 7 cycles through the methods, so the first seven results take each method once.
    requests.push_back(request("r" + std::to_string(i), "Item " + std::to_string(i), methods[i % methods.size()],
                               "https://api.test/items"));
  }
  const std::vector<SearchResult> results = searchRequests(requests, "item");
  ASSERT_EQ(results.size(), 12u);
  EXPECT_EQ(results.back().requestId, "r11");
  // DELETE and OPTIONS are shortened to three letters for the badge, while PATCH keeps its five.
  const std::vector<QString> expectedBadges{"GET", "POST", "PUT", "PATCH", "DEL", "HEAD", "OPT"};
  for (std::size_t i = 0; i < expectedBadges.size(); ++i) {
    EXPECT_EQ(results[i].badge, expectedBadges[i]);
    // The method field keeps the full name, so only the badge is shortened.
    EXPECT_EQ(results[i].method, QString::fromStdString(methods[i]));
  }
}

}  // namespace
}  // namespace vexlo::core::palette
