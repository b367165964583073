// The repository: row mapping, loading, history limit, tombstones, environments, ephemeral mode.
#include <gtest/gtest.h>

#include <QDateTime>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/db/internal/row_mapping.h"
#include "core/records/record_json.h"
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

// RepositoryTest adds no members of its own; it exists so the TEST_F cases below run under this
// suite name with RepositoryFixture's setup, including the repo_ repository they all use.
class RepositoryTest : public RepositoryFixture {};

}  // namespace

// Each record is written through its own upsert and then read back both through loadSnapshot and
// by id. Equality with the original shows that every field set here, including the non-ASCII raw
// body and the script text, survives the row mapping in both directions.
TEST_F(RepositoryTest, RecordsRoundTripThroughRows) {
  Collection c = makeCollection("c1");
  c.favorite = true;
  c.sortOrder = 3;
  c.auth = authOfType("bearer");
  c.auth.bearerToken = "{{token}}";
  // The last two values are the secret and enabled flags, in the same order the flag test further
  // down compares against its stored column.
  c.variables = {Variable{"v1", "base", "https://x", false, true}};
  Folder f = makeFolder("f1", "c1");
  f.parentFolderId = "f0";
  Request r = makeRequest("r1", "c1");
  r.folderId = "f1";
  r.body.mode = "raw";
  r.body.raw = "{\"a\": \"\u00e9\"}";
  r.scripts.preRequest = "pm.environment.set('a', 1)";
  Workspace w{"w1", "Personal", true, std::nullopt, "2024-01-01T00:00:00.000Z"};
  ASSERT_TRUE(repo_->upsertCollection(c).ok());
  ASSERT_TRUE(repo_->upsertFolder(f).ok());
  ASSERT_TRUE(repo_->upsertRequest(r).ok());
  ASSERT_TRUE(repo_->upsertWorkspace(w).ok());

  auto s = repo_->loadSnapshot();
  ASSERT_TRUE(s.ok());
  ASSERT_EQ(s->collections.size(), 1u);
  EXPECT_EQ(s->collections[0], c);
  EXPECT_EQ(s->folders.at(0), f);
  EXPECT_EQ(s->requests.at(0), r);
  EXPECT_EQ(s->workspaces.at(0), w);
  // A lookup of an unknown id still succeeds; its value is simply empty rather than an error,
  // which is why "nope" is checked with EXPECT_FALSE on value().
  EXPECT_EQ(*repo_->getRequestById("r1").value(), r);
  EXPECT_FALSE(repo_->getRequestById("nope").value());
}

// Damaged JSON columns and missing nullable columns read as their defaults instead of failing the load.
TEST_F(RepositoryTest, DamagedRowsLoadWithDefaults) {
  Database& db = database();
  // Both JSON columns hold text that does not parse at all.
  ASSERT_TRUE(db.exec("INSERT INTO collections (id, name, auth, variables, created_at, updated_at) "
                      "VALUES ('c1', 'C', 'not json', '{oops', 't', 't')")
                  .ok());
  // Each JSON column is damaged in a different way: not JSON ('x', '<auth/>', 'nope'), an array of
  // non-objects ('[1,2]'), or an array where an object is expected ('[]'). folder_id is not
  // listed, so it stays NULL.
  ASSERT_TRUE(db.exec("INSERT INTO requests (id, collection_id, name, method, headers, query_params, body, auth, "
                      "settings, scripts, created_at, updated_at) VALUES ('r1', 'c1', 'R', 'get', 'x', '[1,2]', "
                      "'[]', '<auth/>', 'nope', 'broken', 't', 't')")
                  .ok());
  ASSERT_TRUE(db.exec("INSERT INTO history (id, method, url, request_json, response_json, created_at) "
                      "VALUES ('h1', 'GET', 'u', 'garbage', 'garbage', 't')")
                  .ok());
  // This is an UPDATE, not an INSERT, so it relies on the schema already holding the globals row;
  // without that row the globals check below would pass without testing anything.
  ASSERT_TRUE(db.exec("UPDATE globals SET variables = 'garbage'").ok());
  auto s = repo_->loadSnapshot();
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_EQ(s->collections.at(0).auth.type, "none");
  EXPECT_TRUE(s->collections.at(0).variables.empty());
  const Request& r = s->requests.at(0);
  // The fallback for auth depends on the record. A request falls back to "inherit", while the
  // collection above falls back to "none".
  EXPECT_EQ(r.auth.type, "inherit");
  // The method text is not upper-cased or validated on load.
  EXPECT_EQ(r.method, "get");  // taken as stored
  EXPECT_TRUE(r.headers.empty());
  EXPECT_TRUE(r.queryParams.empty());
  EXPECT_EQ(r.body.mode, "none");
  EXPECT_EQ(r.settings, RequestSettings{});
  EXPECT_EQ(r.scripts, RequestScripts{});
  EXPECT_FALSE(r.folderId);
  // When response_json cannot be parsed, the history entry keeps a default response whose status
  // is 0.
  EXPECT_EQ(s->history.at(0).response.status, 0);
  EXPECT_TRUE(s->globals.empty());
}

TEST_F(RepositoryTest, SnapshotSkipsTombstonesAndFiltersByWorkspace) {
  Collection local = makeCollection("local");
  Collection team = makeCollection("team", "w1");
  Collection gone = makeCollection("gone");
  // Setting deletedAt makes this a tombstone. loadSnapshot leaves it out, which is why only two of
  // the three collections are counted below.
  gone.deletedAt = "2024-02-01T00:00:00.000Z";
  for (const auto& c : {local, team, gone}) ASSERT_TRUE(repo_->upsertCollection(c).ok());
  ASSERT_TRUE(repo_->upsertRequest(makeRequest("r-local", "local")).ok());
  ASSERT_TRUE(repo_->upsertRequest(makeRequest("r-team", "team", "w1")).ok());
  // r-stray belongs to neither filtered view. The local-only view drops it because its collection
  // is in w1, and the w1 view drops it because the request itself has no workspace.
  ASSERT_TRUE(repo_->upsertRequest(makeRequest("r-stray", "team")).ok());  // local-only row in a team collection
  ASSERT_TRUE(repo_->upsertFolder(makeFolder("f-team", "team", "w1")).ok());
  auto s = repo_->loadSnapshot();
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s->collections.size(), 2u);
  // Only the "local" collection has no workspace, so it is the one collection kept, together with
  // its one request.
  const auto localOnly = filterLocalOnlySnapshot(*s);
  ASSERT_EQ(localOnly.collections.size(), 1u);
  ASSERT_EQ(localOnly.requests.size(), 1u);
  EXPECT_EQ(localOnly.requests[0].id, "r-local");
  const auto teamContent = filterSnapshotForWorkspace(*s, "w1");
  ASSERT_EQ(teamContent.requests.size(), 1u);
  EXPECT_EQ(teamContent.requests[0].id, "r-team");
  EXPECT_EQ(teamContent.folders.size(), 1u);
  // The snapshot hides tombstones, but getCollectionById still returns them, deletedAt included.
  EXPECT_TRUE(repo_->getCollectionById("gone").value()->deletedAt);  // tombstones are still readable by id
  // The start-up load moves the same local-only content out of its snapshot.
  Snapshot moved = *s;
  // takeLocalOnlyContent returns exactly what filterLocalOnlySnapshot selects. Afterwards the
  // moved snapshot has no requests at all, not even r-team and r-stray, which the returned content
  // leaves out.
  const SnapshotContent taken = takeLocalOnlyContent(moved);
  EXPECT_EQ(taken.collections, localOnly.collections);
  EXPECT_EQ(taken.folders, localOnly.folders);
  EXPECT_EQ(taken.requests, localOnly.requests);
  EXPECT_TRUE(moved.requests.empty());

  Environment localEnv, teamEnv;
  localEnv.id = "e-local";
  localEnv.collectionId = "local";
  teamEnv.id = "e-team";
  teamEnv.collectionId = "team";
  s->environments = {localEnv, teamEnv};
  // With no signed-in user, the reload gets the local-only content and only the environments whose
  // collection is local. With user u1 it gets the w1 content and both environments.
  const auto signedOut = chooseReloadContent(*s, std::nullopt, std::string("w1"));
  EXPECT_EQ(signedOut.content.collections.size(), 1u);
  ASSERT_EQ(signedOut.environments.size(), 1u);
  EXPECT_EQ(signedOut.environments[0].id, "e-local");
  const auto signedIn = chooseReloadContent(*s, std::string("u1"), std::string("w1"));
  EXPECT_EQ(signedIn.content.requests.at(0).id, "r-team");
  EXPECT_EQ(signedIn.environments.size(), 2u);
}

TEST_F(RepositoryTest, HistoryKeepsTheNewest500) {
  // 501 inserts against a cap of 500, so exactly one entry must be dropped.
  for (int i = 0; i < 501; ++i) {
    HistoryEntry h = makeHistoryEntry("h" + std::to_string(i), "https://x/" + std::to_string(i));
    // Inserted out of time order: entry 0 is the oldest even though it is not the first written.
    const int minute = i == 0 ? 0 : 1 + (i * 7) % 500;
    // The base value is in epoch milliseconds and one minute is 60000 ms. The extra +i ms keeps
    // every timestamp distinct.
    h.createdAt = isoFromEpochMs(1700000000000 + std::int64_t{minute} * 60000 + i);
    ASSERT_TRUE(repo_->insertHistory(h).ok());
  }
  auto count = database().select("SELECT count(*) AS n FROM history");
  EXPECT_EQ(count->front().integer("n"), 500);
  // h0 has the earliest createdAt, so it is the row the cap removed.
  EXPECT_FALSE(repo_->getHistoryById("h0").value());
  auto history = repo_->loadHistory();
  ASSERT_EQ(history->size(), 500u);
  // loadHistory lists the newest entry first. The comparison is made on the ISO text produced by
  // isoFromEpochMs.
  EXPECT_GT(history->front().createdAt, history->back().createdAt);
}

// The listed history leaves each request and each response's headers and body in the file: 500
// entries of large bodies would otherwise be read, parsed and kept at every start.
TEST_F(RepositoryTest, ListedHistoryLeavesTheRequestAndResponseContentInTheFile) {
  // The third argument fills in a 300000-character body, large enough that loading it would
  // matter.
  HistoryEntry h = makeHistoryEntry("h1", "https://x/items", std::string(300000, 'x'));
  h.response.status = 201;
  h.response.statusText = "Created";
  h.response.headers = {{"Content-Type", "application/json"}, {"X-Trace", "t1"}};
  h.response.latencyMs = 42;
  h.response.contentType = "application/json";
  ASSERT_TRUE(repo_->insertHistory(h).ok());

  // The expected listed form is the full entry with the response content dropped by
  // dropListedResponseContent and the request reset to its default.
  HistoryEntry listed = h;
  dropListedResponseContent(listed);
  listed.request = {};
  const auto history = repo_->loadHistory();
  ASSERT_TRUE(history.ok()) << history.error();
  ASSERT_EQ(history->size(), 1u);
  EXPECT_EQ(history->front(), listed);
  // The body size is kept even though the body itself is not loaded.
  EXPECT_EQ(history->front().response.bodyBytes, 300000);
  const auto snapshot = repo_->loadSnapshot();
  ASSERT_TRUE(snapshot.ok()) << snapshot.error();
  EXPECT_EQ(snapshot->history, std::vector<HistoryEntry>{listed});
  // A lookup by id still reads the whole entry, so the full body and request come back from the
  // file.
  EXPECT_EQ(repo_->getHistoryById("h1").value(), h);
}

TEST_F(RepositoryTest, PurgeRemovesOnlyTombstonesOlderThan30Days) {
  // 24 × 3600 × 1000 = 86,400,000 ms in a day.
  const std::int64_t day = 24LL * 3600 * 1000;
  const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
  Collection old = makeCollection("old");
  // 31 days is past the 30-day limit, so this one is purged. "recent" at 29 days is kept.
  old.deletedAt = isoFromEpochMs(now - 31 * day);
  Collection recent = makeCollection("recent");
  recent.deletedAt = isoFromEpochMs(now - 29 * day);
  // The folder and request point at a collection "c" that is never written. Purging does not
  // depend on the parent row existing.
  Folder oldFolder = makeFolder("old-f", "c");
  oldFolder.deletedAt = isoFromEpochMs(now - 40 * day);
  Request oldRequest = makeRequest("old-r", "c", "w1");
  oldRequest.deletedAt = isoFromEpochMs(now - 40 * day);
  for (const auto& c : {old, recent, makeCollection("alive")}) ASSERT_TRUE(repo_->upsertCollection(c).ok());
  ASSERT_TRUE(repo_->upsertFolder(oldFolder).ok());
  ASSERT_TRUE(repo_->upsertRequest(oldRequest).ok());
  // The user signs in before the purge so that any sync work it queued would show up in queue().
  // The empty queue then shows that nothing was queued.
  signIn("u1");
  ASSERT_TRUE(repo_->purgeExpiredTombstones().ok());
  EXPECT_FALSE(repo_->getCollectionById("old").value());
  EXPECT_TRUE(repo_->getCollectionById("recent").value());
  EXPECT_TRUE(repo_->getCollectionById("alive").value());
  EXPECT_FALSE(repo_->getFolderById("old-f").value());
  EXPECT_FALSE(repo_->getRequestById("old-r").value());
  EXPECT_TRUE(queue().empty());  // purges are never queued
}

TEST_F(RepositoryTest, SetActiveLeavesOneActiveEnvironmentInTheWholeDatabase) {
  // Four environments across two collections, with b2 the only one active at the start.
  auto& envs = repo_->environments();
  for (const auto& [id, collection] :
       std::vector<std::pair<std::string, std::string>>{{"a1", "A"}, {"a2", "A"}, {"b1", "B"}, {"b2", "B"}}) {
    Environment e;
    e.id = id;
    e.collectionId = collection;
    e.isActive = id == "b2";
    e.createdAt = e.updatedAt = "t";
    ASSERT_TRUE(envs.save(e).ok());
  }
  // Activating a2 in collection A also clears b2 in collection B, so exactly one environment is
  // active across the whole database.
  ASSERT_TRUE(envs.setActive("A", std::string("a2")).ok());
  const auto afterActivate = repo_->loadEnvironments();
  for (const auto& e : *afterActivate) EXPECT_EQ(e.isActive, e.id == "a2") << e.id;
  // The B environments were only deactivated, not removed.
  EXPECT_EQ(envs.list("B")->size(), 2u);
  // Clearing through collection B also clears a2, which belongs to A.
  ASSERT_TRUE(envs.setActive("B", std::nullopt).ok());
  const auto afterClear = repo_->loadEnvironments();
  for (const auto& e : *afterClear) EXPECT_FALSE(e.isActive) << e.id;
  ASSERT_TRUE(envs.remove("a1").ok());
  // After remove, get succeeds with an empty value rather than failing.
  EXPECT_FALSE(envs.get("a1").value());
}

TEST_F(RepositoryTest, TableNamesComeOnlyFromTheFixedList) {
  // Any name not on the list is rejected with this exact message before it can reach the SQL text.
  EXPECT_EQ(repo_->getLocalUpdatedAt("collections; DROP TABLE requests", "x").error(),
            "Unknown table collections; DROP TABLE requests");
  // history and workspaces are real tables but are not on the list these calls accept. requests is
  // on it, as the next lines show.
  EXPECT_FALSE(repo_->setRowUpdatedAt("history", "x", "t").ok());
  EXPECT_FALSE(repo_->localSyncPayload("workspaces", "x").ok());
  ASSERT_TRUE(repo_->upsertRequest(makeRequest("r1", "c1")).ok());
  ASSERT_TRUE(repo_->setRowUpdatedAt("requests", "r1", "2030-01-01T00:00:00.000Z").ok());
  EXPECT_EQ(repo_->getLocalUpdatedAt("requests", "r1").value(), "2030-01-01T00:00:00.000Z");
  // A listed table with a missing row gives an empty value, not an error.
  EXPECT_FALSE(repo_->getLocalUpdatedAt("requests", "missing").value());
}

// Two windows on one file: a save made while the other window is in the middle of a write waits
// for it (busy timeout) instead of failing, and each window then sees the other's rows.
TEST_F(RepositoryTest, TwoWindowsWriteTheSameFile) {
  // A second repository opened on the same file stands in for another window.
  auto other = Repository::forFile(dbPath());
  ASSERT_TRUE(other->getDb().ok());
  // The main thread waits on holding, so its save starts only after the other connection has
  // written inside its still-open transaction.
  std::atomic<bool> holding{false};
  std::thread writer([&] {
    auto& db = *other->getDb().value();
    (void)db.withTransaction([&]() -> vexlo::core::Result<void> {
      if (auto r = other->upsertCollection(makeCollection("from-other")); !r) return r;
      holding = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      return {};
    });
  });
  while (!holding) std::this_thread::yield();
  // This write blocks on the other connection's lock until that transaction commits, then
  // proceeds.
  const auto saved = repo_->upsertCollection(makeCollection("from-this"));
  writer.join();
  ASSERT_TRUE(saved.ok()) << saved.error();
  // Each connection reads both rows: the one from its own save and the one committed by the other.
  EXPECT_EQ(repo_->loadSnapshot()->collections.size(), 2u);
  EXPECT_EQ(other->loadSnapshot()->collections.size(), 2u);
}

TEST(EphemeralRepository, InMemoryDatabaseBehavesLikeTheFile) {
  // Alive before, during and after: a shared or file-backed database would show it the rows.
  auto bystander = Repository::inMemory();
  ASSERT_TRUE(bystander->getDb().ok());
  // A fresh id means the file-backed check at the end cannot be satisfied by a row left over from
  // an earlier run.
  const std::string id = newId();
  {
    auto repo = Repository::inMemory();
    EXPECT_TRUE(repo->isMemoryDb());
    ASSERT_TRUE(repo->upsertCollection(makeCollection(id)).ok());
    ASSERT_TRUE(repo->saveGlobals({Variable{"g", "k", "v", false, true}}).ok());
    auto s = repo->loadSnapshot();
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s->collections.size(), 1u);
    EXPECT_EQ(s->globals.size(), 1u);
    // While both in-memory repositories are alive, neither sees the other's rows.
    EXPECT_TRUE(bystander->loadSnapshot()->collections.empty());
  }
  // Nothing outlives the repository: not in another in-memory repository, not in a fresh one, not
  // in the database file of a normal run.
  EXPECT_TRUE(bystander->loadSnapshot()->collections.empty());
  EXPECT_TRUE(bystander->loadGlobals()->empty());
  EXPECT_TRUE(Repository::inMemory()->loadSnapshot()->collections.empty());
  EXPECT_FALSE(Repository::forConnection()->getCollectionById(id).value());
}

// Variables are read by the flat column reader and, for shapes it leaves alone, by the JSON codec:
// both must keep each flag as stored, not as its default.
TEST_F(RepositoryTest, VariableFlagsSurviveARowThroughBothDecoders) {
  // The two variables have opposite flags, so a decoder that falls back to a default for either
  // flag fails one of them.
  const Variable disabledSecret{"v1", "token", "", true, false};
  const Variable plain{"v2", "host", "h", false, true};
  // The second text has a nested value, which sends the column to the full parser.
  for (const std::string& extra : {std::string(), std::string(R"(,"note":{"nested":1})")}) {
    SCOPED_TRACE(extra.empty() ? "flat reader" : "JSON codec");
    const std::string column = R"([{"id":"v1","key":"token","value":"","secret":true,"enabled":false)" + extra +
                               R"(},{"id":"v2","key":"host","value":"h","secret":false,"enabled":true}])";
    // INSERT OR REPLACE lets the second pass overwrite c1 instead of hitting a duplicate id.
    ASSERT_TRUE(database()
                    .exec("INSERT OR REPLACE INTO collections (id, name, auth, variables, created_at, updated_at) "
                          "VALUES ('c1', 'C', '{}', ?, 't', 't')",
                          {column})
                    .ok());
    ASSERT_TRUE(database().exec("UPDATE globals SET variables = ?", {column}).ok());
    const std::vector<Variable> expected{disabledSecret, plain};
    EXPECT_EQ(repo_->getCollectionById("c1").value()->variables, expected);
    // Globals go through the same variable decoding as the collection column.
    EXPECT_EQ(repo_->loadGlobals().value(), expected);
  }
  // And through the repository's own writing.
  Environment e;
  e.id = "e1";
  e.collectionId = "c1";
  e.variables = {disabledSecret, plain};
  e.createdAt = e.updatedAt = "t";
  ASSERT_TRUE(repo_->environments().save(e).ok());
  EXPECT_EQ(repo_->environments().get("e1").value()->variables, e.variables);
}

// A collection's auth of "{}" has no type: it reads as "none" (a request's as "inherit"), whichever
// decoder reads it.
TEST_F(RepositoryTest, AuthWithoutATypeTakesTheDefaultOfItsRecord) {
  // These are three spellings of an object with no type: empty, with a nested extra member that
  // sends it to the full parser, and with inner whitespace.
  for (const char* auth : {"{}", R"({"extra":{"nested":true}})", R"({ })"}) {
    SCOPED_TRACE(auth);
    ASSERT_TRUE(database()
                    .exec("INSERT OR REPLACE INTO collections (id, name, auth, variables, created_at, updated_at) "
                          "VALUES ('c1', 'C', ?, '[]', 't', 't')",
                          {auth})
                    .ok());
    ASSERT_TRUE(database()
                    .exec("INSERT OR REPLACE INTO requests (id, collection_id, name, method, headers, query_params, "
                          "body, auth, settings, created_at, updated_at) VALUES ('r1', 'c1', 'R', 'GET', '[]', '[]', "
                          "'{}', ?, '{}', 't', 't')",
                          {auth})
                    .ok());
    auto s = repo_->loadSnapshot();
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_EQ(s->collections.at(0).auth, authOfType("none"));
    EXPECT_EQ(s->requests.at(0).auth, authOfType("inherit"));
  }
  // The default type is passed in by the caller, so the same codec gives "none" or "inherit"
  // depending on the record it is used for.
  EXPECT_EQ(requestAuthFromJson(Json::object(), "none").type, "none");
  EXPECT_EQ(collectionFromJson(Json{{"id", "c"}, {"auth", Json::object()}}).auth.type, "none");
}

// Columns are read by a fast path for flat shapes; whatever the shape, the result must equal what
// the JSON codecs give for the same text.
TEST_F(RepositoryTest, ColumnDecodingAgreesWithTheJsonCodecs) {
  struct Case {
    const char* headers;
    const char* body;
    const char* auth;
    const char* settings;
    const char* scripts;
  };
  // The first case is well formed, with escapes that include a surrogate pair. The second has
  // wrong value types and a duplicate key. The third has nested and non-object elements, an array
  // body and a string for scripts. The fourth has extra whitespace, trailing text, truncated auth
  // and numbers in exponent or fractional form.
  const std::vector<Case> cases{
      {R"([{"id":"h1","key":"A","value":"\"q\" \u00e9 \ud83d\ude00 \n","enabled":false}])",
       R"({"mode":"raw","rawLanguage":"xml","raw":"<a/>"})", R"({"type":"bearer","bearerToken":"t"})",
       R"({"followRedirects":false,"timeoutMs":1500,"verifyTls":0})", R"({"preRequest":"a","postResponse":"b"})"},
      {R"([{"id":"h1","key":1,"value":null,"enabled":2}, {"id":"h2","key":"k","key":"dup"}])",
       R"({"mode":"form-data","formData":[{"id":"f","key":"k","value":"v","enabled":true,"type":"file"}]})",
       R"({"type":5,"apiKeyName":"n","apiKeyIn":"query"})", R"({"timeoutMs":-4})", R"({"preRequest":7})"},
      {R"([{"id":"h1","nested":{"x":1}}, "junk"])", R"([])", R"({})", R"({"timeoutMs":2.6})", R"("text")"},
      {R"( [ ] )", R"({"mode":"raw","raw":"{\"a\":[1,2]}"} trailing)", R"({"type":"basic")",
       R"({"timeoutMs":1e3,"verifyTls":"no"})", R"({})"},
  };
  for (const Case& c : cases) {
    // The header text fills both headers and query_params, so both list columns are decoded from
    // the same input.
    ASSERT_TRUE(database()
                    .exec("INSERT OR REPLACE INTO requests (id, collection_id, name, method, headers, query_params, "
                          "body, auth, settings, scripts, created_at, updated_at) VALUES ('r', 'c', 'n', 'GET', ?, ?, "
                          "?, ?, ?, ?, 't', 't')",
                          {c.headers, c.headers, c.body, c.auth, c.settings, c.scripts})
                    .ok());
    const Request loaded = *repo_->getRequestById("r").value();
    // Text that fails to parse becomes a null Json, so the codec sees no usable value and falls
    // back to its defaults.
    auto parsedOr = [](const char* text) {
      Json j = parseJsonText(text);
      return j.is_discarded() ? Json() : j;
    };
    Json asJson{{"id", "r"},
                {"collectionId", "c"},
                {"name", "n"},
                {"method", "GET"},
                {"headers", parsedOr(c.headers)},
                {"queryParams", parsedOr(c.headers)},
                {"createdAt", "t"},
                {"updatedAt", "t"}};
    Request expected = requestFromJson(asJson);
    const Json body = parsedOr(c.body), auth = parsedOr(c.auth), settings = parsedOr(c.settings),
               scripts = parsedOr(c.scripts);
    // A column that is not an object keeps the default from requestFromJson, which is what the
    // loader must also produce.
    if (body.is_object()) expected.body = requestBodyFromJson(body);
    if (auth.is_object()) expected.auth = requestAuthFromJson(auth, "inherit");
    if (settings.is_object()) expected.settings = requestSettingsFromJson(settings);
    if (scripts.is_object()) expected.scripts = requestScriptsFromJson(scripts);
    // The message prints the inputs of the failing case. Scripts is left out of it.
    EXPECT_EQ(loaded, expected) << c.headers << " | " << c.body << " | " << c.auth << " | " << c.settings;
  }
}
