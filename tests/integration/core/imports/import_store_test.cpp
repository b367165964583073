// ImportStore on a real database file, the real keyring and a loopback server: what each import stores and shows.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/app_state/app_state.h"
#include "core/db/repository.h"
#include "core/db/sqlite_database.h"
#include "core/environments/secret_values.h"
#include "core/local_storage.h"
#include "core/records/ids.h"
#include "host/bridge.h"
#include "host/commands.h"
#include "host/host_state.h"
#include "host/import/import_converters.h"
#include "host/secrets/bridge_secret_store.h"
#include "support/await_task.h"
#include "support/loopback_http_server.h"
#include "support/test_env.h"

namespace vexlo::core::imports {
namespace {

using namespace vexlo::core::records;
using app_state::AppState;
using test::awaitTask;

// A collection with a folder, a request that uses {{ token }}, and a secret-like collection variable.
const char* kCollection = R"({
  "info": {"name": "Shop API"},
  "variable": [{"key": "baseUrl", "value": "https://h.test"}, {"key": "apiKey", "value": "k-1"}],
  "item": [{"name": "Users", "item": [{"name": "List users", "request": {
    "method": "GET", "url": "{{baseUrl}}/users", "header": [{"key": "Authorization", "value": "Bearer {{ token }}"}]}}]}]
})";

// The server URL is relative, so it has to be resolved against the address the document came from.
// The Swagger test later expects baseUrl to be the loopback origin plus "/api", the integer query
// parameter to appear as limit=0, and the bearer scheme to produce a secret token variable.
const char* kOpenApi = R"({
  "openapi": "3.0.3", "info": {"title": "Pets"}, "servers": [{"url": "/api"}],
  "components": {"securitySchemes": {"bearer": {"type": "http", "scheme": "bearer"}}},
  "paths": {"/pets/{id}": {"get": {"tags": ["pets"], "summary": "Show pet",
    "parameters": [{"in": "path", "name": "id"}, {"in": "query", "name": "limit", "schema": {"type": "integer"}}]}}}
})";

// Each test gets a fresh temporary directory holding both the database file and the local-storage
// file, so tests share no state. Seed rows with addShop() before open(), because the window only
// reads the file when it hydrates.
class ImportStoreTest : public ::testing::Test {
 protected:
  // The secret store reaches the keyring through bridge commands, so without a session bus every
  // secret assertion would fail. The test stops here instead, with a message saying how to run it.
  void SetUp() override {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        << "needs a D-Bus session with an unlocked keyring: run it through scripts/test";
    ASSERT_TRUE(dir_.isValid());
    // Commands must be registered on bridge_ before the secret store and the import converters
    // send anything through it.
    host::registerCommands(bridge_, hostState_);
    secretStore_ = std::make_shared<host::secrets::BridgeSecretStore>(bridge_);
    // UI state goes to a file inside dir_, so a reopened window in the same test reads back what
    // the previous window left.
    storage_ = std::make_unique<LocalStorage>(dir_.filePath("ls.json"));
  }

  std::string dbPath() const { return dir_.filePath("zantro.db").toStdString(); }
  // Each call opens a new handle on the same file. Assertions made through it therefore read what
  // was really written, not what the window holds in memory.
  std::unique_ptr<db::Repository> repository() const { return db::Repository::forFile(dbPath()); }

  // A stored collection "Shop" with an active environment "Old", before the window opens.
  void addShop() {
    Collection collection;
    collection.id = shopId_;
    collection.name = "Shop";
    collection.createdAt = collection.updatedAt = "2026-01-01T00:00:00.000Z";
    ASSERT_TRUE(repository()->upsertCollection(collection).ok());
    Environment old;
    old.id = oldEnvironmentId_;
    old.collectionId = shopId_;
    old.name = "Old";
    // The seeded environment starts active, so the tests can show that an import moves the active
    // flag away from it.
    old.isActive = true;
    old.createdAt = old.updatedAt = collection.createdAt;
    ASSERT_TRUE(repository()->environments().save(old).ok());
  }

  // Calling this again after state_.reset() acts as the next launch over the same database, local
  // storage and keyring.
  void open() {
    AppState::Options options;
    options.secretStore = secretStore_;
    options.importConverters = host::import::importConverters(bridge_);
    state_ = std::make_unique<AppState>(*storage_, options);
    // The repository must be attached before hydrate(), which loads from it asynchronously;
    // waitUntil polls until the frame reports it has finished.
    state_->setRepository(db::Repository::forFile(dbPath()));
    state_->hydrate();
    ASSERT_TRUE(test::waitUntil([&] { return state_->frame()->hydrated(); }));
    ASSERT_FALSE(state_->frame()->hasInitError()) << state_->frame()->initError().toStdString();
  }

  ImportStore& imports() { return *state_->imports(); }
  // When loading fails, the failure is recorded without stopping the test and an empty snapshot
  // comes back. Later size checks then fail instead of reading a missing value.
  db::Snapshot stored() {
    Result<db::Snapshot> snapshot = repository()->loadSnapshot();
    EXPECT_TRUE(snapshot.ok());
    return snapshot.ok() ? std::move(snapshot).value() : db::Snapshot{};
  }
  // The keyring key is built from the "env" scope, the environment id and the variable id. nullopt
  // comes back both when no value exists and when the lookup fails; the lookup failure is also
  // recorded as a test failure.
  std::optional<std::string> secret(const std::string& environmentId, const std::string& variableId) {
    Result<std::optional<std::string>> value =
        awaitTask(secretStore_->get(environments::secretKey("env", environmentId, variableId)));
    EXPECT_TRUE(value.ok());
    return value.ok() ? value.value() : std::nullopt;
  }
  // The list is walked from its end, so this returns the most recent toast of that kind. An empty
  // QString means none was shown.
  QString lastToast(const char* kind) {
    const std::vector<app_state::Toast> toasts = state_->toasts()->toasts();
    for (auto it = toasts.rbegin(); it != toasts.rend(); ++it)
      if (it->kind == QLatin1String(kind)) return it->message;
    return {};
  }
  // The pointer points into the given environment, so it is only valid while that object lives.
  // nullptr means no variable has that key.
  static const Variable* variable(const Environment& environment, const std::string& key) {
    for (const Variable& v : environment.variables)
      if (v.key == key) return &v;
    return nullptr;
  }
  // Returns the first environment with that name, or nullptr. The pointer stays valid only while
  // the list does.
  static const Environment* environmentNamed(const std::vector<Environment>& list, const std::string& name) {
    for (const Environment& e : list)
      if (e.name == name) return &e;
    return nullptr;
  }

  // Members are destroyed in reverse order, so state_ goes first and is gone before the storage,
  // bridge and directory it was built over.
  QTemporaryDir dir_;
  host::HostState hostState_;
  host::Bridge bridge_;
  std::shared_ptr<secrets::SecretStore> secretStore_;
  std::unique_ptr<LocalStorage> storage_;
  std::unique_ptr<AppState> state_;
  // New ids are made for each test, so seeded rows never collide across tests in the same process.
  const std::string shopId_ = newId();
  const std::string oldEnvironmentId_ = newId();
};

TEST_F(ImportStoreTest, PostmanCollectionIsStoredSelectedAndMadeActive) {
  addShop();
  open();
  // The dialog is opened on the import tab first, so the test can check that a successful import
  // closes it.
  imports().setImportOpen(true, QStringLiteral("postman"));
  const ImportOutcome outcome = awaitTask(imports().importPostmanText(kCollection));
  ASSERT_TRUE(outcome.stored) << outcome.error;
  ASSERT_TRUE(outcome.collectionId && outcome.environmentId);

  // Three env variables: baseUrl and apiKey come from the collection variables, and token comes
  // from the {{ token }} placeholder in the Authorization header.
  EXPECT_EQ(lastToast("success"),
            QStringLiteral("Imported \u201CShop API\u201D \u2014 1 request, 1 folder \u00b7 3 env variables"));
  EXPECT_FALSE(imports().importOpen());
  EXPECT_EQ(state_->tree()->activeCollectionId(), outcome.collectionId);
  // Only the new collection is expanded; the seeded Shop collection stays collapsed.
  EXPECT_EQ(state_->tree()->expandedCollectionIds(), std::vector<std::string>{*outcome.collectionId});
  EXPECT_EQ(state_->frame()->rightSidebarTab(), QStringLiteral("variables"));
  EXPECT_EQ(state_->variables()->activeEnvironmentId().toStdString(), *outcome.environmentId);
  EXPECT_EQ(state_->requests().size(), 1u);
  EXPECT_EQ(state_->folders().size(), 1u);

  // The file: the new rows, one active environment, secret values blank and in the keyring.
  const db::Snapshot snapshot = stored();
  // The seeded Shop plus the imported collection.
  ASSERT_EQ(snapshot.collections.size(), 2u);
  ASSERT_EQ(snapshot.requests.size(), 1u);
  // The request is filed under the "Users" folder, which is the only folder the import creates.
  EXPECT_EQ(snapshot.requests[0].folderId, outcome.folderIds.at(0));
  const Environment* imported = environmentNamed(snapshot.environments, "Shop API Environment");
  const Environment* old = environmentNamed(snapshot.environments, "Old");
  ASSERT_TRUE(imported && old);
  EXPECT_TRUE(imported->isActive);
  // The imported environment belongs to the new collection, yet activating it still cleared the
  // flag on Old, which belongs to Shop.
  EXPECT_FALSE(old->isActive);
  const Variable* apiKey = variable(*imported, "apiKey");
  const Variable* token = variable(*imported, "token");
  ASSERT_TRUE(apiKey && token);
  // apiKey is marked secret because of its name. Its row keeps a blank value while the keyring
  // holds "k-1".
  EXPECT_TRUE(apiKey->secret);
  EXPECT_EQ(apiKey->value, "");
  EXPECT_EQ(secret(imported->id, apiKey->id), std::optional<std::string>("k-1"));
  // token had no value in the collection and is still marked secret.
  EXPECT_TRUE(token->secret);
  EXPECT_EQ(variable(*imported, "baseUrl")->value, "https://h.test");

  // The next launch sees the secret value again.
  state_.reset();
  open();
  const Environment* reloaded = state_->variables()->activeEnvironment();
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(variable(*reloaded, "apiKey")->value, "k-1");
}

TEST_F(ImportStoreTest, EnvironmentExportGoesToTheSelectedCollection) {
  addShop();
  open();
  imports().setImportOpen(true, QStringLiteral("postman"));
  QFile file(test::fixturePath(QStringLiteral("postman/staging.postman_environment.json")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const std::string text = file.readAll().toStdString();

  // An environment export carries no collection of its own, so with none selected the import has
  // nowhere to go and must be refused.
  state_->tree()->setActiveCollection(std::nullopt);
  ImportOutcome outcome = awaitTask(imports().importPostmanText(text));
  EXPECT_FALSE(outcome.stored);
  EXPECT_EQ(lastToast("danger"), QStringLiteral("Select a collection before importing an environment"));
  EXPECT_TRUE(imports().importOpen());
  // Only the seeded Old environment is stored after the refusal.
  EXPECT_EQ(stored().environments.size(), 1u);

  state_->tree()->setActiveCollection(shopId_);
  outcome = awaitTask(imports().importPostmanText(text));
  ASSERT_TRUE(outcome.stored) << outcome.error;
  // The count of five comes from the fixture file.
  EXPECT_EQ(lastToast("success"), QStringLiteral("Imported environment \u201CStaging\u201D (5 variables)"));
  EXPECT_FALSE(imports().importOpen());
  EXPECT_EQ(state_->frame()->rightSidebarTab(), QStringLiteral("variables"));
  const db::Snapshot snapshot = stored();
  const Environment* staging = environmentNamed(snapshot.environments, "Staging");
  ASSERT_NE(staging, nullptr);
  EXPECT_EQ(staging->collectionId, shopId_);
  EXPECT_TRUE(staging->isActive);
  // The active flag moves to Staging within Shop's environments.
  EXPECT_FALSE(environmentNamed(snapshot.environments, "Old")->isActive);
  const Variable* signingKey = variable(*staging, "signingKey");
  ASSERT_NE(signingKey, nullptr);
  EXPECT_EQ(signingKey->value, "");
  // signingKey is treated as secret: the stored row is blank and the keyring holds the value.
  EXPECT_EQ(secret(staging->id, signingKey->id), std::optional<std::string>("s3cr3t"));
}

TEST_F(ImportStoreTest, RefusedFilesChangeNothing) {
  addShop();
  open();
  // The v1 fixture is a well-formed collection in an older format, which must be refused with the
  // format message rather than a parse error.
  QFile v1(test::fixturePath(QStringLiteral("postman/v1.postman_collection.json")));
  ASSERT_TRUE(v1.open(QIODevice::ReadOnly));
  struct Case {
    std::string text;
    QString toast;  // empty: the parser's own message, whatever it is
  };
  // The cases are a v1 collection, a JSON array, truncated JSON, and 600 levels of nesting. The
  // last two only need some parser message.
  const std::vector<Case> cases{
      {v1.readAll().toStdString(), QStringLiteral("Not a Postman Collection v2.1 or environment export")},
      {"[1, 2]", QStringLiteral("Not a Postman Collection v2.1 or environment export")},
      {"{\"item\": [", QString()},
      {std::string(600, '[') + std::string(600, ']'), QString()},
  };
  imports().setImportOpen(true, QStringLiteral("postman"));
  for (const Case& c : cases) {
    // The toast count is taken before each case, so each refusal must add exactly one toast.
    const int before = state_->toasts()->count();
    const ImportOutcome outcome = awaitTask(imports().importPostmanText(c.text));
    EXPECT_FALSE(outcome.stored) << c.text.substr(0, 40);
    EXPECT_EQ(state_->toasts()->count(), before + 1);
    const QString shown = lastToast("danger");
    if (c.toast.isEmpty()) {
      EXPECT_FALSE(shown.isEmpty());
    } else {
      EXPECT_EQ(shown, c.toast);
    }
    EXPECT_TRUE(imports().importOpen());
    // A refusal must clear busy, or the dialog would stay locked for the next attempt.
    EXPECT_FALSE(imports().busy());
  }
  const db::Snapshot snapshot = stored();
  EXPECT_EQ(snapshot.collections.size(), 1u);
  EXPECT_EQ(snapshot.environments.size(), 1u);
  // Neither the file nor the window gained a collection from any refused case.
  EXPECT_EQ(state_->collections().size(), 1u);
}

TEST_F(ImportStoreTest, AFailedWriteLeavesNothingHalfStored) {
  addShop();
  // Requests cannot be written: the collection and folder written before them must go too.
  {
    // The trigger lives in the database file, so the window's own connection hits it too. Every
    // insert into requests aborts with that text, after the import has already written its
    // collection and folder.
    std::unique_ptr<db::Repository> repo = repository();
    Result<db::Database*> handle = repo->getDb();
    ASSERT_TRUE(handle.ok());
    ASSERT_TRUE((*handle)
                    ->exec("CREATE TRIGGER refuse_requests BEFORE INSERT ON requests "
                           "BEGIN SELECT RAISE(ABORT, 'disk is full'); END")
                    .ok());
  }
  // The handle used to add the trigger is closed at the end of the block above, before the window
  // opens the file.
  open();
  imports().setImportOpen(true, QStringLiteral("postman"));
  const ImportOutcome outcome = awaitTask(imports().importPostmanText(kCollection));
  EXPECT_FALSE(outcome.stored);
  // The toast carries SQLite's abort text, which shows the database error reaches the user.
  EXPECT_TRUE(lastToast("danger").contains(QStringLiteral("disk is full"))) << lastToast("danger").toStdString();
  EXPECT_TRUE(imports().importOpen());
  EXPECT_EQ(state_->collections().size(), 1u);
  // The active environment did not move to the half-imported one.
  EXPECT_EQ(state_->variables()->activeEnvironmentId().toStdString(), oldEnvironmentId_);
  const db::Snapshot snapshot = stored();
  EXPECT_EQ(snapshot.collections.size(), 1u);
  EXPECT_TRUE(snapshot.folders.empty());
  ASSERT_EQ(snapshot.environments.size(), 1u);
  // Old is the only environment and is still active, so the deactivation was rolled back along
  // with the rows.
  EXPECT_TRUE(snapshot.environments[0].isActive);
}

TEST_F(ImportStoreTest, CurlIntoACollectionCreatesThenExtendsTheHostEnvironment) {
  open();  // no collection yet: the import makes one named after the host
  // Opened without naming a tab, unlike the Postman and Swagger tests.
  imports().setImportOpen(true);
  // The final true asks for the request to be stored. The host and port become both the collection
  // name "h.test:8443" and the baseUrl value, and the bearer value becomes a token variable: two
  // env variables.
  ImportOutcome first =
      awaitTask(imports().importCurl("curl https://h.test:8443/v1/items -H 'Authorization: Bearer t-1'", true));
  ASSERT_TRUE(first.stored) << first.error;
  EXPECT_EQ(lastToast("success"), QStringLiteral("Imported GET \u201Citems\u201D \u00b7 2 env variables"));
  ASSERT_EQ(state_->collections().size(), 1u);
  EXPECT_EQ(state_->collections()[0].name, "h.test:8443");
  EXPECT_EQ(state_->tree()->activeCollectionId(), first.collectionId);
  // The stored request is opened as the active tab.
  EXPECT_EQ(state_->tabs()->activeRequestId().toStdString(), first.requestIds.at(0));
  EXPECT_FALSE(imports().importOpen());

  // A second command for the same host: the environment keeps its values and gains the new keys.
  Environment edited = *state_->variables()->activeEnvironment();
  for (Variable& v : edited.variables)
    if (v.key == "baseUrl") v.value = "https://staging.h.test:8443";
  ASSERT_TRUE(awaitTask(state_->variables()->saveEnvironment(edited)).ok());
  imports().setImportOpen(true);
  // Three env variables: baseUrl again, plus username and password taken from -u bob:pw.
  ImportOutcome second = awaitTask(imports().importCurl("curl -u bob:pw https://h.test:8443/v2/orders", true));
  ASSERT_TRUE(second.stored) << second.error;
  // Both imports share the same collection and the same environment.
  EXPECT_EQ(second.collectionId, first.collectionId);
  EXPECT_EQ(second.environmentId, first.environmentId);
  EXPECT_EQ(lastToast("success"), QStringLiteral("Imported GET \u201Corders\u201D \u00b7 3 env variables"));

  const db::Snapshot snapshot = stored();
  ASSERT_EQ(snapshot.requests.size(), 2u);
  // Requests are ordered by import: the first gets sortOrder 0 and the second 1.
  for (const Request& r : snapshot.requests) EXPECT_EQ(r.sortOrder, r.id == first.requestIds[0] ? 0 : 1);
  ASSERT_EQ(snapshot.environments.size(), 1u);
  const Environment& environment = snapshot.environments[0];
  EXPECT_TRUE(environment.isActive);
  std::vector<std::string> keys;
  for (const Variable& v : environment.variables) keys.push_back(v.key);
  // Existing keys keep their places and new keys are appended in the order the command gives them.
  EXPECT_EQ(keys, (std::vector<std::string>{"baseUrl", "token", "username", "password"}));
  EXPECT_EQ(variable(environment, "baseUrl")->value, "https://staging.h.test:8443");
  EXPECT_EQ(variable(environment, "token")->value, "");
  // token and password are stored blank in their rows, with the values in the keyring.
  EXPECT_EQ(secret(environment.id, variable(environment, "token")->id), std::optional<std::string>("t-1"));
  EXPECT_EQ(secret(environment.id, variable(environment, "password")->id), std::optional<std::string>("pw"));
}

TEST_F(ImportStoreTest, CurlWithoutSavingOpensADirtyTabAndStoresNothing) {
  addShop();
  open();
  imports().setImportOpen(true);
  // false means do not save. The request opens as an unsaved draft in the active collection,
  // keeping its literal URL and key instead of moving them into environment variables.
  const ImportOutcome outcome =
      awaitTask(imports().importCurl("curl -X POST https://h.test/users -H 'X-Api-Key: k-9' -d '{\"a\":1}'", false));
  ASSERT_TRUE(outcome.stored) << outcome.error;
  EXPECT_EQ(lastToast("success"), QStringLiteral("Opened POST \u201Cusers\u201D without saving"));
  EXPECT_FALSE(imports().importOpen());
  const Request* draft = state_->tabs()->activeDraft();
  ASSERT_NE(draft, nullptr);
  EXPECT_EQ(draft->url, "https://h.test/users");  // values kept: nothing goes to an environment
  EXPECT_EQ(draft->auth.apiKeyValue, "k-9");
  EXPECT_EQ(draft->collectionId, shopId_);
  // No request row and no new environment were written.
  EXPECT_TRUE(stored().requests.empty());
  EXPECT_EQ(stored().environments.size(), 1u);

  // A refused command is handed back with its hint; nothing happens.
  imports().setImportOpen(true);
  // A file body cannot be read by the import. The error starts with a hint, the dialog stays open,
  // and nothing is stored.
  const ImportOutcome refused = awaitTask(imports().importCurl("curl https://h.test -d @body.json", true));
  EXPECT_FALSE(refused.stored);
  EXPECT_TRUE(refused.error.starts_with("File bodies (@path) can\u2019t be imported.")) << refused.error;
  EXPECT_TRUE(imports().importOpen());
  EXPECT_TRUE(stored().requests.empty());
}

TEST_F(ImportStoreTest, SwaggerImportsFromALoopbackServerAndReportsWhatItTried) {
  std::atomic<bool> release{true};
  std::atomic<bool> serveDocument{true};
  // The handler spins while release is false, so the test can hold a download in progress. Only
  // /openapi.json gets the document while serveDocument is true; every other path gets a 404.
  test::LoopbackHttpServer server([&](const test::ReceivedRequest& request, test::ServerConnection& connection) {
    while (!release.load()) connection.pause(std::chrono::milliseconds(10));
    if (serveDocument.load() && request.target == "/openapi.json")
      connection.respond(200, "OK", {{"Content-Type", "application/json"}}, kOpenApi);
    else
      connection.respond(404, "Not Found", {}, "");
  });
  addShop();
  open();

  // While the download waits, the dialog is locked and other imports are refused.
  imports().setImportOpen(true, QStringLiteral("swagger"));
  // From here every request to the server hangs until release is set again.
  release = false;
  bool finished = false;
  ImportOutcome outcome;
  // The continuation records the outcome and sets finished, which the wait below polls. The URL
  // given is "/docs/", so the import has to find the document by trying other paths.
  imports().importSwagger(server.url("/docs/")).then([&](ImportOutcome result) {
    outcome = std::move(result);
    finished = true;
  });
  EXPECT_TRUE(imports().busy());
  // Escape, outside clicks and tab changes are all ignored while busy; the checks below confirm
  // the dialog stays open on the same tab.
  imports().escapePressed();
  imports().outsidePressed();
  imports().setImportTab(QStringLiteral("curl"));
  EXPECT_TRUE(imports().importOpen());
  EXPECT_EQ(imports().importTab(), QStringLiteral("swagger"));
  // A second import started during the download is refused without being stored.
  EXPECT_FALSE(awaitTask(imports().importCurl("curl https://h.test", true)).stored);
  release = true;
  // The wait allows 30 seconds, because the import may try several candidate paths before one
  // answers.
  ASSERT_TRUE(test::waitUntil([&] { return finished; }, std::chrono::seconds(30)));
  ASSERT_TRUE(outcome.stored) << outcome.error;
  EXPECT_FALSE(imports().busy());
  EXPECT_FALSE(imports().importOpen());
  // The toast names the URL that actually served the document, not the one that was typed in.
  EXPECT_EQ(lastToast("success"),
            QStringLiteral("Imported \u201CPets\u201D from Swagger \u2014 1 request, 1 folder \u00b7 ") +
                QString::fromStdString(server.url("/openapi.json")));
  const db::Snapshot snapshot = stored();
  ASSERT_EQ(snapshot.requests.size(), 1u);
  // The path parameter becomes {{id}} and the integer query parameter gets the default 0.
  EXPECT_EQ(snapshot.requests[0].url, "{{baseUrl}}/pets/{{id}}?limit=0");
  const Environment* environment = environmentNamed(snapshot.environments, "Pets Environment");
  ASSERT_NE(environment, nullptr);
  // server.url("/") ends in a slash, which is dropped to get the bare origin.
  std::string origin = server.url("/");
  origin.pop_back();
  EXPECT_EQ(variable(*environment, "baseUrl")->value, origin + "/api");
  EXPECT_TRUE(variable(*environment, "token")->secret);

  // Nothing at any candidate: the whole message stays for the dialog, and nothing is stored.
  serveDocument = false;
  imports().setImportOpen(true, QStringLiteral("swagger"));
  const ImportOutcome failed = awaitTask(imports().importSwagger(server.url("/nothing/here")));
  EXPECT_FALSE(failed.stored);
  const QString message = imports().swaggerError();
  EXPECT_TRUE(message.startsWith(QStringLiteral("Could not load an OpenAPI document from that URL.\nTried:\n")))
      << message.toStdString();
  // The expected count fixes the number of lines in the message, so any change to the candidate
  // paths tried changes it.
  EXPECT_EQ(message.count(QLatin1Char('\n')), 1 + 8);
  EXPECT_TRUE(
      message.contains(QString::fromStdString(server.url("/nothing/here")) + QStringLiteral(" \u2192 HTTP 404")));
  EXPECT_TRUE(imports().importOpen());
  // Still only the seeded Shop collection and the one imported above.
  EXPECT_EQ(stored().collections.size(), 2u);
}

}  // namespace
}  // namespace vexlo::core::imports
