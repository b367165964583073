// The sync queue as the repository writes it: one entry per row, validated payloads, secrets kept out, atomic writes.
#include <gtest/gtest.h>

#include <map>

#include "core/db/internal/cloud_row.h"
#include "core/db/internal/row_mapping.h"
#include "core/records/record_json.h"
#include "core/text/utf8.h"
#include "unit/core/db/data_test_support.h"

using namespace vexlo::core;
using namespace vexlo::core::records;
using vexlo::core::Json;
using namespace vexlo::core::db;
using vexlo::core::testdata::makeCollection;
using vexlo::core::testdata::makeFolder;
using vexlo::core::testdata::makeHistoryEntry;
using vexlo::core::testdata::makeRequest;
using vexlo::core::testdata::RepositoryFixture;

namespace {

// Signing in "u1" before each test enables pushing with user "u1" unless a test overrides it.
class SyncQueueTest : public RepositoryFixture {
 protected:
  void SetUp() override {
    RepositoryFixture::SetUp();
    signIn("u1");
  }
};

}  // namespace

TEST_F(SyncQueueTest, LocalOnlyRecordsAreNotQueuedUntilTheyHaveAWorkspace) {
  Collection c = makeCollection("c1");
  // Without a workspaceId nothing is queued and the listener is not called.
  ASSERT_TRUE(repo_->upsertCollection(c).ok());
  EXPECT_TRUE(queue().empty());
  EXPECT_EQ(queued_, 0);
  // Once the same row gains a workspace, one upsert is queued and the listener hears of it once.
  c.workspaceId = "w1";
  ASSERT_TRUE(repo_->upsertCollection(c).ok());
  const auto entries = queue();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].operation, "upsert");
  EXPECT_EQ(entries[0].tableName, "collections");
  EXPECT_EQ(queued_, 1);
}

TEST_F(SyncQueueTest, NothingIsQueuedWhileSignedOut) {
  // This replaces the push callback while user_ is still "u1", so the push flag alone blocks
  // queuing, for globals as well.
  repo_->setSyncPushEnabled([] { return false; });
  ASSERT_TRUE(repo_->upsertRequest(makeRequest("r1", "c1", "w1")).ok());
  ASSERT_TRUE(repo_->saveGlobals({}).ok());
  EXPECT_TRUE(queue().empty());
}

TEST_F(SyncQueueTest, SavingTwiceLeavesOneEntryWithTheLaterPayloadAndTime) {
  Request r = makeRequest("r1", "c1", "w1");
  ASSERT_TRUE(repo_->upsertRequest(r).ok());
  r.name = "Renamed";
  r.updatedAt = "2024-03-01T00:00:00.000Z";
  ASSERT_TRUE(repo_->upsertRequest(r).ok());
  // Setting deletedAt on an upsert turns the queued operation into "delete".
  r.deletedAt = "2024-03-02T00:00:00.000Z";
  r.updatedAt = "2024-03-02T00:00:00.000Z";
  ASSERT_TRUE(repo_->upsertRequest(r).ok());
  const auto entries = queue();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].operation, "delete");
  EXPECT_EQ(entries[0].updatedAt, "2024-03-02T00:00:00.000Z");
  // The surviving entry takes the latest time for both fields. The first save was at 2024-01-01,
  // yet createdAt reads 2024-03-02.
  EXPECT_EQ(entries[0].createdAt, entries[0].updatedAt);
  const Json payload = Json::parse(*entries[0].payload);
  EXPECT_EQ(payload["name"], "Renamed");  // a delete still carries the full row
  EXPECT_EQ(payload["deleted_at"], "2024-03-02T00:00:00.000Z");
  EXPECT_TRUE(repo_->hasQueuedSyncForRow("r1").value());
}

// One pending entry per row, whatever the entry ids: an entry of the same row under another id (a
// user's globals are queued as "user_globals:<user>", and an earlier version's entries may use any
// id) is replaced by the latest change, while entries of other rows stay as they are.
TEST_F(SyncQueueTest, QueuingAChangeReplacesEveryEntryOfThatRowOnly) {
  // Two entries for r1 are inserted directly under ids that are not the row id.
  for (const char* id : {"legacy-1", "legacy-2"})
    ASSERT_TRUE(database()
                    .exec("INSERT INTO sync_queue (id, table_name, row_id, operation, payload, updated_at, "
                          "created_at) VALUES (?, 'requests', 'r1', 'delete', '{}', 't', 't')",
                          {id})
                    .ok());
  // This entry belongs to another row and must survive the replacement below.
  ASSERT_TRUE(repo_->upsertRequest(makeRequest("r2", "c1", "w1")).ok());
  ASSERT_TRUE(repo_->saveGlobals({}).ok());  // entry "user_globals:u1" of row "u1"

  Request r1 = makeRequest("r1", "c1", "w1");
  r1.name = "Latest";
  r1.updatedAt = "2024-05-01T00:00:00.000Z";
  // This save replaces both old entries of r1. The entry that remains uses the row id "r1" as its
  // id.
  ASSERT_TRUE(repo_->upsertRequest(r1).ok());
  // A change of row "u1" queued under the row id itself replaces the globals entry of that row.
  ASSERT_TRUE(repo_->enqueueSync("user_history", "u1", "upsert", Json{{"id", "u1"}}, "2024-05-02T00:00:00.000Z").ok());

  // Entries are grouped by row so that entries per row can be counted.
  std::map<std::string, std::vector<SyncQueueEntry>> byRow;
  for (const auto& e : queue()) byRow[e.rowId].push_back(e);
  // Three rows remain: r1, r2 and u1.
  ASSERT_EQ(byRow.size(), 3u);
  ASSERT_EQ(byRow["r1"].size(), 1u);
  EXPECT_EQ(byRow["r1"][0].id, "r1");
  EXPECT_EQ(byRow["r1"][0].operation, "upsert");
  EXPECT_EQ(byRow["r1"][0].updatedAt, "2024-05-01T00:00:00.000Z");
  EXPECT_EQ(Json::parse(*byRow["r1"][0].payload)["name"], "Latest");
  ASSERT_EQ(byRow["u1"].size(), 1u);
  // The user_history change replaced the "user_globals:u1" entry of the same row.
  EXPECT_EQ(byRow["u1"][0].tableName, "user_history");
  ASSERT_EQ(byRow["r2"].size(), 1u);  // another row keeps its entry
  EXPECT_EQ(byRow["r2"][0].operation, "upsert");
}

TEST_F(SyncQueueTest, PayloadsHaveTheCloudColumnsInOrderAndNoOwnerOrUpdatedAt) {
  Folder f = makeFolder("f1", "c1", "w1");
  ASSERT_TRUE(repo_->upsertFolder(f).ok());
  Request r = makeRequest("r1", "c1", "w1");
  // A lowercase method is stored upper-cased in the payload.
  r.method = "patch";
  ASSERT_TRUE(repo_->upsertRequest(r).ok());
  for (const auto& [rowId, table] :
       std::vector<std::pair<std::string, std::string>>{{"f1", "folders"}, {"r1", "requests"}}) {
    const Json payload = queuedPayload(rowId);
    std::vector<std::string> keys;
    for (const auto& [k, v] : payload.items()) keys.push_back(k);
    // The key sequence must equal cloudColumns(table) exactly, so an extra, missing or misplaced
    // column fails.
    EXPECT_EQ(keys, cloudColumns(table)) << table;
  }
  const Json request = queuedPayload("r1");
  EXPECT_EQ(request["method"], "PATCH");
  EXPECT_TRUE(request["headers"].is_array());  // nested parts are objects, not text
  EXPECT_TRUE(request["folder_id"].is_null());
  // For a workspace row, localSyncPayload equals requestPayload built from the stored request.
  EXPECT_EQ(repo_->localSyncPayload("requests", "r1").value(), requestPayload(*repo_->getRequestById("r1").value()));
  ASSERT_TRUE(repo_->upsertRequest(makeRequest("local", "c1")).ok());
  // A row without a workspace has no sync payload.
  EXPECT_FALSE(repo_->localSyncPayload("requests", "local").value());
}

TEST_F(SyncQueueTest, InvalidPayloadIsQueuedWithItsValidationMessage) {
  // An empty collectionId still queues the entry, with the validation message stored in lastError.
  Request r = makeRequest("r1", "", "w1");
  ASSERT_TRUE(repo_->upsertRequest(r).ok());
  const auto entries = queue();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].lastError, "requests sync is missing collection_id");
  // An unknown table is queued with the payload "{}" and its own message.
  ASSERT_TRUE(repo_->enqueueSync("bogus", "x", "upsert", Json::array()).ok());
  bool found = false;
  for (const auto& e : queue())
    if (e.rowId == "x") {
      found = true;
      EXPECT_EQ(e.lastError, "Unknown sync table bogus");
      EXPECT_EQ(e.payload, "{}");
    }
  EXPECT_TRUE(found);
}

// Secret values live in the credential store only: never in a row, never in a queued payload.
TEST_F(SyncQueueTest, SecretValuesNeverReachARowOrAPayload) {
  // Per the existing comment, the first variable holds the secret "abc" and the second the
  // ordinary value "h".
  const std::vector<Variable> vars{Variable{"s", "token", "abc", true, true}, Variable{"p", "host", "h", false, true}};
  Collection c = makeCollection("c1", "w1");
  c.variables = vars;
  ASSERT_TRUE(repo_->upsertCollection(c).ok());
  Environment e;
  e.id = "e1";
  e.collectionId = "c1";
  e.variables = vars;
  e.createdAt = e.updatedAt = "2024-01-01T00:00:00.000Z";
  ASSERT_TRUE(repo_->environments().save(e).ok());
  ASSERT_TRUE(repo_->saveGlobals(vars).ok());

  // All four stores are scanned: three variables columns and the queued payloads.
  for (const char* sql : {"SELECT variables AS v FROM collections", "SELECT variables AS v FROM environments",
                          "SELECT variables AS v FROM globals", "SELECT payload AS v FROM sync_queue"}) {
    auto rows = database().select(sql);
    ASSERT_FALSE(rows->empty()) << sql;
    for (const Row& row : *rows)
      EXPECT_EQ(row.text("v")->find("abc"), std::string::npos) << sql << ": " << *row.text("v");
  }
  // The secret's value becomes "" in the payload, while the ordinary variable keeps "h".
  EXPECT_EQ(queuedPayload("c1")["variables"][0]["value"], "");
  EXPECT_EQ(queuedPayload("c1")["variables"][1]["value"], "h");
  // The remote payload of a user environment blanks the secret in the same way.
  EXPECT_EQ(repo_->userEnvironmentRemotePayload("e1").value()->at("variables")[0]["value"], "");
}

TEST_F(SyncQueueTest, GlobalsAreQueuedPerUserWithTheirMoment) {
  ASSERT_TRUE(repo_->saveGlobals({Variable{"g", "k", "v", false, true}}).ok());
  const auto entries = queue();
  ASSERT_EQ(entries.size(), 1u);
  // The entry id joins a prefix and the user, while the row id is the user alone.
  EXPECT_EQ(entries[0].id, "user_globals:u1");
  EXPECT_EQ(entries[0].rowId, "u1");
  const Json payload = Json::parse(*entries[0].payload);
  EXPECT_EQ(payload["user_id"], "u1");
  // One moment is shared by the meta key "user_globals_updated:u1", the payload's updated_at and
  // the entry's updatedAt.
  EXPECT_EQ(repo_->getMeta("user_globals_updated:u1").value(), payload["updated_at"].get<std::string>());
  EXPECT_EQ(entries[0].updatedAt, payload["updated_at"].get<std::string>());

  // The callbacks read user_ on each call, so from here on the repository sees no user although
  // pushing is on.
  user_.reset();
  repo_->setSyncPushEnabled([] { return true; });  // pushing on but no user: per-user data stays local
  ASSERT_TRUE(repo_->clearSyncQueue().ok());
  ASSERT_TRUE(repo_->saveGlobals({}).ok());
  EXPECT_TRUE(queue().empty());
}

TEST_F(SyncQueueTest, HistoryResponseIsCappedForTheCloudButNotLocally) {
  HistoryEntry h = makeHistoryEntry("h1", "https://x", std::string(100000, 'x'));
  // The spill path is a local file, and it must not appear in the cloud payload.
  h.response.bodySpillPath = "/tmp/zantro-vexlo/response-spill/resp-1.bin";
  ASSERT_TRUE(repo_->insertHistory(h).ok());
  const Json payload = queuedPayload("h1");
  // A body of 100000 characters is cut to 64000 and marked truncated, and bodyBytes reports the
  // kept 64000 rather than the original size.
  EXPECT_EQ(payload["response_json"]["body"].get<std::string>().size(), 64000u);
  EXPECT_EQ(payload["response_json"]["bodyTruncated"], true);
  EXPECT_EQ(payload["response_json"]["bodyBytes"], 64000);
  EXPECT_FALSE(payload["response_json"].contains("bodySpillPath"));
  EXPECT_EQ(payload["request_json"]["id"], "r1");
  // The local row keeps the full body and the spill path, since it equals the original response.
  EXPECT_EQ(repo_->getHistoryById("h1").value()->response, h.response);
}

TEST(HistoryCap, CountsUtf16UnitsAndCapsAlreadyTruncatedBodies) {
  struct Case {
    std::string body;
    bool truncated;
    std::size_t keptUnits;
    bool truncatedAfter;
  };
  const std::string emoji = "\U0001F600";  // two UTF-16 units
  // A body of exactly 64000 units is kept whole. An already truncated short body keeps its flag.
  // 63999 'a' plus a two-unit emoji makes 64001 units, so the emoji is dropped rather than split.
  // 32000 emoji make exactly 64000 units and are kept.
  const std::vector<Case> cases{
      {std::string(64000, 'a'), false, 64000, false},
      {std::string(10, 'a'), true, 10, true},
      {std::string(63999, 'a') + emoji, false, 63999, true},  // the pair is not split
      {[&] {
         std::string s;
         for (int i = 0; i < 32000; ++i) s += emoji;
         return s;
       }(),
       false, 64000, false},
  };
  for (const Case& c : cases) {
    ResponseRecord r = emptyResponse();
    r.body = c.body;
    r.bodyTruncated = c.truncated;
    const Json capped = cappedHistoryResponse(r);
    // utf16Length counts UTF-16 units, not bytes, so each emoji counts as 2.
    EXPECT_EQ(text::utf16Length(capped["body"].get<std::string>()), c.keptUnits);
    EXPECT_EQ(capped["bodyTruncated"], c.truncatedAfter);
  }
}

TEST_F(SyncQueueTest, EnvironmentPayloadsAndRemoval) {
  ASSERT_TRUE(repo_->upsertCollection(makeCollection("team", "w1")).ok());
  ASSERT_TRUE(repo_->upsertCollection(makeCollection("local")).ok());
  Environment mine;
  mine.id = "e1";
  mine.collectionId = "team";
  mine.isActive = true;
  mine.createdAt = mine.updatedAt = "2024-01-02T00:00:00.000Z";
  // The queued payload takes user_id from the signed-in user and workspace_id from the
  // environment's collection.
  ASSERT_TRUE(repo_->environments().save(mine).ok());
  const Json payload = queuedPayload("e1");
  EXPECT_EQ(payload["user_id"], "u1");
  EXPECT_EQ(payload["workspace_id"], "w1");
  EXPECT_EQ(payload["is_active"], true);
  EXPECT_TRUE(payload["deleted_at"].is_null());

  Environment foreign = mine;
  foreign.id = "e2";
  foreign.collectionId = "local";
  // This copy belongs to another cloud user and sits in a local-only collection.
  foreign.cloudUserId = "someone-else";
  ASSERT_TRUE(repo_->environments().save(foreign).ok());
  // An environment in a collection without a workspace has no remote payload.
  EXPECT_FALSE(repo_->userEnvironmentRemotePayload("e2").value());
  foreign.collectionId = "team";
  ASSERT_TRUE(repo_->environments().save(foreign).ok());
  // Once the environment is in the team collection, its payload keeps its own cloudUserId instead
  // of the signed-in "u1".
  EXPECT_EQ(repo_->userEnvironmentRemotePayload("e2").value()->at("user_id"), "someone-else");
  // An unknown id gives an empty result rather than an error.
  EXPECT_FALSE(repo_->userEnvironmentRemotePayload("missing").value());

  // Removing an environment deletes the row locally and queues a "delete" whose payload has
  // deleted_at set.
  ASSERT_TRUE(repo_->environments().remove("e1").ok());
  EXPECT_FALSE(repo_->environments().get("e1").value());
  bool deleteQueued = false;
  for (const auto& e : queue())
    if (e.rowId == "e1") {
      deleteQueued = e.operation == "delete" && !Json::parse(*e.payload)["deleted_at"].is_null();
    }
  EXPECT_TRUE(deleteQueued);
}

TEST_F(SyncQueueTest, PrepareRequestMovesALocalCollectionIntoTheTarget) {
  Collection c = makeCollection("c1");
  ASSERT_TRUE(repo_->upsertCollection(c).ok());
  Request r = makeRequest("r1", "c1");
  // The local collection c1 moves into the target workspace, and the request comes back with that
  // workspace and owner "u1".
  auto prepared = repo_->prepareRequestForCloudSave(r, std::string("w-current"), std::string("u1"));
  ASSERT_TRUE(prepared.ok());
  EXPECT_EQ(prepared->workspaceId, "w-current");
  EXPECT_EQ(prepared->ownerId, "u1");
  const Collection moved = *repo_->getCollectionById("c1").value();
  EXPECT_EQ(moved.workspaceId, "w-current");
  EXPECT_EQ(moved.updatedBy, "u1");
  // The collection's move is itself queued.
  EXPECT_TRUE(repo_->hasQueuedSyncForRow("c1").value());

  Request draft = makeRequest("r2", "");
  // A request with an empty collectionId comes back unchanged.
  EXPECT_EQ(repo_->prepareRequestForCloudSave(draft, std::string("w"), std::string("u1")).value(), draft);
  Request unknownCollection = makeRequest("r3", "nope");
  // With an unknown collection and no target workspace, workspaceId stays empty.
  EXPECT_FALSE(repo_->prepareRequestForCloudSave(unknownCollection, std::nullopt, std::string("u1"))->workspaceId);
}

TEST_F(SyncQueueTest, ReassignAndBackfillMoveEveryRowAndQueueIt) {
  ASSERT_TRUE(repo_->upsertWorkspace(Workspace{"w-local", "Personal", true, std::nullopt, "t"}).ok());
  ASSERT_TRUE(repo_->upsertCollection(makeCollection("c1", "w-local")).ok());
  Request tomb = makeRequest("r1", "c1", "w-local");
  tomb.deletedAt = "2024-01-05T00:00:00.000Z";
  ASSERT_TRUE(repo_->upsertRequest(tomb).ok());
  ASSERT_TRUE(repo_->upsertCollection(makeCollection("c2")).ok());
  ASSERT_TRUE(repo_->upsertFolder(makeFolder("f2", "c2")).ok());
  // The queue is cleared so that only the reassignment's entries are counted.
  ASSERT_TRUE(repo_->clearSyncQueue().ok());

  // Rows of w-local move to w-real with owner "u1", and the w-local workspace disappears from the
  // snapshot.
  ASSERT_TRUE(repo_->reassignWorkspaceRows("w-local", "w-real", std::string("u1")).ok());
  EXPECT_TRUE(repo_->loadSnapshot()->workspaces.empty());
  EXPECT_EQ(repo_->getRequestById("r1").value()->workspaceId, "w-real");
  EXPECT_EQ(repo_->getRequestById("r1").value()->ownerId, "u1");
  // c2 had no workspace, so the reassignment leaves it alone.
  EXPECT_EQ(repo_->getCollectionById("c2").value()->workspaceId, std::nullopt);
  // Two entries, for c1 and the tombstoned r1, and r1 is queued as a delete.
  EXPECT_EQ(queue().size(), 2u);
  for (const auto& e : queue()) {
    if (e.rowId == "r1") {
      EXPECT_EQ(e.operation, "delete");
    }
  }

  // Backfilling adopts the local c2 and f2 into w-real, which adds two entries for four in all.
  ASSERT_TRUE(repo_->backfillOwnership("w-real", std::string("u1")).ok());
  EXPECT_EQ(repo_->getFolderById("f2").value()->workspaceId, "w-real");
  EXPECT_EQ(repo_->getCollectionById("c2").value()->updatedBy, "u1");
  EXPECT_EQ(queue().size(), 4u);
  // queued_ counts every listener call since SetUp, so only a lower bound holds.
  EXPECT_GE(queued_, 2);
}

// A row write and its queue entry are one transaction: if queuing fails, the row is not written.
TEST_F(SyncQueueTest, RowIsNotWrittenWhenItsChangeCannotBeQueued) {
  // The trigger aborts every insert into sync_queue.
  ASSERT_TRUE(database()
                  .exec("CREATE TRIGGER refuse_queue BEFORE INSERT ON sync_queue "
                        "BEGIN SELECT RAISE(ABORT, 'queue unavailable'); END")
                  .ok());
  Request r = makeRequest("r1", "c1", "w1");
  auto saved = repo_->upsertRequest(r);
  ASSERT_FALSE(saved.ok());
  EXPECT_NE(saved.error().find("queue unavailable"), std::string::npos);
  // The request row is rolled back with its failed queue entry.
  EXPECT_FALSE(repo_->getRequestById("r1").value());
  EXPECT_EQ(queued_, 0);
  // A local-only row never touches sync_queue, so the trigger does not stop it.
  ASSERT_TRUE(repo_->upsertRequest(makeRequest("r2", "c1")).ok());  // local-only rows need no queue
  EXPECT_TRUE(repo_->getRequestById("r2").value());
}

// The listener schedules a push: it must hear of every committed change, and only once another
// window's connection can see the entry, whichever transaction the change was made in.
TEST_F(SyncQueueTest, ListenerRunsAfterTheOutermostCommitAndNeverAfterARollback) {
  // A second repository on the same file plays the other window. The listener checks through it
  // whether the entry is visible.
  auto otherWindow = Repository::forFile(dbPath());
  std::vector<bool> visibleWhenHeard;
  repo_->setSyncQueueListener([&] {
    ++queued_;
    visibleWhenHeard.push_back(otherWindow->hasQueuedSyncForRow("r1").value());
  });

  // Both upserts happen inside the caller's transaction, so the listener has to wait for its
  // commit.
  auto committed = database().withTransaction([&]() -> vexlo::core::Result<void> {
    if (auto r = repo_->upsertRequest(makeRequest("r1", "c1", "w1")); !r) return r;
    if (auto r = repo_->upsertCollection(makeCollection("c1", "w1")); !r) return r;
    EXPECT_EQ(queued_, 0) << "heard before the caller's transaction committed";
    return {};
  });
  ASSERT_TRUE(committed.ok()) << committed.error();
  // Two calls arrive after the commit, and in each the other connection already sees r1's entry.
  EXPECT_EQ(queued_, 2);
  EXPECT_EQ(visibleWhenHeard, (std::vector<bool>{true, true}));

  queued_ = 0;
  // After a rollback neither the listener runs nor an entry remains.
  auto rolledBack = database().withTransaction([&]() -> vexlo::core::Result<void> {
    if (auto r = repo_->upsertRequest(makeRequest("r2", "c1", "w1")); !r) return r;
    return vexlo::core::fail("caller gave up");
  });
  ASSERT_FALSE(rolledBack.ok());
  EXPECT_EQ(queued_, 0);
  EXPECT_FALSE(repo_->hasQueuedSyncForRow("r2").value());

  // A savepoint rolled back inside a committed transaction takes its announcement with it.
  auto mixed = database().withTransaction([&]() -> vexlo::core::Result<void> {
    // The failing inner savepoint undoes r3 and its pending announcement, and the folder saved
    // after it is the single call heard.
    EXPECT_FALSE(database()
                     .withTransaction([&]() -> vexlo::core::Result<void> {
                       if (auto r = repo_->upsertRequest(makeRequest("r3", "c1", "w1")); !r) return r;
                       return vexlo::core::fail("inner step failed");
                     })
                     .ok());
    return repo_->upsertFolder(makeFolder("f1", "c1", "w1"));
  });
  ASSERT_TRUE(mixed.ok()) << mixed.error();
  EXPECT_EQ(queued_, 1);
  EXPECT_FALSE(repo_->hasQueuedSyncForRow("r3").value());
  EXPECT_TRUE(repo_->hasQueuedSyncForRow("f1").value());

  // Outside any transaction the listener still runs at once.
  ASSERT_TRUE(repo_->saveGlobals({}).ok());
  // Outside a transaction the listener runs at once, raising the count from 1 to 2.
  EXPECT_EQ(queued_, 2);
}

TEST(CloudRow, NormalisationOfEachColumnKind) {
  const Json in = Json::parse(R"({
    "id":"r1","workspace_id":"w1","collection_id":"c1","folder_id":"  ","name":null,"method":"delete",
    "url":5,"headers":"[{\"key\":\"a\"}]","query_params":"oops","body":"{bad","auth":"{\"type\":\"bearer\"}",
    "settings":{"timeoutMs":5},"scripts":{"preRequest":1,"postResponse":"x"},"sort_order":"abc",
    "created_by":"","updated_by":"u","created_at":"","deleted_at":null,"extra":"dropped"})");
  // A blank folder_id becomes null and a null name "". The method is upper-cased and the number 5
  // becomes "5". JSON texts are parsed, and unparseable ones fall back: query_params to [], body
  // to none/json. sort_order "abc" becomes 0, an empty created_by null, an empty created_at gets a
  // value, and unknown keys are dropped.
  auto out = normalizeCloudRow("requests", in);
  ASSERT_TRUE(out.ok());
  const Json& r = *out;
  EXPECT_TRUE(r["folder_id"].is_null());
  EXPECT_EQ(r["name"], "");
  EXPECT_EQ(r["method"], "DELETE");
  EXPECT_EQ(r["url"], "5");
  EXPECT_EQ(r["headers"][0]["key"], "a");
  EXPECT_EQ(r["query_params"], Json::array());
  EXPECT_EQ(r["body"], Json::parse(R"({"mode":"none","rawLanguage":"json"})"));
  EXPECT_EQ(r["auth"]["type"], "bearer");
  EXPECT_EQ(r["settings"]["timeoutMs"], 5);
  // A non-string script such as 1 becomes "".
  EXPECT_EQ(r["scripts"], Json::parse(R"({"preRequest":"","postResponse":"x"})"));
  EXPECT_EQ(r["sort_order"], 0);
  EXPECT_TRUE(r["created_by"].is_null());
  EXPECT_FALSE(r["created_at"].get<std::string>().empty());
  EXPECT_FALSE(r.contains("extra"));

  struct FavoriteCase {
    Json value;
    bool expected;
  };
  // For favorite, null and 0 give false, any other number including 2.5 gives true, and only the
  // strings "1" and "true" give true.
  for (const FavoriteCase& c : std::vector<FavoriteCase>{
           {Json(), false}, {1, true}, {0, false}, {2.5, true}, {"1", true}, {"true", true}, {"yes", false}}) {
    Json row{{"id", "c"}, {"workspace_id", "w"}, {"favorite", c.value}, {"auth", "nope"}};
    auto n = normalizeCloudRow("collections", row);
    ASSERT_TRUE(n.ok());
    EXPECT_EQ((*n)["favorite"], c.expected) << c.value.dump();
    // The unparseable auth text "nope" falls back to type "none".
    EXPECT_EQ((*n)["auth"]["type"], "none");
  }
}

TEST(CloudRow, ValidationMessagesInOrder) {
  struct Case {
    std::string table;
    Json row;
    std::string message;
  };
  // Checks run in this order: an unknown table such as workspaces first, then an id that is blank
  // after trimming, then a workspace_id that is not a string, then collection_id for requests.
  const std::vector<Case> cases{
      {"workspaces", Json::object(), "Unknown sync table workspaces"},
      {"folders", Json{{"id", " "}}, "folders sync is missing id"},
      {"collections", Json{{"id", "c"}, {"workspace_id", 3}}, "collections sync is missing workspace_id"},
      {"requests", Json{{"id", "r"}, {"workspace_id", "w"}}, "requests sync is missing collection_id"},
  };
  for (const Case& c : cases) EXPECT_EQ(normalizeCloudRow(c.table, c.row).error(), c.message);
}
