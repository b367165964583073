// The send pipeline of a window against a loopback server: assembly, errors, cancels, naming, history.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/app_state/app_state.h"
#include "core/db/repository.h"
#include "core/db/sqlite_database.h"
#include "core/environments/secret_values.h"
#include "core/local_storage.h"
#include "core/records/ids.h"
#include "core/records/record_json.h"
#include "core/records/request_factory.h"
#include "core/scripts/script_runner.h"
#include "host/bridge.h"
#include "host/commands.h"
#include "host/host_state.h"
#include "host/http/bridge_http_exchange.h"
#include "support/await_task.h"
#include "support/loopback_http_server.h"
#include "support/test_env.h"

namespace vexlo::core::send {
namespace {

using namespace vexlo::core::records;
using app_state::AppState;
using test::LoopbackHttpServer;
using test::ReceivedRequest;
using test::ServerConnection;

// The fields are id, key, value, secret and enabled. Every variable made here is enabled and gets
// a new id.
Variable var(std::string key, std::string value, bool secret = false) {
  return {newId(), std::move(key), std::move(value), secret, true};
}

// A window on a real database file whose sends go through the host's real commands.
class SendPipelineTest : public ::testing::Test {
 protected:
  // Unlike the import tests, secrets go to an in-memory store, so no session bus or keyring is
  // needed.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    host::registerCommands(bridge_, hostState_);
    storage_ = std::make_unique<LocalStorage>(dir_.filePath(QStringLiteral("ls.json")));
  }
  // The window is destroyed explicitly at the end of each test, before any other member.
  void TearDown() override { state_.reset(); }

  // One lazily opened repository is reused for seeding and for reading back. It is separate from
  // the handle the window opens in start().
  db::Repository& seed() {
    if (!seed_) seed_ = db::Repository::forFile(dbPath());
    return *seed_;
  }
  std::string dbPath() const { return dir_.filePath(QStringLiteral("zantro.db")).toStdString(); }

  // Without the host's HTTP exchange the window has no way to send, which the DESKTOP_REQUIRED
  // test relies on. The engine script runner makes pre- and post-response scripts really run.
  void start(bool withHost = true) {
    AppState::Options options;
    options.secretStore = secrets_;
    if (withHost) options.httpExchange = std::make_shared<host::http::BridgeHttpExchange>(bridge_);
    options.scriptRunner = scripts::engineScriptRunner();
    state_ = std::make_unique<AppState>(*storage_, options);
    state_->setRepository(db::Repository::forFile(dbPath()));
    state_->hydrate();
    ASSERT_TRUE(test::waitUntil([&] { return state_->frame()->hydrated(); }));
    ASSERT_FALSE(state_->frame()->hasInitError());
  }

  // A collection "c1" (with the given auth) and a saved request in it.
  Request seedRequest(const std::string& url, const std::string& name = "Saved",
                      RequestAuth collectionAuth = authOfType("none")) {
    Collection collection;
    collection.id = "c1";
    collection.name = "Shop";
    collection.auth = std::move(collectionAuth);
    collection.createdAt = collection.updatedAt = nowIso();
    EXPECT_TRUE(seed().upsertCollection(collection).ok());
    // The record is built from a partial JSON object, so the remaining fields take the factory's
    // defaults.
    Request request = newRequestRecord(Json{{"collectionId", "c1"}, {"name", name}, {"url", url}});
    EXPECT_TRUE(seed().upsertRequest(request).ok());
    return request;
  }
  void seedActiveEnvironment(std::vector<Variable> variables) {
    Environment environment;
    environment.id = "env1";
    environment.collectionId = "c1";
    environment.name = "Staging";
    environment.isActive = true;
    // Secret values live in the secret store, where the window fills them in from at start-up.
    for (const Variable& v : variables) {
      // Only secret variables are copied into the store, under the environment scope with env1 and
      // the variable id.
      if (v.secret) {
        ASSERT_TRUE(test::awaitTask(
                        secrets_->set(environments::secretKey(environments::kEnvironmentScope, "env1", v.id), v.value))
                        .ok());
      }
    }
    environment.variables = std::move(variables);
    environment.createdAt = environment.updatedAt = nowIso();
    ASSERT_TRUE(seed().environments().save(environment).ok());
  }

  // Reads env1 back from the file, so it shows what scripts actually saved. An empty list means
  // the environment is missing.
  std::vector<Variable> storedVariables() {
    const std::optional<Environment> stored = seed().environments().get("env1").value();
    return stored ? stored->variables : std::vector<Variable>{};
  }
  SendPipeline& pipeline() { return *state_->send(); }
  tabs::TabsStore& tabs() { return *state_->tabs(); }
  // Dereferences without checking, so a tab must already be open.
  std::string activeTab() { return *tabs().activeTabId(); }
  const TabSendState& sendState() { return *pipeline().state(activeTab()); }
  // Returns only once the send has finished with an outcome.
  SendOutcome send() { return test::awaitTask(pipeline().sendActiveAndWait()); }
  // History writes and variable saves carry on after the send itself. Assertions about stored rows
  // need this wait first.
  void settle() {
    ASSERT_TRUE(test::waitUntil([&] { return !pipeline().hasBackgroundWork(); }));
  }
  std::vector<QString> toastMessages() {
    std::vector<QString> out;
    for (const app_state::Toast& toast : state_->toasts()->toasts()) out.push_back(toast.message);
    return out;
  }

  QTemporaryDir dir_;
  std::shared_ptr<secrets::MemorySecretStore> secrets_ = std::make_shared<secrets::MemorySecretStore>();
  host::HostState hostState_;
  host::Bridge bridge_;
  std::unique_ptr<LocalStorage> storage_;
  std::unique_ptr<db::Repository> seed_;
  std::unique_ptr<AppState> state_;
};

LoopbackHttpServer::Handler echoJson() {
  return [](const ReceivedRequest&, ServerConnection& connection) {
    // The X-A header is what the script test reads back into an environment variable.
    connection.respond(200, "OK", {{"Content-Type", "application/json"}, {"X-A", "1"}}, R"({"ok":true})");
  };
}

TEST_F(SendPipelineTest, SendsTheAssembledDraftAndRecordsAMaskedHistoryEntry) {
  LoopbackHttpServer server(echoJson());
  RequestAuth bearer = authOfType("bearer");
  bearer.bearerToken = "{{token}}";
  // The stale query in the saved URL is there to show that the query rows replace it.
  const Request saved = seedRequest(server.url("/items") + "?stale=1", "Items", bearer);
  Request withQuery = saved;
  withQuery.queryParams = {{"q1", "key", "{{apiKey}}", true}};
  ASSERT_TRUE(seed().upsertRequest(withQuery).ok());
  // Both variables are secret. The space in "k 1" reaches the server encoded as "+".
  seedActiveEnvironment({var("token", "t0k3n", true), var("apiKey", "k 1", true)});
  start();
  tabs().openRequest(QString::fromStdString(saved.id));

  const SendOutcome outcome = send();
  ASSERT_EQ(outcome.kind, SendOutcome::Kind::Completed) << outcome.error.value_or("");
  settle();

  ASSERT_EQ(server.requests().size(), 1u);
  const ReceivedRequest received = server.requests().front();
  EXPECT_EQ(received.target, "/items?key=k+1");                // the rows replace the URL's own query
  EXPECT_EQ(received.value("Authorization"), "Bearer t0k3n");  // inherited from the collection
  EXPECT_FALSE(sendState().sending);
  EXPECT_FALSE(sendState().sendError);
  ASSERT_NE(tabs().response(activeTab()), nullptr);
  EXPECT_EQ(tabs().response(activeTab())->status, 200);
  EXPECT_EQ(tabs().response(activeTab())->body, R"({"ok":true})");

  // The history URL masks the secret query value (percent-encoded); the entry keeps the draft's placeholders.
  const auto& history = state_->data()->history;
  ASSERT_EQ(history.size(), 1u);
  // The real value never appears in the history URL.
  EXPECT_EQ(history.front().url.find("k+1"), std::string::npos);
  EXPECT_NE(history.front().url.find("key=%E2%80%A2%E2%80%A2"), std::string::npos) << history.front().url;
  EXPECT_EQ(history.front().request.queryParams.front().value, "{{apiKey}}");
  // The list keeps the response's status and timing; the file keeps the whole response. Listed
  // again from the file, the entry leaves its request there too.
  EXPECT_EQ(history.front().response.status, 200);
  // The in-memory list drops the response body and headers; only the row in the file keeps them.
  EXPECT_TRUE(history.front().response.body.empty());
  EXPECT_TRUE(history.front().response.headers.empty());
  // Entries are written on a worker, so the file is read only after pending writes finish.
  state_->historyStore()->waitForWrites();
  const auto storedHistory = seed().loadHistory().value();
  ASSERT_EQ(storedHistory.size(), 1u);
  HistoryEntry listed = history.front();
  // The list read from the file has no request in its entries, so the in-memory entry is compared
  // with its request cleared.
  listed.request = {};
  EXPECT_EQ(storedHistory.front(), listed);
  // Fetching by id returns the whole entry, with the body, the headers and the placeholder
  // request.
  const auto whole = seed().getHistoryById(history.front().id).value();
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->response.body, R"({"ok":true})");
  EXPECT_FALSE(whole->response.headers.empty());
  EXPECT_EQ(whole->request, history.front().request);
  EXPECT_EQ(state_->historyStore()->count(), 1);
}

TEST_F(SendPipelineTest, RefusedSendsRemoveTheResponseAndSayWhy) {
  LoopbackHttpServer server(echoJson());
  const Request saved = seedRequest(server.url("/"));
  start();
  tabs().openRequest(QString::fromStdString(saved.id));
  ASSERT_EQ(send().kind, SendOutcome::Kind::Completed);
  ASSERT_NE(tabs().response(activeTab()), nullptr);

  tabs::DraftPatch patch;
  patch.url = server.url("/{{b}}/{{a}}");
  // The disabled X-Off row still counts. Tracing the scan, header rows come first: {{b}}, {{c}},
  // then the URL adds {{a}}, and its repeated {{b}} is dropped.
  patch.headers = std::vector<KeyValueRow>{{"h", "X-Off", "{{b}}", false}, {"h2", "X-C", "{{c}}", true}};
  tabs().patchDraft(patch);
  const SendOutcome outcome = send();
  // Header rows come before the URL, disabled ones included.
  EXPECT_EQ(outcome.error, "Unresolved variables: {{b}}, {{c}}, {{a}}");
  EXPECT_EQ(sendState().sendError, outcome.error);
  // A refused send clears the response left by the earlier successful send.
  EXPECT_EQ(tabs().response(activeTab()), nullptr);
  // Still one request on the server: the refused send never left the window.
  EXPECT_EQ(server.requests().size(), 1u);

  // An engine failure shows the engine's text and no response.
  patch = {};
  // The headers are emptied too, so the failure comes from the engine and not from unresolved
  // variables.
  patch.url = "http://127.0.0.1:1/";
  patch.headers = std::vector<KeyValueRow>{};
  tabs().patchDraft(patch);
  const SendOutcome failed = send();
  EXPECT_EQ(failed.kind, SendOutcome::Kind::Failed);
  ASSERT_TRUE(sendState().sendError);
  EXPECT_FALSE(sendState().sendError->empty());
  EXPECT_FALSE(sendState().sending);
}

TEST_F(SendPipelineTest, WithoutTheHostEverySendFailsWithDesktopRequired) {
  const Request saved = seedRequest("https://example.invalid/");
  start(/*withHost=*/false);
  tabs().openRequest(QString::fromStdString(saved.id));
  // No network call is attempted; the error code is the whole message.
  EXPECT_EQ(send().error, "DESKTOP_REQUIRED");
  EXPECT_EQ(sendState().sendError, "DESKTOP_REQUIRED");
}

// A server that answers the first request at once and holds every later one until released.
class HoldingServer {
 public:
  // Every incoming request bumps count_. The first is answered at once; later ones wait until
  // release() or until pause() returns false. The body names the count at reply time, so replies
  // can be told apart.
  HoldingServer()
      : server_([this](const ReceivedRequest&, ServerConnection& connection) {
          if (++count_ > 1) {
            while (!released_ && connection.pause(std::chrono::milliseconds(20))) {
            }
          }
          connection.respond(200, "OK", {}, "answer " + std::to_string(count_.load()));
        }) {}
  // The destructor body runs before members are destroyed, so held handlers are released before
  // server_ shuts down. count_ and released_ are declared before server_, so they outlive it.
  ~HoldingServer() { released_ = true; }
  std::string url() const { return server_.url("/"); }
  int count() const { return count_; }
  void release() { released_ = true; }

 private:
  std::atomic<int> count_{0};
  std::atomic<bool> released_{false};
  LoopbackHttpServer server_;
};

TEST_F(SendPipelineTest, CancellingKeepsThePreviousResponseWithoutAnError) {
  HoldingServer server;
  const Request saved = seedRequest(server.url());
  start();
  tabs().openRequest(QString::fromStdString(saved.id));
  // This first send is answered at once with "answer 1".
  ASSERT_EQ(send().kind, SendOutcome::Kind::Completed);
  const std::string tab = activeTab();

  pipeline().sendActive();
  // Waiting for the second request makes sure the send is really in flight before it is cancelled.
  ASSERT_TRUE(test::waitUntil([&] { return server.count() == 2; }));
  EXPECT_TRUE(sendState().sending);
  EXPECT_TRUE(pipeline().inFlightRequestId(tab).has_value());
  // Cancelling clears the sending state at once, without waiting for the held reply.
  pipeline().cancelActive();
  EXPECT_FALSE(sendState().sending);
  EXPECT_FALSE(sendState().sendError);
  EXPECT_FALSE(pipeline().inFlightRequestId(tab).has_value());
  ASSERT_NE(tabs().response(tab), nullptr);
  EXPECT_EQ(tabs().response(tab)->body, "answer 1");

  // Whatever the cancelled send receives later changes nothing; a new send works.
  server.release();
  const SendOutcome again = send();
  EXPECT_EQ(again.kind, SendOutcome::Kind::Completed);
  EXPECT_EQ(tabs().response(tab)->body, "answer 3");
  EXPECT_FALSE(sendState().sendError);
}

TEST_F(SendPipelineTest, SwitchingTabsCancelsTheRunningSend) {
  HoldingServer server;
  const Request first = seedRequest(server.url(), "First");
  Request second = newRequestRecord(Json{{"collectionId", "c1"}, {"name", "Second"}, {"url", server.url()}});
  ASSERT_TRUE(seed().upsertRequest(second).ok());
  start();
  tabs().openRequest(QString::fromStdString(first.id));
  ASSERT_EQ(send().kind, SendOutcome::Kind::Completed);
  const std::string firstTab = activeTab();

  pipeline().sendActive();
  ASSERT_TRUE(test::waitUntil([&] { return server.count() == 2; }));
  EXPECT_TRUE(pipeline().activeSending());
  // Opening another request switches the active tab, and that alone stops the first tab's send.
  tabs().openRequest(QString::fromStdString(second.id));
  EXPECT_FALSE(pipeline().state(firstTab)->sending);

  tabs().setActiveTab(QString::fromStdString(firstTab));
  EXPECT_FALSE(pipeline().activeSending());
  EXPECT_TRUE(pipeline().activeSendError().isEmpty());
  EXPECT_EQ(tabs().response(firstTab)->body, "answer 1");
  // Frees the held handler, so the server can shut down without waiting.
  server.release();
}

TEST_F(SendPipelineTest, AnUntitledRequestIsNamedFromItsUrlWhenSent) {
  LoopbackHttpServer server(echoJson());
  // The name "Untitled Request" lets the send rename it. /api/v2/users/42 becomes "Get Users by
  // Id": the method, the resource "users", and "by Id" for the numeric segment.
  const Request saved = seedRequest("{{baseUrl}}/api/v2/users/42", "Untitled Request");
  seedActiveEnvironment({var("baseUrl", server.url(""))});
  start();
  tabs().openRequest(QString::fromStdString(saved.id));
  ASSERT_EQ(send().kind, SendOutcome::Kind::Completed);
  EXPECT_EQ(tabs().draft(activeTab())->name, "Get Users by Id");
  EXPECT_EQ(state_->data()->findRequest(saved.id)->name, "Get Users by Id");
  // The new name reached the window's data and the file as well as the tab.
  EXPECT_EQ(seed().getRequestById(saved.id).value()->name, "Get Users by Id");
  // The saved copy changed with it, so the tab has nothing unsaved.
  EXPECT_FALSE(tabs().tabSet().find(activeTab())->dirty);

  // An unsaved request is named in its tab only, which then holds an unsaved change.
  tabs().createNewRequest();
  tabs::DraftPatch patch;
  patch.url = server.url("/orders/line_items");
  patch.method = "POST";
  tabs().patchDraft(patch);
  ASSERT_EQ(send().kind, SendOutcome::Kind::Completed);
  // Tracing /orders/line_items with POST: the last segment gives "Line Items" and the parent gives
  // "by Orders".
  EXPECT_EQ(tabs().draft(activeTab())->name, "Post Line Items by Orders");
  // Unsaved requests are renamed in the tab only; nothing is added to the window's data.
  EXPECT_EQ(state_->data()->findRequest(tabs().draft(activeTab())->id), nullptr);
}

TEST_F(SendPipelineTest, ScriptsSetVariablesRecordTestsAndReportTheirErrors) {
  LoopbackHttpServer server(echoJson());
  // {{path}} only resolves to from-script because the pre-request script runs and saves before the
  // URL is assembled.
  Request saved = seedRequest(server.url("/{{path}}"));
  saved.scripts.preRequest = "pm.environment.set('path', 'from-script');";
  saved.scripts.postResponse = R"(
    pm.test('status is 200', () => { if (pm.response.code !== 200) throw new Error('got ' + pm.response.code); });
    pm.test('fails', () => { throw 'plain text'; });
    pm.environment.set('seen', pm.response.json().ok);
    pm.environment.set('header', pm.response.headers['x-a'] || pm.response.headers['X-A']);
  )";
  ASSERT_TRUE(seed().upsertRequest(saved).ok());
  // The old value shows that the script's value wins over the stored one.
  seedActiveEnvironment({var("path", "old")});
  start();
  tabs().openRequest(QString::fromStdString(saved.id));

  const SendOutcome outcome = send();
  ASSERT_EQ(outcome.kind, SendOutcome::Kind::Completed) << outcome.error.value_or("");
  settle();
  // The pre-request script's variable is saved before assembly and used by it.
  EXPECT_EQ(server.requests().front().target, "/from-script");
  ASSERT_EQ(sendState().responseScriptTests.size(), 2u);
  EXPECT_TRUE(sendState().responseScriptTests[0].passed);
  EXPECT_FALSE(sendState().responseScriptTests[1].passed);
  // A thrown plain string is reported as-is, with no "Error:" prefix.
  EXPECT_EQ(sendState().responseScriptTests[1].error, "plain text");
  std::map<std::string, std::string> values;
  for (const Variable& v : storedVariables()) values[v.key] = v.value;
  EXPECT_EQ(values["path"], "from-script");
  // Script values are stored as strings: true becomes "true", and the header value 1 becomes "1".
  EXPECT_EQ(values["seen"], "true");
  EXPECT_EQ(values["header"], "1");
  const auto messages = toastMessages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Environment variables updated from script"), messages.end());

  // A post-response script that throws still shows the response, with the error.
  tabs::DraftPatch patch;
  // The script sets a variable and then throws, so this checks whether variables from a failed
  // script are kept.
  patch.scripts = RequestScripts{"", "pm.environment.set('late', 'x'); throw new Error('boom');"};
  tabs().patchDraft(patch);
  const SendOutcome thrown = send();
  settle();
  EXPECT_EQ(thrown.kind, SendOutcome::Kind::Completed);
  EXPECT_EQ(sendState().sendError, "Post-response script error: boom");
  ASSERT_NE(tabs().response(activeTab()), nullptr);
  EXPECT_EQ(tabs().response(activeTab())->status, 200);
  // The variable set before the throw was not saved.
  for (const Variable& v : storedVariables()) EXPECT_NE(v.key, "late");

  // A pre-request error stops the send before anything is sent or saved.
  patch.scripts = RequestScripts{"pm.environment.set('early', 'x'); null.boom;", ""};
  tabs().patchDraft(patch);
  const std::size_t sent = server.requests().size();
  const SendOutcome stopped = send();
  ASSERT_TRUE(stopped.error);
  // An rfind at position 0 is a prefix test, because the engine's own wording follows the prefix.
  EXPECT_EQ(stopped.error->rfind("Pre-request script error: ", 0), 0u) << *stopped.error;
  EXPECT_EQ(server.requests().size(), sent);
  EXPECT_EQ(tabs().response(activeTab()), nullptr);
  for (const Variable& v : storedVariables()) EXPECT_NE(v.key, "early");
}

TEST_F(SendPipelineTest, WithoutAnActiveEnvironmentScriptVariablesAreNotSavedAndTheSendGoesOn) {
  LoopbackHttpServer server(echoJson());
  Request saved = seedRequest(server.url("/"));
  saved.scripts.preRequest = "pm.environment.set('token', 'abc');";
  ASSERT_TRUE(seed().upsertRequest(saved).ok());
  start();
  tabs().openRequest(QString::fromStdString(saved.id));
  // With no active environment the script's set() is dropped, with a toast, and the request is
  // still sent.
  EXPECT_EQ(send().kind, SendOutcome::Kind::Completed);
  const auto messages = toastMessages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Select an environment so scripts can save variables"),
            messages.end());
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(SendPipelineTest, HistoryKeepsTheNewestFiveHundred) {
  const Request saved = seedRequest("https://example.invalid/");
  start();
  HistoryStore& history = *state_->historyStore();
  // One more than the limit, so the oldest entry (h0) has to be dropped.
  for (int i = 0; i < 501; ++i) {
    HistoryEntry entry;
    entry.id = "h" + std::to_string(i);
    entry.method = "GET";
    entry.url = "https://example.invalid/" + std::to_string(i);
    entry.request = saved;
    entry.createdAt = nowIso();
    history.record(entry);
  }
  const auto& entries = state_->data()->history;
  ASSERT_EQ(entries.size(), 500u);
  // Newest first: h500 at the front, h1 at the back.
  EXPECT_EQ(entries.front().id, "h500");
  EXPECT_EQ(entries.back().id, "h1");
  // The file is trimmed to the same 500 once pending writes finish.
  history.waitForWrites();
  const auto stored = seed().loadHistory().value();
  ASSERT_EQ(stored.size(), 500u);
  EXPECT_EQ(std::count_if(stored.begin(), stored.end(), [](const HistoryEntry& e) { return e.id == "h0"; }), 0);
}

// Entries reach the file from a worker; when that write fails the entry stays in the list and
// the window says so once the worker has answered.
TEST_F(SendPipelineTest, AFailedHistoryWriteKeepsTheEntryAndSaysSo) {
  const Request saved = seedRequest("https://example.invalid/");
  start();
  // The table is dropped after start-up, so loading succeeds and only the later write fails.
  ASSERT_TRUE(seed().getDb().value()->exec("DROP TABLE history").ok());
  HistoryEntry entry;
  entry.id = "h1";
  entry.method = "GET";
  entry.url = "https://example.invalid/";
  entry.request = saved;
  entry.createdAt = nowIso();
  state_->historyStore()->record(entry);
  // The toast appears only after the worker has answered, so this wait must come before the check.
  state_->historyStore()->waitForWrites();
  const auto messages = toastMessages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Could not save request history"), messages.end());
  ASSERT_EQ(state_->data()->history.size(), 1u);
  EXPECT_EQ(state_->data()->history.front().id, "h1");
}

TEST_F(SendPipelineTest, HistoryActionsOpenRerunAndSave) {
  LoopbackHttpServer server(echoJson());
  const Request saved = seedRequest(server.url("/users"), "Users");
  start();
  tabs().openRequest(QString::fromStdString(saved.id));
  ASSERT_EQ(send().kind, SendOutcome::Kind::Completed);
  settle();
  const std::string entryId = state_->data()->history.front().id;
  HistoryStore& history = *state_->historyStore();

  // Search by method or URL, case-insensitive.
  history.setSearch(QStringLiteral("USERS"));
  EXPECT_EQ(history.matchCount(), 1);
  history.setSearch(QStringLiteral("post"));
  EXPECT_EQ(history.matchCount(), 0);
  // The empty text shown for a search with no matches.
  EXPECT_EQ(history.emptyText(), QStringLiteral("No matching requests"));
  history.setSearch(QString());

  // Save makes a new request in the active collection and opens it.
  history.promoteHistory(QString::fromStdString(entryId));
  const Request* promoted = tabs().activeDraft();
  ASSERT_NE(promoted, nullptr);
  EXPECT_NE(promoted->id, saved.id);
  EXPECT_EQ(promoted->name, "Users");
  EXPECT_EQ(promoted->collectionId, "c1");
  EXPECT_TRUE(seed().getRequestById(promoted->id).value().has_value());

  // Open brings back a deleted request from the entry's copy; Re-run sends it again.
  ASSERT_TRUE(state_->tree()->deleteRequest(QString::fromStdString(saved.id)));
  // Opening restores the deleted request under its original id from the entry's copy.
  history.openHistory(QString::fromStdString(entryId));
  ASSERT_NE(tabs().activeDraft(), nullptr);
  EXPECT_EQ(tabs().activeDraft()->id, saved.id);
  ASSERT_NE(state_->data()->findRequest(saved.id), nullptr);
  // Re-run is asynchronous. The wait covers both the second server hit and the end of sending, and
  // then settle() lets the new history entry land.
  history.rerunHistory(QString::fromStdString(entryId));
  ASSERT_TRUE(test::waitUntil([&] { return server.requests().size() == 2 && !pipeline().activeSending(); }));
  settle();
  EXPECT_EQ(state_->data()->history.size(), 2u);
}

// Entries listed at start-up hold no request: Open, Save and Re-run read it from the file, and
// act on that request alone.
TEST_F(SendPipelineTest, EntriesListedFromTheFileActOnTheirWholeRequest) {
  LoopbackHttpServer server(echoJson());
  const Request other = seedRequest(server.url("/other"), "Other");
  Request sent = newRequestRecord(Json{{"collectionId", "c1"}, {"name", "Orders"}, {"url", server.url("/orders")}});
  sent.method = "POST";
  sent.headers = {{"h1", "X-Trace", "t-42", true}};
  sent.body.mode = "raw";
  sent.body.raw = R"({"n":1})";
  HistoryEntry entry;
  entry.id = "h-file";
  entry.method = "POST";
  entry.url = sent.url;
  entry.request = sent;  // deleted from the tree since: not in the requests table
  entry.response = emptyResponse();
  entry.createdAt = nowIso();
  // The entries are written straight into the file, so the window first sees them at start-up as
  // listed entries without their request.
  ASSERT_TRUE(seed().insertHistory(entry).ok());
  HistoryEntry damaged = entry;
  damaged.id = "h-damaged";
  ASSERT_TRUE(seed().insertHistory(damaged).ok());
  // Only the copy's stored request is corrupted, so it still lists but cannot be read whole.
  ASSERT_TRUE(seed().getDb().value()->exec("UPDATE history SET request_json = 'not json' WHERE id = 'h-damaged'").ok());
  start();
  HistoryStore& history = *state_->historyStore();
  ASSERT_EQ(state_->data()->history.size(), 2u);
  // Every entry listed at start-up has an empty request, so each action below must read the
  // request from the file.
  for (const HistoryEntry& listed : state_->data()->history) EXPECT_TRUE(listed.request.id.empty()) << listed.id;

  // Save copies the whole request into a new one.
  history.promoteHistory(QStringLiteral("h-file"));
  const Request* promoted = tabs().activeDraft();
  ASSERT_NE(promoted, nullptr);
  EXPECT_NE(promoted->id, sent.id);
  EXPECT_EQ(promoted->name, "Orders");
  EXPECT_EQ(promoted->headers, sent.headers);
  EXPECT_EQ(promoted->body, sent.body);

  // Open restores the deleted request whole, and Re-run sends it.
  EXPECT_TRUE(history.openHistory(QStringLiteral("h-file")));
  const Request* restored = state_->data()->findRequest(sent.id);
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->headers, sent.headers);
  EXPECT_EQ(restored->body, sent.body);
  EXPECT_EQ(tabs().activeDraft()->id, sent.id);
  history.rerunHistory(QStringLiteral("h-file"));
  // One request on the server, because nothing else was sent to it in this test.
  ASSERT_TRUE(test::waitUntil([&] { return server.requests().size() == 1 && !pipeline().activeSending(); }));
  EXPECT_EQ(server.requests().front().target, "/orders");
  EXPECT_EQ(server.requests().front().value("X-Trace"), "t-42");
  settle();

  // An entry whose stored request is unreadable opens nothing, and Re-run does not send the
  // active tab in its place.
  tabs().openRequest(QString::fromStdString(other.id));
  EXPECT_FALSE(history.openHistory(QStringLiteral("h-damaged")));
  history.rerunHistory(QStringLiteral("h-damaged"));
  // Processing events gives any queued send the chance to start before the checks.
  QCoreApplication::processEvents();
  EXPECT_FALSE(pipeline().activeSending());
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(tabs().activeDraft()->id, other.id);
}

}  // namespace
}  // namespace vexlo::core::send
