// `vexlo-cli export`: a collection or folder written as the app's export file, headless.
#include "app/cli_export.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <optional>
#include <string>

#include "core/db/repository.h"
#include "core/json.h"
#include "core/records/record_json.h"
#include "interop/export/postman_export.h"

namespace vexlo::cli {
namespace {

namespace records = core::records;
namespace collection_export = interop::collection_export;
using core::Json;

// The synopsis printed on stderr after every usage error, with or without a reason line above it.
constexpr const char* kUsage =
    "usage: vexlo-cli export <collection-id> [--folder <folder-id>] [--records <file>] [--out <dir>]\n";

// Usage errors go to stderr with exit status 2. When `parse` gives up without filling in `why` (no
// collection id), only the synopsis is printed.
int usage(const std::string& why = {}) {
  if (!why.empty()) std::fprintf(stderr, "vexlo-cli: %s\n", why.c_str());
  std::fputs(kUsage, stderr);
  return 2;
}

// Everything this command prints on stdout goes through here, so success and handled failure are
// both one line of JSON.
void printJson(const Json& json) { std::printf("%s\n", records::dumpJson(json).c_str()); }

// Handled failures are reported on stdout as {"error": why} with status 1, unlike usage errors,
// which go to stderr with status 2.
int failure(const std::string& why) {
  printJson(Json{{"error", why}});
  return 1;
}

// `outDir` starts as ".", so without --out the file is written into the current directory. The
// optionals stay empty unless their flag was given.
struct Arguments {
  std::string collectionId;
  std::optional<std::string> folderId;
  std::optional<QString> recordsPath;
  QString outDir = QStringLiteral(".");
};

// `collection` stays empty when no record matches the requested id. From a records file it also
// stays empty when the match is deleted. `runExport` reports an empty `collection` as an unknown
// collection.
struct Loaded {
  std::optional<records::Collection> collection;
  std::vector<records::Folder> folders;
  std::vector<records::Request> requests;
};

// Reads the whole file and checks it in steps: readable, shallow enough, JSON, then an object with
// a "collection" object. Each step fails with the path in its message.
core::Result<Loaded> fromRecordsFile(const QString& path, const std::string& collectionId) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return core::fail("Could not read " + path.toStdString());
  const QByteArray bytes = file.readAll();
  const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  // The records' decoders and the document walk recurse: nesting no record has is refused first.
  if (records::jsonNestingDepth(text, 64) > 64) return core::fail(path.toStdString() + " is nested too deeply");
  // A text that does not parse comes back as a discarded value rather than throwing, which the
  // next check turns into a failure.
  const Json json = records::parseJsonText(text);
  if (json.is_discarded()) return core::fail(path.toStdString() + " is not JSON");
  // Only "collection" is required. A missing "folders" or "requests" key, or one that is not an
  // array, gives an empty list.
  if (!json.is_object() || !json.contains("collection") || !json.at("collection").is_object())
    return core::fail(path.toStdString() + " does not hold a collection");
  Loaded out;
  records::Collection collection = records::collectionFromJson(json.at("collection"));
  // A collection with another id, or with `deletedAt` set, is dropped here, leaving `collection`
  // empty. The folders and requests below are kept whatever collection they name.
  if (collection.id == collectionId && !collection.deletedAt) out.collection = std::move(collection);
  if (const auto folders = json.find("folders"); folders != json.end() && folders->is_array())
    for (const Json& folder : *folders)
      if (folder.is_object()) out.folders.push_back(records::folderFromJson(folder));
  if (const auto requests = json.find("requests"); requests != json.end() && requests->is_array())
    for (const Json& request : *requests)
      if (request.is_object()) out.requests.push_back(records::requestFromJson(request));
  return out;
}

// The local database as the app reads it at start-up (deleted collections are not there; deleted
// folders and requests are, and the export leaves them out).
core::Result<Loaded> fromDatabase(const std::string& collectionId) {
  // The loop over collections does not stop at the first match, so if two records share the id,
  // the last one is kept.
  core::Result<core::db::Snapshot> snapshot = core::db::Repository::forConnection()->loadSnapshot();
  if (!snapshot) return core::fail("Could not read the local database: " + snapshot.error());
  Loaded out;
  for (records::Collection& collection : snapshot->collections)
    if (collection.id == collectionId) out.collection = std::move(collection);
  // Every folder and request in the snapshot is handed on, not only those of the chosen
  // collection.
  out.folders = std::move(snapshot->folders);
  out.requests = std::move(snapshot->requests);
  return out;
}

// Options can appear before or after the id, and a repeated option keeps its last value. For
// example, ["c1", "--out", "dist"] gives collectionId "c1" and outDir "dist". ["c1", "c2"] fails
// with "unexpected argument c2".
std::optional<Arguments> parse(const QStringList& arguments, std::string& why) {
  Arguments out;
  bool haveCollection = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments.at(i);
    if (argument == QLatin1String("--folder") || argument == QLatin1String("--records") ||
        argument == QLatin1String("--out")) {
      if (i + 1 >= arguments.size()) {
        why = argument.toStdString() + " needs a value";
        return std::nullopt;
      }
      // The pre-increment consumes the value, so it is never taken as the collection id. The value
      // is taken as it stands: "--out --folder" sets outDir to "--folder".
      const QString& value = arguments.at(++i);
      if (argument == QLatin1String("--folder"))
        out.folderId = value.toStdString();
      else if (argument == QLatin1String("--records"))
        out.recordsPath = value;
      else
        out.outDir = value;
    } else if (argument.startsWith(QLatin1String("--")) || haveCollection) {
      // An unknown "--" option, or a second bare argument after the id, ends the parse.
      why = "unexpected argument " + argument.toStdString();
      return std::nullopt;
    } else {
      out.collectionId = argument.toStdString();
      haveCollection = true;
    }
  }
  // Returns no arguments with `why` left empty when no id was given or the id is an empty string,
  // so `usage` prints only the synopsis.
  if (!haveCollection || out.collectionId.empty()) return std::nullopt;
  return out;
}

}  // namespace

// Parses the arguments, then loads records from the database or a records file. It exports the
// whole collection or one folder, writes the result into the out directory and prints where it
// went. Every failing step returns at once.
int runExport(const QStringList& arguments) {
  std::string why;
  const std::optional<Arguments> args = parse(arguments, why);
  if (!args) return usage(why);

  core::Result<Loaded> loaded =
      args->recordsPath ? fromRecordsFile(*args->recordsPath, args->collectionId) : fromDatabase(args->collectionId);
  if (!loaded) return failure(loaded.error());
  if (!loaded->collection) return failure("No collection with the id " + args->collectionId);

  const collection_export::Records source{loaded->folders, loaded->requests};
  // With --folder only that folder's export is made. Export errors, such as an unknown folder id,
  // come back as the command's {"error": …}.
  core::Result<collection_export::ExportFile> file =
      args->folderId ? collection_export::exportFolder(*loaded->collection, *args->folderId, source)
                     : collection_export::exportCollection(*loaded->collection, source);
  if (!file) return failure(file.error());

  QDir out(args->outDir);
  // `mkpath` also creates any missing parent directories; an existing directory is used as it is.
  if (!out.exists() && !QDir().mkpath(args->outDir))
    return failure("Could not create the directory " + args->outDir.toStdString());
  // A relative --out resolves against the current directory, and `cleanPath` removes "." and ".."
  // segments. For example, out "." and file name "api.json" run from /home/u give
  // /home/u/api.json.
  const QString path = QDir::cleanPath(out.absoluteFilePath(QString::fromStdString(file->fileName)));
  // `QSaveFile` writes to a temporary file and replaces the target only on `commit`, so a failed
  // write leaves any earlier file at that path as it was.
  QSaveFile saved(path);
  // A short write counts as a failure as well as a failed open or commit.
  if (!saved.open(QIODevice::WriteOnly) ||
      saved.write(file->text.data(), static_cast<qint64>(file->text.size())) !=
          static_cast<qint64>(file->text.size()) ||
      !saved.commit())
    return failure("Could not write " + path.toStdString() + ": " + saved.errorString().toStdString());

  // The notification is always of kind "success" and carries the export's own message.
  printJson(Json{{"path", path.toStdString()},
                 {"fileName", file->fileName},
                 {"notification", {{"kind", "success"}, {"message", file->message}}}});
  return 0;
}

}  // namespace vexlo::cli
