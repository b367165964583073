// `vexlo-cli send`: one request through the window's send pipeline, headless, with a JSON report.
#include "app/cli_send.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <optional>

#include "app/cli_headless_state.h"
#include "core/app_state/app_state.h"
#include "core/db/repository.h"
#include "core/json.h"
#include "core/local_storage.h"
#include "core/records/ids.h"
#include "core/records/record_json.h"

namespace vexlo::cli {

namespace {

using core::Json;
namespace records = core::records;

// Printed to stderr when parseArguments rejects the command line; runSend then returns 2 without
// building any state.
constexpr const char* kUsage =
    "usage: vexlo-cli send <request-id | request.json> [--environment <name> | --environment-file "
    "<environment.json>] [--globals-file <variables.json>]\n";

// The parsed command line: target is either a path to a request file or a stored request id, and
// at most one of environmentName and environmentFile is set.
struct SendArguments {
  QString target;
  std::optional<QString> environmentName;
  std::optional<QString> environmentFile;
  std::optional<QString> globalsFile;
};

// Accepts each option at most once and exactly one positional target; a repeated option, an option
// with no value, an unknown "--" argument or a second positional makes it answer nullopt. For
// example "abc --environment dev" yields target "abc" with environmentName "dev", while "a b" or a
// lone "--environment" yield nullopt.
std::optional<SendArguments> parseArguments(const QStringList& arguments) {
  SendArguments out;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments.at(i);
    // Stores the argument after the option in slot and moves i past it, so the value is not read
    // again as a target; refuses when the slot is already filled (a duplicate option) or nothing
    // follows.
    const auto value = [&](std::optional<QString>& slot) {
      if (slot || i + 1 >= arguments.size()) return false;
      slot = arguments.at(++i);
      return true;
    };
    if (argument == QLatin1String("--environment")) {
      if (!value(out.environmentName)) return std::nullopt;
    } else if (argument == QLatin1String("--environment-file")) {
      if (!value(out.environmentFile)) return std::nullopt;
    } else if (argument == QLatin1String("--globals-file")) {
      if (!value(out.globalsFile)) return std::nullopt;
    } else if (argument.startsWith(QLatin1String("--")) || !out.target.isEmpty()) {
      return std::nullopt;
    } else {
      out.target = argument;
    }
  }
  // A target is required, and a stored environment name cannot be combined with an environment
  // file.
  if (out.target.isEmpty() || (out.environmentName && out.environmentFile)) return std::nullopt;
  return out;
}

// A JSON file's content, or the reason it could not be read.
core::Result<Json> readJsonFile(const QString& path) {
  QFile file(path);
  // A missing or unreadable file fails with a message naming the path; runSend passes that message
  // to failWith as the report's error.
  if (!file.open(QIODevice::ReadOnly)) return core::fail("Could not read " + path.toStdString());
  const QByteArray bytes = file.readAll();
  // Text that does not parse comes back as a discarded value, which the next check turns into a
  // failure.
  Json json = records::parseJsonText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (json.is_discarded()) return core::fail(path.toStdString() + " is not valid JSON");
  return json;
}

// Headers become a JSON list of [name, value] pairs in their stored order, so repeated names
// survive; two Set-Cookie headers give two entries.
Json pairsJson(const std::vector<records::HeaderPair>& pairs) {
  Json out = Json::array();
  for (const auto& [name, value] : pairs) out.push_back(Json::array({name, value}));
  return out;
}

// The request as it went out: method, URL, the headers of its JSON form, and one body. When
// several body kinds are set, the later checks win, urlencoded over formData over rawBody; with
// none the body stays null.
Json sentRequestJson(const records::HttpRequestPayload& payload) {
  const Json wire = records::toJson(payload);
  Json body = nullptr;
  if (payload.rawBody) body = *payload.rawBody;
  if (payload.formData) body = wire["formData"];
  if (payload.urlencoded) body = wire["urlencoded"];
  return Json{{"method", payload.method}, {"url", payload.url}, {"headers", wire["headers"]}, {"body", body}};
}

Json responseJson(const records::ResponseRecord& response) {
  Json out{{"status", response.status},
           {"statusText", response.statusText},
           {"headers", pairsJson(response.headers)},
           {"latencyMs", response.latencyMs},
           {"sizeBytes", response.bodyBytes}};
  // A body spilled to a file is reported by its path instead of its content; an empty path counts
  // as no spill, so the in-memory body is printed.
  if (response.bodySpillPath && !response.bodySpillPath->empty()) {
    out["spillPath"] = *response.bodySpillPath;
  } else {
    out["body"] = response.body;
  }
  return out;
}

// Each test becomes its name, passed and error, with error null when the test has none.
Json testsJson(const std::vector<core::scripts::TestResult>& tests) {
  Json out = Json::array();
  for (const auto& test : tests) {
    out.push_back(
        Json{{"name", test.name}, {"passed", test.passed}, {"error", test.error ? Json(*test.error) : Json()}});
  }
  return out;
}

void printJson(const Json& json) {
  // One compact line; with error_handler_t::replace, invalid UTF-8 in a body is replaced instead
  // of making dump throw, so the report is always printed.
  std::printf("%s\n", json.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
}

// The report for a send that failed before or outside the pipeline: the same keys as a full
// report, with nulls and empty lists, and exit status 1. runWithHeadlessState also receives it as
// its failure handler.
int failWith(const std::string& message) {
  printJson(Json{{"request", nullptr},
                 {"response", nullptr},
                 {"tests", Json::array()},
                 {"error", message},
                 {"unresolved", Json::array()},
                 {"environment", nullptr}});
  return 1;
}

// The whole send, once the window's state has loaded.
QCoro::Task<int> runSend(core::app_state::AppState& state, const SendArguments& args) {
  core::app_state::WorkspaceData& data = *state.data();
  core::send::SendPipeline& pipeline = *state.send();

  // The request: a stored one by id, or a record from a file with its collection's auth and variables.
  const QFileInfo targetFile(args.target);
  // A target naming an existing file is read as a request record; anything else is taken as a
  // stored request id, so a file whose name equals an id wins over that id.
  if (targetFile.isFile()) {
    core::Result<Json> json = readJsonFile(args.target);
    if (!json) co_return failWith(json.error());
    if (!json->is_object()) co_return failWith(args.target.toStdString() + " does not hold a request");
    records::Request request = records::requestFromJson(*json);
    // A record without an id gets a fresh one before it is opened as a draft.
    if (request.id.empty()) request.id = records::newId();
    // collectionAuth counts only when it is an object and collectionVariables only when it is an
    // array; other types are ignored rather than rejected.
    const bool hasAuth = json->contains("collectionAuth") && (*json)["collectionAuth"].is_object();
    const bool hasVariables = json->contains("collectionVariables") && (*json)["collectionVariables"].is_array();
    if (hasAuth || hasVariables) {
      // The collection exists for this send only, in memory.
      if (request.collectionId.empty()) request.collectionId = records::newId();
      records::Collection* collection = data.findCollection(request.collectionId);
      if (!collection) {
        records::Collection added;
        added.id = request.collectionId;
        added.name = "Collection";
        added.auth = records::authOfType("none");
        data.collections.push_back(std::move(added));
        // The pointer is taken after push_back, so it refers to the vector's current storage; no
        // other collection is added before it is used below.
        collection = &data.collections.back();
      }
      if (hasAuth) collection->auth = records::requestAuthFromJson((*json)["collectionAuth"], "none");
      if (hasVariables) collection->variables = records::variablesFromJson((*json)["collectionVariables"]);
    }
    // Opening the request as a tab is how it reaches sendActiveAndWait below.
    state.tabs()->openDraft(request);
  } else {
    if (!data.findRequest(args.target.toStdString())) {
      co_return failWith("No request with the id " + args.target.toStdString());
    }
    state.tabs()->openRequest(args.target);
  }

  // Globals from a file replace the loaded globals in memory for this send; the file must hold a
  // JSON array.
  if (args.globalsFile) {
    core::Result<Json> json = readJsonFile(*args.globalsFile);
    if (!json) co_return failWith(json.error());
    if (!json->is_array()) co_return failWith(args.globalsFile->toStdString() + " does not hold a list of variables");
    data.globals = records::variablesFromJson(*json);
  }

  // The environment: the stored active one (as in the window), one picked by name, or one from a
  // file that lives in memory only.
  std::optional<std::string> environmentId;
  bool environmentFromFile = false;
  if (args.environmentFile) {
    core::Result<Json> json = readJsonFile(*args.environmentFile);
    if (!json) co_return failWith(json.error());
    if (!json->is_object()) co_return failWith(args.environmentFile->toStdString() + " does not hold an environment");
    records::Environment environment = records::environmentFromJson(*json);
    if (environment.id.empty()) environment.id = records::newId();
    // Every stored environment is deactivated, so the file's environment, appended with isActive
    // set, is the only active one.
    for (records::Environment& e : data.environments) e.isActive = false;
    environment.isActive = true;
    environmentId = environment.id;
    environmentFromFile = true;
    data.environments.push_back(std::move(environment));
    // Variables changed by scripts go only into the in-memory copy, looked up by id on each call;
    // the sink answers true even when that environment is gone.
    pipeline.setScriptVariablesSink(
        [&data, id = *environmentId](std::vector<records::Variable> variables) -> QCoro::Task<bool> {
          if (records::Environment* e = data.findEnvironment(id)) e->variables = std::move(variables);
          co_return true;
        });
  } else if (args.environmentName) {
    const std::string name = args.environmentName->toStdString();
    std::optional<std::string> storedActive;
    // One pass remembers both the stored active environment and the first environment with the
    // given name; when names repeat, the earliest one wins.
    for (records::Environment& e : data.environments) {
      if (e.isActive) storedActive = e.id;
      if (!environmentId && e.name == name) environmentId = e.id;
    }
    if (!environmentId) co_return failWith("No environment named " + name);
    // Only the chosen environment is marked active, and only in memory.
    for (records::Environment& e : data.environments) e.isActive = e.id == *environmentId;
    core::db::Repository* repository = state.repository();
    core::environments::VariablesStore& variables = *state.variables();
    // Script changes are saved through the variables store; storedActive is captured so that the
    // stored active choice can be set back after each save. The sink answers false when the
    // environment no longer exists.
    pipeline.setScriptVariablesSink([&data, &variables, repository, id = *environmentId,
                                     storedActive](std::vector<records::Variable> values) -> QCoro::Task<bool> {
      const records::Environment* current = data.findEnvironment(id);
      if (!current) co_return false;
      records::Environment changed = *current;
      changed.variables = std::move(values);
      core::Result<bool> saved = co_await variables.saveEnvironment(std::move(changed));
      // Picking an environment for one send does not change which one the application uses.
      if (storedActive != id && repository) (void)repository->environments().setActive(std::string(), storedActive);
      // The sink succeeds only when the save returned a value and that value is true.
      co_return saved&&* saved;
    });
  } else if (const records::Environment* active = state.variables()->activeEnvironment()) {
    environmentId = active->id;
  }

  const core::send::SendOutcome outcome = co_await pipeline.sendActiveAndWait();
  // hasBackgroundWork is checked first, so the wait for backgroundWorkDone happens only while work
  // is pending, and the report is built after it ends.
  if (pipeline.hasBackgroundWork()) co_await qCoro(&pipeline, &core::send::SendPipeline::backgroundWorkDone);

  Json environment = nullptr;
  if (environmentId) {
    if (const records::Environment* e = data.findEnvironment(*environmentId)) {
      std::vector<records::Variable> variables = e->variables;
      // Values kept in the credential store stay there; only a file's own values are printed.
      if (!environmentFromFile) {
        for (records::Variable& v : variables) {
          // The secret values are blanked in this copy only; data keeps them.
          if (v.secret) v.value.clear();
        }
      }
      environment = Json{{"name", e->name}, {"variables", records::toJson(variables)}};
    }
  }
  // An empty test list counts as passed.
  bool testsPassed = true;
  for (const auto& test : outcome.tests) testsPassed = testsPassed && test.passed;
  const bool sent = outcome.kind == core::send::SendOutcome::Kind::Completed;

  Json unresolved = Json::array();
  for (const std::string& name : outcome.unresolved) unresolved.push_back(name);
  printJson(Json{{"request", outcome.request ? sentRequestJson(*outcome.request) : Json()},
                 {"response", outcome.response ? responseJson(*outcome.response) : Json()},
                 {"tests", testsJson(outcome.tests)},
                 {"error", outcome.error ? Json(*outcome.error) : Json()},
                 {"unresolved", unresolved},
                 {"environment", environment}});
  // Exit 0 needs all three: a completed send, no failed script and every test passed. A completed
  // send with one failing test exits 1.
  co_return sent && !outcome.scriptFailed && testsPassed ? 0 : 1;
}

}  // namespace

// Usage errors go to stderr with status 2 before any state is built; otherwise the send runs in
// the headless state, with failWith as its failure report.
int runSend(const QStringList& arguments) {
  const std::optional<SendArguments> args = parseArguments(arguments);
  if (!args) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  const SendArguments& sendArgs = *args;
  return runWithHeadlessState([&sendArgs](core::app_state::AppState& state) { return runSend(state, sendArgs); },
                              failWith);
}

}  // namespace vexlo::cli
