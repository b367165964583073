// `vexlo-cli import postman <file> [--preview] [--collection <id>]`: what importing a Postman collection or
// environment export makes, as JSON; stored unless previewed.
#include <QFile>

#include <cstdio>

#include "app/cli_headless_state.h"
#include "app/cli_import.h"
#include "app/cli_import_store.h"
#include "core/json.h"
#include "core/records/record_json.h"
#include "interop/postman/postman_import.h"

namespace vexlo::cli {
namespace {

using core::Json;
namespace postman = interop::postman;

// Converts any record list with the matching `toJson` overload, in order.
template <class T>
Json listJson(const std::vector<T>& records) {
  Json out = Json::array();
  for (const T& record : records) out.push_back(core::records::toJson(record));
  return out;
}

// One notification as the app shows it: {kind, message}.
Json notification(const char* kind, std::string_view message) {
  return Json{{"kind", kind}, {"message", std::string(message)}};
}

void print(const Json& json) { std::printf("%s\n", core::records::dumpJson(json).c_str()); }

// Failures print as the app would show them, a notifications list holding one "danger" entry, with
// status 1.
int refuse(std::string_view message) {
  print(Json{{"notifications", Json::array({notification("danger", message)})}});
  return 1;
}

// Stores the file as the Postman tab does; an environment export goes to `collectionId`, which
// must exist (without it the import is refused as in a window without a selected collection).
int storePostman(const Json& file, const std::optional<std::string>& collectionId) {
  // `file` and `collectionId` are captured by reference, which holds because the event loop has
  // finished when `runWithHeadlessState` returns.
  return runWithHeadlessState(
      [&file, &collectionId](core::app_state::AppState& state) -> QCoro::Task<int> {
        // An unknown id is refused before anything is selected or stored.
        if (collectionId && !state.data()->findCollection(*collectionId))
          co_return refuse("No collection with the id " + *collectionId);
        // With no id the active collection is cleared, which is the window's state with nothing
        // selected.
        state.tree()->setActiveCollection(collectionId);
        // Created just before the import, so the printed notifications are exactly those this
        // import showed.
        NotificationLog log(state);
        const core::imports::ImportOutcome outcome = co_await state.imports()->importPostman(file);
        // A refused import prints only the notifications it showed, with status 1 and no records.
        if (!outcome.stored) {
          print(Json{{"notifications", log.shownSince()}});
          co_return 1;
        }
        Json out = storedRecordsJson(state, outcome);
        out["notifications"] = log.shownSince();
        print(out);
        co_return 0;
      },
      refuse);
}

}  // namespace

// Takes one file path, --preview and at most one --collection with a non-empty value. It reads and
// parses the file, then stores it, or with --preview converts it by its recognised kind and prints
// the result without storing.
int runImportPostman(const QStringList& arguments) {
  bool preview = false;
  std::optional<std::string> collectionId;
  QStringList paths;
  bool usage = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments.at(i);
    if (argument == QLatin1String("--preview")) {
      preview = true;
    } else if (argument == QLatin1String("--collection")) {
      // A second --collection, a --collection at the end, or an empty value marks a usage error,
      // but parsing carries on.
      if (collectionId || i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty())
        usage = true;
      else
        collectionId = arguments.at(++i).toStdString();
    } else {
      // Unknown flags land here as paths too. The check below rejects a path that starts with
      // "--", and a second argument makes the count wrong.
      paths << argument;
    }
  }
  if (usage || paths.size() != 1 || paths.front().isEmpty() || paths.front().startsWith(QLatin1String("--"))) {
    std::fputs("usage: vexlo-cli import postman <file> [--preview] [--collection <id>]\n", stderr);
    return 2;
  }

  QFile file(paths.front());
  // Uses Qt's reason for an unopenable file, or the Postman parser's invalid-JSON message when Qt
  // gives none.
  if (!file.open(QIODevice::ReadOnly)) {
    const std::string reason = file.errorString().toStdString();
    return refuse(reason.empty() ? postman::kInvalidJson : reason);
  }
  const QByteArray bytes = file.readAll();
  const auto parsed =
      postman::parsePostmanJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  // Text that is not JSON is refused with the parser's message before the file is recognised or
  // stored.
  if (!parsed) return refuse(parsed.error());
  // The stored path recognises the file itself through the app state's Postman import.
  if (!preview) return storePostman(parsed.value(), collectionId);

  switch (postman::recogniseFile(parsed.value())) {
    case postman::FileKind::Collection: {
      // A preview converts with no workspace and no owner, since nothing is stored.
      const postman::ImportResult result =
          postman::convertPostmanCollection(parsed.value(), std::nullopt, std::nullopt);
      print(
          Json{{"collection", core::records::toJson(result.collection)},
               {"folders", listJson(result.folders)},
               {"requests", listJson(result.requests)},
               {"environment", core::records::toJson(result.environments.front())},
               {"notifications", Json::array({notification("success", postman::collectionImportedMessage(result))})}});
      return 0;
    }
    case postman::FileKind::Environment: {
      // A preview stores nothing, so it needs no selected collection: the environment belongs to none.
      const core::records::Environment environment =
          postman::convertPostmanEnvironment(parsed.value(), collectionId.value_or(""));
      print(Json{
          {"collection", nullptr},
          {"folders", Json::array()},
          {"requests", Json::array()},
          {"environment", core::records::toJson(environment)},
          {"notifications", Json::array({notification("success", postman::environmentImportedMessage(environment))})}});
      return 0;
    }
    case postman::FileKind::Unrecognised: break;
  }
  // A file that is JSON but neither a collection nor an environment export is refused with the
  // not-a-Postman-file message.
  return refuse(postman::kNotPostmanFile);
}

}  // namespace vexlo::cli
