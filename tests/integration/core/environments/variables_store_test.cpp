// VariablesStore on a real database file and the real keyring (through the secret commands).
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "core/app_state/app_state.h"
#include "core/db/repository.h"
#include "core/environments/secret_values.h"
#include "core/local_storage.h"
#include "core/records/ids.h"
#include "host/bridge.h"
#include "host/commands.h"
#include "host/host_state.h"
#include "host/secrets/bridge_secret_store.h"
#include "support/await_task.h"
#include "support/test_env.h"

namespace vexlo::core::environments {
namespace {

using namespace vexlo::core::records;
using namespace vexlo::core::app_state;

using test::awaitTask;

// Builds an enabled variable with a fresh id. The brace order is id, key, value, secret flag,
// enabled flag. Enabled is always true here, so a test that needs a disabled variable changes it
// afterwards.
Variable var(std::string key, std::string value, bool secret = false) {
  return {newId(), std::move(key), std::move(value), secret, true};
}

// The outcome of a save that must not fail: true when stored, false when refused.
bool stored(QCoro::Task<Result<bool>> task) {
  // The save coroutine runs to completion before the result is inspected.
  Result<bool> result = awaitTask(std::move(task));
  // A failed Result is recorded as a non-fatal test failure with its error text, so the caller
  // still gets false and the test goes on.
  EXPECT_TRUE(result.ok()) << (result.ok() ? std::string() : result.error());
  // A failure and a refusal (ok, but false) both give false. Only an ok result holding true counts
  // as stored.
  return result.ok() && result.value();
}

// A store whose every call fails, as a locked keyring does.
class FailingSecretStore final : public secrets::SecretStore {
 public:
  // All three operations complete with the same error, so a test can compare a failed save's error
  // text with kError exactly.
  QCoro::Task<Result<void>> set(std::string, std::string) override { co_return fail(kError); }
  QCoro::Task<Result<std::optional<std::string>>> get(std::string) override { co_return fail(kError); }
  QCoro::Task<Result<void>> remove(std::string) override { co_return fail(kError); }
  static constexpr const char* kError = "Couldn't access platform secure storage: locked";
};

// One window's state over a database file of its own, with secrets in the test session's keyring.
// `restart` drops the window and hydrates a new one from the same file, as the next launch would.
class VariablesStoreTest : public ::testing::Test {
 protected:
  // Commands are registered on the bridge before the secret store that goes through it is made.
  // The collection row is written straight into the file before the first AppState opens, so
  // hydrate finds it.
  void SetUp() override {
    // Keyring calls need a session bus, so the test stops here with a hint instead of failing
    // later on an unrelated assertion.
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        << "needs a D-Bus session with an unlocked keyring: run it through scripts/test";
    ASSERT_TRUE(dir_.isValid());
    host::registerCommands(bridge_, hostState_);
    secretStore_ = std::make_shared<host::secrets::BridgeSecretStore>(bridge_);
    storage_ = std::make_unique<LocalStorage>(dir_.filePath("ls.json"));
    Collection collection;
    collection.id = collectionId_;
    collection.name = "Shop";
    // Fixed timestamps let a later test see that saving collection variables moved updatedAt.
    collection.createdAt = collection.updatedAt = "2026-01-01T00:00:00.000Z";
    // The collection exists in the file before open(), so the active-collection provider points at
    // a real collection once hydrated.
    ASSERT_TRUE(db::Repository::forFile(dbPath())->upsertCollection(collection).ok());
    state_ = open();
  }

  // The fixture and every opened state use this one path inside the temporary directory, so
  // separate repository instances see the same rows.
  std::string dbPath() const { return dir_.filePath("zantro.db").toStdString(); }

  // Makes one window's state over the shared LocalStorage and keyring-backed secret store, then
  // hydrates it and waits. SetUp, restart and the two-window test all use it.
  std::unique_ptr<AppState> open() {
    AppState::Options options;
    options.secretStore = secretStore_;
    auto state = std::make_unique<AppState>(*storage_, options);
    state->setRepository(db::Repository::forFile(dbPath()));
    // The active collection is always the fixture's, so new environments are attached to it.
    state->variables()->setActiveCollectionProvider([this] { return std::optional<std::string>(collectionId_); });
    state->hydrate();
    // EXPECT rather than ASSERT, because a fatal assertion cannot return from a non-void function.
    // A timeout is recorded, but the state is still returned.
    EXPECT_TRUE(test::waitUntil([&] { return state->frame()->hydrated(); }));
    return state;
  }
  void restart() {
    // The old state is destroyed before the new one is built. Only the database file, LocalStorage
    // and keyring carry over, as in a fresh launch.
    state_.reset();
    state_ = open();
  }

  VariablesStore& vars() { return *state_->variables(); }
  WorkspaceData& data() { return *state_->data(); }

  // Goes through the real create flow. createEnvironment makes the new environment active and
  // opens the editor; the name and variables are then saved. Clearing the creating mark lets the
  // next createEnvironment call succeed, since only one can be in progress.
  Environment createEnvironment(const std::string& name, std::vector<Variable> variables) {
    const QString id = vars().createEnvironment();
    EXPECT_FALSE(id.isEmpty());
    // Dereferenced without a null check; this relies on createEnvironment having added the
    // environment to the workspace data.
    Environment environment = *data().findEnvironment(id.toStdString());
    environment.name = name;
    environment.variables = std::move(variables);
    Result<bool> saved = awaitTask(vars().saveEnvironment(environment));
    EXPECT_TRUE(saved.ok() && *saved) << (saved.ok() ? "refused" : saved.error());
    vars().clearCreatingEnvironment();
    // Returns the in-memory copy after the save, with fields such as isActive and collectionId as
    // the store set them.
    return *data().findEnvironment(environment.id);
  }

  // Reads the host credential store directly instead of going through the bridge. value() assumes
  // the read succeeded.
  std::optional<std::string> keyring(const std::string& key) { return hostState_.credentialStore.get(key).value(); }

  // The variables column as stored.
  std::vector<Variable> storedEnvironmentVariables(const std::string& id) {
    // A separate repository on the same file shows what was written to disk, independent of the
    // window's memory.
    auto repository = db::Repository::forFile(dbPath());
    std::optional<Environment> stored = repository->environments().get(id).value();
    // An environment missing from the file gives an empty list.
    return stored ? stored->variables : std::vector<Variable>{};
  }

  // Each toast is flattened to "kind|title|message" so a whole toast can be compared as one
  // string. An empty title shows as two bars side by side.
  std::vector<std::string> toastTexts() {
    std::vector<std::string> out;
    for (const Toast& toast : state_->toasts()->toasts())
      out.push_back(toast.kind.toStdString() + "|" + toast.title.toStdString() + "|" + toast.message.toStdString());
    return out;
  }

  // Members are destroyed in reverse order, so state_ goes first, before the storage, bridge, host
  // state and directory it uses.
  QTemporaryDir dir_;
  host::HostState hostState_;
  host::Bridge bridge_;
  std::shared_ptr<host::secrets::BridgeSecretStore> secretStore_;
  std::unique_ptr<LocalStorage> storage_;
  // A fresh id per test keeps the keyring keys of collection secrets, which contain this id, apart
  // across runs that share the session keyring.
  std::string collectionId_ = "col-" + newId();
  std::unique_ptr<AppState> state_;
};

TEST_F(VariablesStoreTest, CreatingMakesTheOnlyActiveEnvironmentAndOpensThePanel) {
  const Environment first = createEnvironment("First", {});
  const QString id = vars().createEnvironment();
  ASSERT_FALSE(id.isEmpty());
  EXPECT_EQ(vars().creatingEnvironmentId(), id);
  EXPECT_TRUE(state_->frame()->envEditorOpen());
  EXPECT_EQ(state_->frame()->rightSidebarTab(), "variables");
  // A second one cannot start while this one is being created.
  EXPECT_TRUE(vars().createEnvironment().isEmpty());
  // Creating the second environment deactivated the first; at most one environment is active.
  EXPECT_FALSE(data().findEnvironment(first.id)->isActive);
  EXPECT_EQ(vars().activeEnvironmentId(), id);
  const Environment* created = data().findEnvironment(id.toStdString());
  EXPECT_EQ(created->name, "New environment");
  EXPECT_EQ(created->collectionId, collectionId_);

  // After the restart, active flags come from the file, so both the new flag and the cleared old
  // one must have been stored.
  restart();
  EXPECT_EQ(vars().activeEnvironmentId(), id);
  EXPECT_FALSE(data().findEnvironment(first.id)->isActive);
}

TEST_F(VariablesStoreTest, SecretValuesLiveInTheKeyringAndComeBackAfterARestart) {
  Variable token = var("token", "abc", true);
  Environment environment = createEnvironment("Dev", {token, var("host", "example.test")});
  // Environment secrets are keyed by scope "env", environment id and variable id. Collection and
  // global secrets are checked below under "col:<collection>:<variable>" and
  // "global:default:<variable>".
  const std::string key = secretKey("env", environment.id, token.id);
  EXPECT_EQ(keyring(key), "abc");
  // Memory keeps the real value; only the database copy is blanked.
  EXPECT_EQ(data().findEnvironment(environment.id)->variables[0].value, "abc");
  const std::vector<Variable> stored = storedEnvironmentVariables(environment.id);
  ASSERT_EQ(stored.size(), 2u);
  // The secret is written blank to the variables column, while the plain variable keeps its value.
  EXPECT_EQ(stored[0].value, "");
  EXPECT_EQ(stored[1].value, "example.test");

  // Saved with an empty value (as when the value could not be read), the secret is kept.
  environment.variables[0].value = "";
  ASSERT_TRUE(awaitTask(vars().saveEnvironment(environment)).ok());
  EXPECT_EQ(keyring(key), "abc");
  restart();
  // On hydrate, the blank read from the file is filled from the keyring.
  EXPECT_EQ(data().findEnvironment(environment.id)->variables[0].value, "abc");

  // No longer secret: the entry goes and the value is written like any other.
  environment = *data().findEnvironment(environment.id);
  environment.variables[0].secret = false;
  environment.variables[0].value = "visible";
  ASSERT_TRUE(awaitTask(vars().saveEnvironment(environment)).ok());
  // Turning the secret flag off deletes the keyring entry.
  EXPECT_EQ(keyring(key), std::nullopt);
  EXPECT_EQ(storedEnvironmentVariables(environment.id)[0].value, "visible");
  restart();
  EXPECT_EQ(data().findEnvironment(environment.id)->variables[0].value, "visible");
}

TEST_F(VariablesStoreTest, CollectionAndGlobalSecretsUseTheirScopeKeys) {
  Variable apiKey = var("api_key", "col-secret", true);
  Variable global = var("password", "global-secret", true);
  ASSERT_TRUE(stored(vars().saveCollectionVariables(collectionId_, {apiKey, var("base", "/v1")})));
  ASSERT_TRUE(stored(vars().saveGlobalVariables({global})));
  EXPECT_EQ(keyring("col:" + collectionId_ + ":" + apiKey.id), "col-secret");
  EXPECT_EQ(keyring("global:default:" + global.id), "global-secret");
  // Saving collection variables also moves the collection's updatedAt away from the fixed value
  // set in SetUp.
  EXPECT_NE(data().findCollection(collectionId_)->updatedAt, "2026-01-01T00:00:00.000Z");

  restart();
  ASSERT_EQ(data().globals.size(), 1u);
  // Globals come back after the restart with the secret value taken from the keyring.
  EXPECT_EQ(data().globals[0].value, "global-secret");
  const Collection* collection = data().findCollection(collectionId_);
  ASSERT_EQ(collection->variables.size(), 2u);
  EXPECT_EQ(collection->variables[0].value, "col-secret");
  EXPECT_EQ(collection->variables[1].value, "/v1");
}

TEST_F(VariablesStoreTest, SecretValuesNeverReachTheDatabaseFileOrTheSyncQueue) {
  // Signed in, in the personal workspace: environments, globals and the workspace's collection
  // are all queued for the cloud.
  db::Repository* repository = state_->repository();
  // Push enabled and a user id set, so repository writes are queued for sync.
  repository->setSyncPushEnabled([] { return true; });
  repository->setUserSyncUserId([] { return std::optional<std::string>("user-1"); });
  Workspace personal{"ws-1", "Personal", true, std::string("user-1"), "2026-01-01T00:00:00.000Z"};
  data().signedIn = true;
  data().currentWorkspace = personal;
  // Putting the collection in the personal workspace makes its changes queue too.
  data().findCollection(collectionId_)->workspaceId = personal.id;

  // Random suffixes make sure a match can only come from these saves, not from earlier runs or
  // unrelated bytes.
  const std::string envSecret = "s3cr3t-env-" + newId();
  const std::string colSecret = "s3cr3t-col-" + newId();
  const std::string globalSecret = "s3cr3t-global-" + newId();
  const std::string visible = "visible-" + newId();
  createEnvironment("Dev", {var("token", envSecret, true), var("host", visible)});
  ASSERT_TRUE(stored(vars().saveCollectionVariables(collectionId_, {var("api_key", colSecret, true)})));
  ASSERT_TRUE(stored(vars().saveGlobalVariables({var("password", globalSecret, true)})));
  // The upsert path saves the environment again; its new secret value must stay out of the queue
  // as well.
  ASSERT_TRUE(stored(vars().upsertEnvironmentVariable("token", envSecret + "-2")));

  std::vector<std::string> tables;
  // Each queued payload is searched for all three secrets. An entry without a payload is searched
  // as an empty string.
  for (const db::SyncQueueEntry& entry : repository->listSyncQueue().value()) {
    tables.push_back(entry.tableName);
    const std::string payload = entry.payload.value_or("");
    for (const std::string& secret : {envSecret, colSecret, globalSecret})
      EXPECT_EQ(payload.find(secret), std::string::npos) << entry.tableName;
  }
  std::sort(tables.begin(), tables.end());
  // Exactly three entries, one per table. The environment's two saves (create and upsert) leave a
  // single user_environments entry.
  EXPECT_EQ(tables, (std::vector<std::string>{"collections", "user_environments", "user_globals"}));

  state_.reset();  // closes the connection; the write-ahead log is scanned as well, should it remain
  std::string bytes;
  // Besides the main file, any write-ahead or rollback journal left beside it is read. Files that
  // are not there fail to open and are skipped.
  for (const char* suffix : {"", "-wal", "-journal"}) {
    QFile file(QString::fromStdString(dbPath() + suffix));
    if (file.open(QIODevice::ReadOnly)) bytes += file.readAll().toStdString();
  }
  // Control check: if the plain value cannot be found, the scan is not reading the stored data,
  // and the absence checks below would pass without meaning anything.
  ASSERT_NE(bytes.find(visible), std::string::npos) << "the scan must see what is written";
  for (const std::string& secret : {envSecret, colSecret, globalSecret})
    EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
}

TEST_F(VariablesStoreTest, AFailingSecretStoreStopsTheSaveBeforeTheDatabase) {
  Environment environment = createEnvironment("Dev", {var("host", "a")});
  // The store is swapped on the live VariablesStore, so setup used the working keyring and only
  // the later saves fail.
  vars().setSecretStore(std::make_shared<FailingSecretStore>());
  environment.variables.push_back(var("token", "abc", true));
  // The new secret has to reach the store before the database write. The store's failure returns
  // its own error, and neither the file nor memory changes.
  Result<bool> saved = awaitTask(vars().saveEnvironment(environment));
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), FailingSecretStore::kError);
  // Only the original host variable remains, on disk and in memory.
  EXPECT_EQ(storedEnvironmentVariables(environment.id).size(), 1u);
  EXPECT_EQ(data().findEnvironment(environment.id)->variables.size(), 1u);
  Result<bool> globals = awaitTask(vars().saveGlobalVariables({var("password", "x", true)}));
  EXPECT_FALSE(globals.ok());
  // Global saves follow the same rule: a secret that cannot be stored leaves the globals empty.
  EXPECT_TRUE(data().globals.empty());
}

TEST_F(VariablesStoreTest, UpsertSetsATrimmedKeyInTheActiveEnvironment) {
  // Without an active environment: a hint, and the panel opens.
  EXPECT_FALSE(stored(vars().upsertEnvironmentVariable("token", "x")));
  // The hint toast has no title, hence the two bars in a row.
  EXPECT_EQ(toastTexts().back(), "info||Select or create an environment first");
  EXPECT_TRUE(state_->frame()->envEditorOpen());

  Variable token = var("token", "old");
  token.enabled = false;
  const Environment environment = createEnvironment("Dev", {token});
  // A key of only spaces trims to empty and is refused.
  EXPECT_FALSE(stored(vars().upsertEnvironmentVariable("   ", "x")));
  // The surrounding spaces are trimmed, so the key matches the existing "token" variable and
  // updates it.
  ASSERT_TRUE(stored(vars().upsertEnvironmentVariable(" token ", "new")));
  EXPECT_EQ(toastTexts().back(), "success||Updated {{token}} in \u201CDev\u201D");
  ASSERT_TRUE(stored(vars().upsertEnvironmentVariable("region", "eu")));
  EXPECT_EQ(toastTexts().back(), "success||Added {{region}} to \u201CDev\u201D");

  restart();
  const std::vector<Variable>& variables = data().findEnvironment(environment.id)->variables;
  ASSERT_EQ(variables.size(), 2u);
  // The update keeps the variable's id and secret flag, replaces the value, and sets enabled back
  // to true although it was false.
  EXPECT_EQ(variables[0], (Variable{token.id, "token", "new", false, true}));
  // A key not yet present is appended at the end as a plain variable.
  EXPECT_EQ(variables[1].key, "region");
  EXPECT_EQ(variables[1].value, "eu");
  EXPECT_FALSE(variables[1].secret);
}

TEST_F(VariablesStoreTest, DeletingTheActiveEnvironmentLeavesNoneActiveAndRemovesItsSecrets) {
  // Created first, so it is already inactive once Dev is created and made active.
  const Environment other = createEnvironment("Other", {});
  Variable token = var("token", "abc", true);
  const Environment environment = createEnvironment("Dev", {token});
  const std::string key = secretKey("env", environment.id, token.id);
  ASSERT_EQ(keyring(key), "abc");
  ASSERT_EQ(vars().activeEnvironmentId().toStdString(), environment.id);

  ASSERT_TRUE(vars().deleteEnvironment(QString::fromStdString(environment.id)));
  EXPECT_EQ(toastTexts().back(), "success||Deleted environment \u201CDev\u201D");
  EXPECT_EQ(data().findEnvironment(environment.id), nullptr);
  EXPECT_TRUE(vars().activeEnvironmentId().isEmpty());
  // Polled rather than checked once, so the keyring removal may finish after deleteEnvironment has
  // returned.
  EXPECT_TRUE(test::waitUntil([&] { return !keyring(key); }));
  restart();
  EXPECT_EQ(data().environments.size(), 1u);
  // Deleting the active environment does not make the remaining one active.
  EXPECT_FALSE(data().findEnvironment(other.id)->isActive);
}

TEST_F(VariablesStoreTest, AnOlderCopyCannotMakeASecondEnvironmentActive) {
  const Environment dev = createEnvironment("Dev", {});
  const Environment prod = createEnvironment("Prod", {});
  ASSERT_TRUE(vars().setActiveEnvironment(QString::fromStdString(collectionId_), QString::fromStdString(dev.id)));
  // `prod` was copied while it was active; an editor saving that copy must not reactivate it.
  Environment staleProd = prod;
  staleProd.name = "Production";
  // The stale copy still says isActive true, yet the save keeps Dev active; only the other edited
  // fields such as the name take effect.
  ASSERT_TRUE(stored(vars().saveEnvironment(staleProd)));
  EXPECT_EQ(vars().activeEnvironmentId().toStdString(), dev.id);
  restart();
  EXPECT_EQ(vars().activeEnvironmentId().toStdString(), dev.id);
  EXPECT_EQ(data().findEnvironment(prod.id)->name, "Production");
}

TEST_F(VariablesStoreTest, EveryWindowOnTheFileFollowsTheActiveEnvironment) {
  const Environment dev = createEnvironment("Dev", {});
  const Environment prod = createEnvironment("Prod", {});
  // A second window over the same database file.
  std::unique_ptr<AppState> second = open();
  ASSERT_EQ(second->variables()->activeEnvironmentId().toStdString(), prod.id);

  ASSERT_TRUE(vars().setActiveEnvironment(QString::fromStdString(collectionId_), QString::fromStdString(dev.id)));
  // The second window follows the change at once, without a restart.
  EXPECT_EQ(second->variables()->activeEnvironmentId().toStdString(), dev.id);
  // Empty ids clear the active environment, and the first window sees that too.
  ASSERT_TRUE(second->variables()->setActiveEnvironment(QString(), QString()));
  EXPECT_TRUE(vars().activeEnvironmentId().isEmpty());
  EXPECT_FALSE(data().findEnvironment(dev.id)->isActive);
}

TEST_F(VariablesStoreTest, TheScopeFollowsTheListsWithRealSecretValues) {
  // The scope revision must rise after any of the three list saves.
  const int before = vars().scopeRevision();
  createEnvironment("Dev", {var("host", "env-host"), var("token", "t0k", true)});
  ASSERT_TRUE(stored(vars().saveCollectionVariables(collectionId_, {var("host", "col-host")})));
  ASSERT_TRUE(stored(vars().saveGlobalVariables({var("region", "eu")})));
  EXPECT_GT(vars().scopeRevision(), before);

  variables::ResolveScope scope = vars().resolveScope(collectionId_);
  EXPECT_EQ(scope.environmentName, "Dev");
  EXPECT_EQ(scope.collectionName, "Shop");
  ASSERT_EQ(scope.environment.size(), 2u);
  // Scope values hold the real secret from memory, not the blank stored in the file.
  EXPECT_EQ(scope.environment[1].value, "t0k");
  ASSERT_EQ(scope.collection.size(), 1u);
  ASSERT_EQ(scope.global.size(), 1u);

  // The active environment applies to any collection; an unknown one has no variables.
  scope = vars().resolveScope("elsewhere");
  EXPECT_EQ(scope.environment.size(), 2u);
  EXPECT_TRUE(scope.collection.empty());
  // collectionName is empty for a collection that does not exist.
  EXPECT_FALSE(scope.collectionName);

  ASSERT_TRUE(vars().setActiveEnvironment(QString(), QString()));
  // With no active environment, the environment layer of the scope is empty.
  EXPECT_TRUE(vars().resolveScope(collectionId_).environment.empty());
}

TEST_F(VariablesStoreTest, AViewerIsToldOnceInAWhileAndChangesNothingShared) {
  const Environment environment = createEnvironment("Dev", {var("host", "a")});
  std::int64_t now = 1000;
  // An injected clock lets the test step time exactly instead of sleeping.
  vars().setMonotonicClock([&now] { return now; });
  data().signedIn = true;
  // A team workspace, not the personal one, with the viewer role: shared changes are refused.
  data().currentWorkspace = Workspace{"team", "Team", false, std::string("owner-1"), "2026-01-01T00:00:00.000Z"};
  data().currentRole = QStringLiteral("viewer");
  const std::size_t toastsBefore = toastTexts().size();

  Environment changed = environment;
  changed.name = "Changed";
  EXPECT_TRUE(vars().createEnvironment().isEmpty());
  EXPECT_FALSE(stored(vars().saveEnvironment(changed)));
  EXPECT_FALSE(stored(vars().upsertEnvironmentVariable("host", "b")));
  EXPECT_FALSE(stored(vars().saveCollectionVariables(collectionId_, {var("x", "1")})));
  EXPECT_FALSE(vars().deleteEnvironment(QString::fromStdString(environment.id)));
  const std::vector<std::string> viewOnly = {
      "viewOnly|Can't save in this workspace|View-only: you can change variable values to try requests on this "
      "device, but environment and collection changes won't be saved for the team."};
  std::vector<std::string> shown = toastTexts();
  shown.erase(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(toastsBefore));
  // Five refused actions at the same clock value produce a single toast.
  EXPECT_EQ(shown, viewOnly);

  // Traced: the first toast came at 1000. At 8999 a refusal shows nothing new; at 9000, 8000 units
  // after the first, it shows again.
  now += 7999;
  EXPECT_TRUE(vars().createEnvironment().isEmpty());
  EXPECT_EQ(toastTexts().size(), toastsBefore + 1);
  now += 1;
  EXPECT_TRUE(vars().createEnvironment().isEmpty());
  EXPECT_EQ(toastTexts().size(), toastsBefore + 2);

  // Globals and the choice of the active environment are personal.
  EXPECT_TRUE(stored(vars().saveGlobalVariables({var("mine", "1")})));
  EXPECT_TRUE(vars().setActiveEnvironment(QString(), QString()));
  EXPECT_EQ(toastTexts().size(), toastsBefore + 2);
  EXPECT_EQ(data().findEnvironment(environment.id)->name, "Dev");
  // The shared environment is untouched in memory and in the file.
  EXPECT_EQ(storedEnvironmentVariables(environment.id).size(), 1u);
}

TEST_F(VariablesStoreTest, TheKeepsNothingModeKeepsSecretsInMemoryOnly) {
  AppState::Options options;
  // Ephemeral mode, with no repository or secret store configured.
  options.ephemeral = true;
  AppState ephemeral(*storage_, options);
  ephemeral.hydrate();
  ASSERT_TRUE(test::waitUntil([&] { return ephemeral.frame()->hydrated(); }));
  Variable token = var("token", "abc", true);
  ASSERT_TRUE(stored(ephemeral.variables()->saveGlobalVariables({token})));
  // Nothing reaches the keyring; the secret lives only in the process's memory.
  EXPECT_EQ(keyring(secretKey("global", "default", token.id)), std::nullopt);
  ASSERT_EQ(ephemeral.globals().size(), 1u);
  EXPECT_EQ(ephemeral.globals()[0].value, "abc");
  // What a reload reads back from its database (blank) is filled from the memory map.
  Variable blank = token;
  blank.value.clear();
  // The third list is the globals, as filled.globals shows; its blank secret is filled from memory
  // by variable id.
  const VariableLists filled = awaitTask(ephemeral.variables()->fillSecretValues({{}, {}, {blank}}));
  EXPECT_EQ(filled.globals[0].value, "abc");
}

}  // namespace
}  // namespace vexlo::core::environments
