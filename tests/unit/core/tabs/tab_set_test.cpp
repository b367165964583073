// The pure tab rules by tables: what the stored session keeps, how it is restored, and the reconciliation after a
// reload.
#include <gtest/gtest.h>

#include "core/records/record_json.h"
#include "core/tabs/tab_set.h"
#include "unit/core/tree/tree_test_records.h"

namespace vexlo::core::tabs {
namespace {

using namespace vexlo::core::records;

using testing::makeRequest;

// The table shows the stored session never keeps a truncated or spilled body, or one over 256000
// bytes, and always drops the truncation flag and spill path. The byte count is zeroed only for a
// blanked body that was not truncated, so a truncated body keeps its count even when it was
// spilled.
TEST(TabSession, LargeTruncatedAndSpilledBodiesAreBlanked) {
  struct Case {
    const char* name;
    std::int64_t bytes;
    bool truncated;
    bool spilled;
    bool blanked;
    std::int64_t keptBytes;
  };
  const Case cases[] = {
      {"small", 1000, false, false, false, 1000},        {"at the limit", 256000, false, false, false, 256000},
      {"over the limit", 256001, false, false, true, 0}, {"truncated", 1000, true, false, true, 1000},
      {"spilled", 3000000, false, true, true, 0},        {"spilled and truncated", 3000000, true, true, true, 3000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResponseRecord response;
    response.status = 200;
    response.body = "body";
    response.bodyBytes = c.bytes;
    response.bodyTruncated = c.truncated;
    // Only the presence of a spill path matters here, and the path itself is never read.
    if (c.spilled) response.bodySpillPath = "/tmp/resp-1.bin";
    // The status and every other field pass through unchanged, as the status check below shows.
    const ResponseRecord kept = responseForSession(response);
    EXPECT_EQ(kept.body.empty(), c.blanked);
    EXPECT_FALSE(kept.bodyTruncated);
    EXPECT_FALSE(kept.bodySpillPath);
    EXPECT_EQ(kept.bodyBytes, c.keptBytes);
    EXPECT_EQ(kept.status, 200);
  }
}

// A stored session as text: tabs given as (id, requestId, draft id or "" for none, scratch).
struct StoredTab {
  std::string id;
  std::string requestId;
  std::string draftId;
  bool scratch = false;
  // Leaving dirty at false lets a case omit it.
  bool dirty = false;
};
// The session goes through the same toJson and dumpJson used for storage, so restore reads the
// real stored format. Each draft is a request whose id is draftId, which may differ from the tab's
// requestId, as in t5. "gone" is listed as expanded, though no such collection exists.
std::string sessionText(const std::vector<StoredTab>& stored, const std::string& active) {
  UiSession session;
  for (const StoredTab& t : stored) {
    // A tab that is not scratch stores scratch as nullopt rather than false.
    session.tabs.push_back(Tab{t.id, t.requestId, t.dirty, t.scratch ? std::optional<bool>(true) : std::nullopt});
    // With an empty draftId the tab has no draft at all.
    if (!t.draftId.empty()) session.drafts[t.id] = makeRequest(t.draftId, "c");
  }
  session.activeTabId = active;
  session.activeCollectionId = "c";
  session.expandedCollectionIds = {"c", "gone"};
  return dumpJson(toJson(session));
}

TEST(TabSession, RestoreSkipsTabsOfDeletedRequestsUnlessScratch) {
  const std::vector<Request> loaded{makeRequest("r1", "c"), makeRequest("r2", "c")};
  const std::string text = sessionText(
      {
          {"t1", "r1", "r1", false, true},  // kept, dirty
          {"t2", "deleted", "deleted"},     // its request is gone: skipped
          {"t3", "new", "new", true},       // scratch: kept
          {"t4", "r2", ""},                 // no draft: skipped
          {"t5", "x", "r2", true},          // stored as scratch but saved since: no longer scratch
      },
      "t2");
  // A tab is kept only when it has a draft, and either that draft's id is a loaded request or the
  // tab is scratch.
  const std::optional<RestoredSession> restored = restoreSession(text, loaded);
  ASSERT_TRUE(restored);
  std::vector<std::string> ids;
  for (const Tab& tab : restored->set.tabs) ids.push_back(tab.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"t1", "t3", "t5"}));
  EXPECT_TRUE(restored->set.tabs[0].dirty);
  EXPECT_EQ(restored->set.tabs[1].scratch, true);
  EXPECT_FALSE(restored->set.tabs[2].scratch);
  // The restored tab takes its request id from the draft, not from the stored tab.
  EXPECT_EQ(restored->set.tabs[2].requestId, "r2");  // the draft's id
  EXPECT_EQ(restored->set.activeTabId, "t5");        // the stored active one went: the last kept
  EXPECT_EQ(restored->activeCollectionId, "c");
  // Expanded ids come back as stored, with no check against existing collections.
  EXPECT_EQ(restored->expandedCollectionIds, (std::vector<std::string>{"c", "gone"}));
}

TEST(TabSession, DamagedOrForeignValuesGiveNoSession) {
  const std::vector<Request> loaded{makeRequest("r1", "c")};
  // The value must be a JSON object with version 1 and an array of tabs. A session in which no tab
  // survives counts as no session.
  const std::optional<std::string> cases[] = {
      std::nullopt,
      std::string("not json"),
      std::string(R"({"version":2,"tabs":[]})"),
      std::string(R"({"version":1,"tabs":{}})"),
      std::string(R"({"version":1})"),
      std::string(R"([1,2])"),
      sessionText({{"t1", "deleted", "deleted"}}, "t1"),  // nothing kept
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text.value_or("<none>"));
    // restoreSession returns an optional, and each case must give an empty one.
    EXPECT_FALSE(restoreSession(text, loaded));
  }
  // Missing drafts and responses count as empty: the tab has no draft and is skipped.
  EXPECT_FALSE(restoreSession(std::string(R"({"version":1,"tabs":[{"id":"t","requestId":"r1"}]})"), loaded));
}

// A clean tab whose request was reloaded takes the reloaded request. A dirty tab keeps its draft
// only when the draft's updatedAt is later, and an empty timestamp counts as earlier. A tab whose
// request is gone is removed only when it is clean and not scratch.
TEST(TabReconcile, CleanTabsFollowTheReloadDirtyOnesOnlyWhenItIsNewer) {
  TabSet set;
  auto add = [&set](const std::string& tab, const std::string& request, bool dirty, bool scratch,
                    const std::string& draftUpdatedAt) {
    set.tabs.push_back(Tab{tab, request, dirty, scratch ? std::optional<bool>(true) : std::nullopt});
    Request draft = makeRequest(request, "c");
    draft.name = "draft";
    draft.updatedAt = draftUpdatedAt;
    set.drafts[tab] = draft;
    // Each tab gets a response so that a removed tab's response can be handed back with it.
    set.responses[tab] = ResponseRecord{};
  };
  add("clean", "r1", false, false, "2024-01-01T00:00:00.000Z");
  add("dirty-old", "r2", true, false, "2024-01-01T00:00:00.000Z");
  add("dirty-new", "r3", true, false, "2030-01-01T00:00:00.000Z");
  add("dirty-undated", "r4", true, false, "");
  add("gone", "r5", false, false, "2024-01-01T00:00:00.000Z");
  add("dirty-gone", "r6", true, false, "2024-01-01T00:00:00.000Z");
  add("scratch", "r7", false, true, "2024-01-01T00:00:00.000Z");
  // The active tab is one that will be removed, to show where activity moves.
  set.activeTabId = "gone";

  std::vector<Request> loaded;
  for (const char* id : {"r1", "r2", "r3", "r4"}) {
    Request stored = makeRequest(id, "c");
    stored.name = "stored";
    // The stored timestamp falls after the old drafts' and before dirty-new's, so only that one
    // draft is newer.
    stored.updatedAt = "2025-06-01T00:00:00.000Z";
    loaded.push_back(stored);
  }
  // Each removed tab comes back with its response, which is taken out of the set.
  const std::vector<RemovedTab> removed = reconcileTabs(set, loaded);
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].tab.id, "gone");
  EXPECT_TRUE(removed[0].response);
  EXPECT_FALSE(set.responses.contains("gone"));

  struct Expect {
    const char* tab;
    const char* name;
    bool dirty;
  };
  const Expect expected[] = {{"clean", "stored", false},    {"dirty-old", "stored", false},
                             {"dirty-new", "draft", true},  {"dirty-undated", "stored", false},
                             {"dirty-gone", "draft", true}, {"scratch", "draft", false}};
  // The remaining tabs keep their original order, with only "gone" left out.
  ASSERT_EQ(set.tabs.size(), std::size(expected));
  for (std::size_t i = 0; i < set.tabs.size(); ++i) {
    SCOPED_TRACE(expected[i].tab);
    EXPECT_EQ(set.tabs[i].id, expected[i].tab);
    EXPECT_EQ(set.drafts.at(set.tabs[i].id).name, expected[i].name);
    EXPECT_EQ(set.tabs[i].dirty, expected[i].dirty);
  }
  EXPECT_EQ(set.activeTabId, "clean");  // the active one went: the first tab
}

}  // namespace
}  // namespace vexlo::core::tabs
