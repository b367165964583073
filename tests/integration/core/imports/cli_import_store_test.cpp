// `vexlo-cli import …` without --preview as scripts use it: what is stored in the user's database and
// keyring, the JSON printed, and the exit statuses.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>

#include <memory>
#include <string>
#include <vector>

#include "core/app_paths.h"
#include "core/db/repository.h"
#include "core/environments/secret_values.h"
#include "core/json.h"
#include "host/bridge.h"
#include "host/commands.h"
#include "host/host_state.h"
#include "host/secrets/bridge_secret_store.h"
#include "support/await_task.h"
#include "support/loopback_http_server.h"
#include "support/test_env.h"

namespace vexlo::test {
namespace {

using core::Json;
using Keys = std::vector<std::string>;

// Collects top-level keys in iteration order. The expected lists are not alphabetical, so these
// checks rely on core::Json keeping keys in the order the tool printed them.
Keys keysOf(const Json& object) {
  Keys keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// Every run starts from no database; the tool and this test read the same file (the test's own
// configuration directory) and the same keyring.
class CliImportStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        << "needs a D-Bus session with an unlocked keyring: run it through scripts/test";
    // Deletes the database behind the default connection, so each test starts empty; the tool and
    // stored() resolve the same path.
    QFile::remove(core::paths::sqliteConnectionPath(QStringLiteral("sqlite:zantro.db")));
    // The bridge and secret store are only used to read back what the tool wrote into the session
    // keyring.
    host::registerCommands(bridge_, hostState_);
    secrets_ = std::make_shared<host::secrets::BridgeSecretStore>(bridge_);
  }
  // Runs the command-line tool with "import" placed before the given arguments.
  static CliRun import(const QStringList& arguments) { return runVexloCli(QStringList{"import"} + arguments); }
  // Parsing without exceptions: output that is not JSON gives a discarded value, so the key
  // comparisons fail instead of throwing.
  static Json parsed(const CliRun& run) { return Json::parse(run.out, nullptr, false); }
  static core::db::Snapshot stored() {
    // The default connection opens the same database file the tool wrote to.
    core::Result<core::db::Snapshot> snapshot = core::db::Repository::forConnection()->loadSnapshot();
    EXPECT_TRUE(snapshot.ok());
    // A failed load is recorded, and an empty snapshot is returned so the size checks fail too.
    return snapshot.ok() ? std::move(snapshot).value() : core::db::Snapshot{};
  }
  std::optional<std::string> secret(const std::string& environmentId, const std::string& variableId) {
    core::Result<std::optional<std::string>> value =
        awaitTask(secrets_->get(core::environments::secretKey("env", environmentId, variableId)));
    // A failed read and a missing entry both come back as nullopt.
    return value.ok() ? value.value() : std::nullopt;
  }
  static const Json* variable(const Json& environment, const std::string& key) {
    // Linear search of the printed variables array; nullptr when no key matches.
    for (const Json& v : environment["variables"])
      if (v["key"] == key) return &v;
    return nullptr;
  }
  // Creates input files in the temporary directory, such as a truncated JSON file.
  QString write(const QString& name, const std::string& content) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(content));
    return path;
  }

  // Holds only files made by write(); the database lives in the configuration directory.
  QTemporaryDir dir_;
  host::HostState hostState_;
  host::Bridge bridge_;
  std::shared_ptr<core::secrets::SecretStore> secrets_;
};

TEST_F(CliImportStore, CurlStoresTheRequestAndItsEnvironment) {
  // The host becomes the collection name, and the origin and bearer token are replaced by
  // {{baseUrl}} and {{token}} variables.
  const CliRun run = import({"curl", "curl https://h.test/v1/items -H 'Authorization: Bearer t-9'"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  const Json out = parsed(run);
  EXPECT_EQ(keysOf(out), (Keys{"parse", "build", "stored"}));
  EXPECT_EQ(keysOf(out["stored"]), (Keys{"collectionId", "requestId", "environmentId"}));

  const core::db::Snapshot snapshot = stored();
  ASSERT_EQ(snapshot.collections.size(), 1u);
  EXPECT_EQ(snapshot.collections[0].id, out["stored"]["collectionId"]);
  EXPECT_EQ(snapshot.collections[0].name, "h.test");
  ASSERT_EQ(snapshot.requests.size(), 1u);
  EXPECT_EQ(snapshot.requests[0].id, out["stored"]["requestId"]);
  // The origin is replaced by the placeholder and the path is kept.
  EXPECT_EQ(snapshot.requests[0].url, "{{baseUrl}}/v1/items");
  EXPECT_EQ(snapshot.requests[0].auth.bearerToken, "{{token}}");
  ASSERT_EQ(snapshot.environments.size(), 1u);
  const core::records::Environment& environment = snapshot.environments[0];
  EXPECT_EQ(environment.id, out["stored"]["environmentId"]);
  EXPECT_TRUE(environment.isActive);
  ASSERT_EQ(environment.variables.size(), 2u);
  EXPECT_EQ(environment.variables[1].key, "token");
  // The token is blank in the database and its real value is in the keyring under the environment
  // scope key.
  EXPECT_EQ(environment.variables[1].value, "");
  EXPECT_EQ(secret(environment.id, environment.variables[1].id), std::optional<std::string>("t-9"));

  // A second command goes into the same collection; a refused one stores nothing.
  ASSERT_EQ(import({"curl", "curl https://h.test/v1/orders"}).exitCode, 0);
  // Body data read from a file ("@body.json") is refused with exit status 1 and an error object of
  // message, hint and warnings.
  const CliRun refused = import({"curl", "curl https://h.test -d @body.json"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(keysOf(parsed(refused)["error"]), (Keys{"message", "hint", "warnings"}));
  const core::db::Snapshot after = stored();
  EXPECT_EQ(after.collections.size(), 1u);
  // The second curl with the same host reused the collection: one collection, two requests.
  EXPECT_EQ(after.requests.size(), 2u);
}

TEST_F(CliImportStore, PostmanStoresCollectionsAndEnvironmentsWithSecretsInTheKeyring) {
  const CliRun run = import({"postman", fixturePath(QStringLiteral("postman/seven_levels.postman_collection.json"))});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  const Json out = parsed(run);
  EXPECT_EQ(keysOf(out), (Keys{"collection", "folders", "requests", "environment", "notifications"}));
  const core::db::Snapshot snapshot = stored();
  ASSERT_EQ(snapshot.collections.size(), 1u);
  EXPECT_EQ(out["collection"]["id"], snapshot.collections[0].id);
  EXPECT_EQ(out["folders"].size(), 5u);
  EXPECT_EQ(snapshot.folders.size(), 5u);
  EXPECT_EQ(out["requests"].size(), snapshot.requests.size());
  ASSERT_EQ(out["notifications"].size(), 1u);
  EXPECT_EQ(out["notifications"][0]["kind"], "success");
  EXPECT_TRUE(out["notifications"][0]["message"].get<std::string>().starts_with("Imported \u201CSeven levels\u201D"));
  const std::string collectionId = snapshot.collections[0].id;

  const QString environmentFile = fixturePath(QStringLiteral("postman/staging.postman_environment.json"));
  struct Refusal {
    QStringList arguments;
    std::string message;
  };
  // Refused cases: an environment with no collection chosen, an unknown collection id, truncated
  // JSON (text not checked), and a v1 export.
  const std::vector<Refusal> refusals{
      {{"postman", environmentFile}, "Select a collection before importing an environment"},
      {{"postman", environmentFile, "--collection", "no-such-collection"},
       "No collection with the id no-such-collection"},
      {{"postman", write("broken.json", "{\"item\": [")}, ""},
      {{"postman", fixturePath(QStringLiteral("postman/v1.postman_collection.json"))},
       "Not a Postman Collection v2.1 or environment export"},
  };
  for (const Refusal& r : refusals) {
    const CliRun refused = import(r.arguments);
    EXPECT_EQ(refused.exitCode, 1) << r.arguments.join(' ').toStdString();
    const Json json = parsed(refused);
    // A refusal prints only a single danger notification.
    EXPECT_EQ(keysOf(json), Keys{"notifications"});
    ASSERT_EQ(json["notifications"].size(), 1u) << refused.out;
    EXPECT_EQ(json["notifications"][0]["kind"], "danger");
    if (!r.message.empty()) {
      EXPECT_EQ(json["notifications"][0]["message"], r.message);
    }
  }
  // The refusals added nothing; the one environment is the one stored by the collection import.
  EXPECT_EQ(stored().environments.size(), 1u);

  // With an existing collection id, the same environment file is accepted.
  const CliRun environment = import({"postman", environmentFile, "--collection", QString::fromStdString(collectionId)});
  ASSERT_EQ(environment.exitCode, 0) << environment.err << environment.out;
  const Json env = parsed(environment);
  // An environment-only import prints a null collection and an empty folder list.
  EXPECT_EQ(env["collection"], nullptr);
  EXPECT_EQ(env["folders"], Json::array());
  EXPECT_EQ(env["environment"]["collectionId"], collectionId);
  EXPECT_EQ(env["notifications"][0]["message"], "Imported environment \u201CStaging\u201D (5 variables)");
  const Json* signingKey = variable(env["environment"], "signingKey");
  ASSERT_NE(signingKey, nullptr);
  EXPECT_EQ((*signingKey)["value"], "");  // secret values print blank
  // The printed ids convert from Json to strings for the keyring lookup.
  EXPECT_EQ(secret(env["environment"]["id"], (*signingKey)["id"]), std::optional<std::string>("s3cr3t"));
  const core::db::Snapshot after = stored();
  ASSERT_EQ(after.environments.size(), 2u);
  // The newly imported environment is the only active one; the one from the collection import was
  // deactivated.
  for (const core::records::Environment& e : after.environments) EXPECT_EQ(e.isActive, e.name == "Staging");
}

TEST_F(CliImportStore, OpenApiStoresTheDocumentFoundOrPrintsWhatWasTried) {
  const std::string document = R"({"openapi": "3.0.0", "info": {"title": "Pets"},
    "paths": {"/pets": {"get": {"summary": "List pets"}}, "/pets/{id}": {"delete": {"tags": ["admin"]}}}})";
  // Read by the server's handler and switched off by the test before the second import.
  std::atomic<bool> serveDocument{true};
  LoopbackHttpServer server([&](const ReceivedRequest& request, ServerConnection& connection) {
    // Only this path serves the document. Every other target, the given /swagger-ui/ URL included,
    // gets 404, so success depends on the tool trying other paths.
    if (serveDocument.load() && request.target == "/v3/api-docs")
      connection.respond(200, "OK", {{"Content-Type", "application/json"}}, document);
    else
      connection.respond(404, "Not Found", {}, "");
  });
  const CliRun run = import({"openapi", QString::fromStdString(server.url("/swagger-ui/"))});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  const Json out = parsed(run);
  EXPECT_EQ(keysOf(out), (Keys{"resolvedUrl", "collection", "folders", "requests", "environment", "notifications"}));
  // resolvedUrl reports the path that answered, not the URL given.
  EXPECT_EQ(out["resolvedUrl"], server.url("/v3/api-docs"));
  EXPECT_EQ(out["folders"].size(), 2u);
  EXPECT_EQ(out["notifications"][0]["message"],
            "Imported \u201CPets\u201D from Swagger \u2014 2 requests, 2 folders \u00b7 " + server.url("/v3/api-docs"));
  const core::db::Snapshot snapshot = stored();
  ASSERT_EQ(snapshot.collections.size(), 1u);
  EXPECT_EQ(snapshot.collections[0].name, "Pets");
  EXPECT_EQ(snapshot.requests.size(), 2u);

  serveDocument = false;
  // With every path answering 404, the import fails with exit status 1 and an error text listing
  // the URLs tried.
  const CliRun failed = import({"openapi", QString::fromStdString(server.url("/nothing"))});
  EXPECT_EQ(failed.exitCode, 1);
  const Json error = parsed(failed);
  EXPECT_EQ(keysOf(error), Keys{"error"});
  EXPECT_TRUE(
      error["error"].get<std::string>().starts_with("Could not load an OpenAPI document from that URL.\nTried:\n"))
      << failed.out;
  // The failed import stored no collection.
  EXPECT_EQ(stored().collections.size(), 1u);
}

}  // namespace
}  // namespace vexlo::test
