// A collection or one of its folders written as a Postman Collection v2.1.0 file (pure: the caller saves it).
#include "interop/export/postman_export.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "core/records/record_json.h"
#include "core/text/white_space.h"

namespace vexlo::interop::collection_export {
namespace {

using core::Json;

// Siblings by `sortOrder`, then by name in the user's dictionary order (the "C" locale would
// compare code points and put every capital first).
class SiblingOrder {
 public:
  // QLocale() is the default locale at the time the order is built; when that locale reports C,
  // English collation is used instead, so that names compare the way a reader would sort them.
  SiblingOrder() : collator_(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale()) {}

  // Takes the list by value and returns it sorted. The stable sort keeps the incoming order for
  // ties. For example, (1 "beta"), (1 "Alpha"), (0 "zeta") comes out as zeta, Alpha, beta.
  template <typename Record>
  std::vector<const Record*> sorted(std::vector<const Record*> siblings) const {
    std::stable_sort(siblings.begin(), siblings.end(), [this](const Record* a, const Record* b) {
      if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
      return collator_.compare(QString::fromStdString(a->name), QString::fromStdString(b->name)) < 0;
    });
    return siblings;
  }

 private:
  QCollator collator_;
};

// Postman marks rows as disabled rather than enabled, so the flag is inverted.
Json keyValueEntry(const std::string& key, const std::string& value, bool enabled) {
  return {{"key", key}, {"value", value}, {"disabled", !enabled}};
}

// Rows with an empty key are dropped, while an empty value is still written. No rows, or only
// keyless ones, give [].
Json keyValueList(const std::vector<records::KeyValueRow>& rows) {
  Json list = Json::array();
  for (const records::KeyValueRow& row : rows)
    if (!row.key.empty()) list.push_back(keyValueEntry(row.key, row.value, row.enabled));
  return list;
}

// The url stays a plain string unless at least one query row has a key. Otherwise it becomes an
// object whose "raw" is the stored url unchanged and whose "query" lists the keyed rows.
Json urlOf(const records::Request& request) {
  const bool anyKey = std::any_of(request.queryParams.begin(), request.queryParams.end(),
                                  [](const records::KeyValueRow& row) { return !row.key.empty(); });
  if (!anyKey) return request.url;
  return {{"raw", request.url}, {"query", keyValueList(request.queryParams)}};
}

std::optional<Json> bodyOf(const records::RequestBody& body) {
  // nullopt makes requestItem leave out the "body" key altogether.
  if (body.mode == "none") return std::nullopt;
  if (body.mode == "raw") {
    // An empty language falls back to DEFAULT_RAW_LANGUAGE, so "options.raw.language" is always a
    // non-empty string.
    const std::string language =
        body.rawLanguage.empty() ? std::string(records::DEFAULT_RAW_LANGUAGE) : body.rawLanguage;
    return Json{{"mode", "raw"}, {"raw", body.raw.value_or("")}, {"options", {{"raw", {{"language", language}}}}}};
  }
  // A missing list is written as an empty "urlencoded" array.
  if (body.mode == "urlencoded")
    return Json{{"mode", "urlencoded"},
                {"urlencoded", keyValueList(body.urlencoded.value_or(std::vector<records::KeyValueRow>{}))}};
  // The record mode "form-data" is written under Postman's name "formdata".
  if (body.mode == "form-data") {
    Json list = Json::array();
    for (const records::FormDataRow& row : body.formData.value_or(std::vector<records::FormDataRow>{})) {
      if (row.key.empty()) continue;
      // Any type other than "file" is written as "text".
      const bool file = row.type == "file";
      Json entry{{"key", row.key}, {"value", row.value}, {"type", file ? "file" : "text"}, {"disabled", !row.enabled}};
      // "src" is added only for a file row whose path is present and non-empty.
      if (file && row.filePath && !row.filePath->empty()) entry["src"] = *row.filePath;
      list.push_back(std::move(entry));
    }
    return Json{{"mode", "formdata"}, {"formdata", std::move(list)}};
  }
  // A mode kept from an import that has no editor here ("graphql", "file"): written back as it
  // came, so that exporting an imported collection loses nothing.
  Json other{{"mode", body.mode}};
  // For such a mode, "raw" is written only when the record holds one.
  if (body.raw) other["raw"] = *body.raw;
  return other;
}

// Auth entries carry only key and value, with no "disabled" flag.
Json authEntry(std::string_view key, const std::string& value) { return {{"key", key}, {"value", value}}; }

// "inherit" writes nothing; "none" is "noauth" for a collection and nothing for a request (the
// format reads a request without auth as inheriting, the nearest it has).
std::optional<Json> authOf(const records::RequestAuth& auth, bool collection) {
  // For a request, "none" falls through to the final nullopt, as do "inherit" and any type not
  // named here.
  if (auth.type == "none" && collection) return Json{{"type", "noauth"}};
  if (auth.type == "bearer")
    return Json{{"type", "bearer"}, {"bearer", Json::array({authEntry("token", auth.bearerToken.value_or(""))})}};
  if (auth.type == "basic")
    return Json{{"type", "basic"},
                {"basic", Json::array({authEntry("username", auth.basicUsername.value_or("")),
                                       authEntry("password", auth.basicPassword.value_or(""))})}};
  if (auth.type == "apikey")
    return Json{{"type", "apikey"},
                {"apikey", Json::array({authEntry("key", auth.apiKeyName.value_or("")),
                                        authEntry("value", auth.apiKeyValue.value_or("")),
                                        authEntry("in", auth.apiKeyIn.value_or("header"))})}};
  return std::nullopt;
}

Json requestItem(const records::Request& request) {
  // The headers go through keyValueList, so keyless header rows are dropped as well.
  Json fields{{"method", request.method}, {"header", keyValueList(request.headers)}, {"url", urlOf(request)}};
  if (std::optional<Json> body = bodyOf(request.body)) fields["body"] = std::move(*body);
  if (std::optional<Json> auth = authOf(request.auth, false)) fields["auth"] = std::move(*auth);
  return {{"name", request.name}, {"request", std::move(fields)}};
}

// The item tree of one collection, built from its live records only.
class TreeWriter {
 public:
  // The writer keeps pointers into the source vectors, so those vectors must outlive it and must
  // not be resized meanwhile. A record is live when deletedAt is unset.
  TreeWriter(const std::string& collectionId, const Records& source) {
    for (const records::Folder& folder : source.folders)
      if (folder.collectionId == collectionId && !folder.deletedAt) folders_.push_back(&folder);
    for (const records::Request& request : source.requests)
      if (request.collectionId == collectionId && !request.deletedAt) requests_.push_back(&request);
  }

  // The writer searches only this collection's live folders, so a deleted folder or another
  // collection's folder gives nullptr.
  const records::Folder* findFolder(const std::string& id) const {
    const auto it =
        std::find_if(folders_.begin(), folders_.end(), [&](const records::Folder* f) { return f->id == id; });
    return it == folders_.end() ? nullptr : *it;
  }

  // Child folders first, then the requests directly inside, each group in sibling order.
  core::Result<Json> items(const records::OptString& parentId, int depth = 0) {
    // Depth is 0 for the top level and k inside a folder k levels deep. So 64 nested folders are
    // written, and a 65th fails the whole export.
    if (depth > kMaxItemDepth)
      return core::fail("Folders nested deeper than " + std::to_string(kMaxItemDepth) + " levels");
    std::vector<const records::Folder*> childFolders;
    // A nullopt parentId matches folders and requests that have no parent, which are the top-level
    // items.
    for (const records::Folder* folder : folders_)
      if (folder->parentFolderId == parentId) childFolders.push_back(folder);
    std::vector<const records::Request*> childRequests;
    for (const records::Request* request : requests_)
      if (request->folderId == parentId) childRequests.push_back(request);

    Json list = Json::array();
    for (const records::Folder* folder : order_.sorted(std::move(childFolders))) {
      // Damaged parent links may form a loop: a folder is written once.
      if (!visited_.insert(folder->id).second) continue;
      core::Result<Json> children = items(folder->id, depth + 1);
      // A depth failure deep in the tree is passed up through every level unchanged.
      if (!children) return children.failure();
      list.push_back({{"name", folder->name}, {"item", std::move(children).value()}});
    }
    // Requests come after all child folders, matching the stated order.
    for (const records::Request* request : order_.sorted(std::move(childRequests)))
      list.push_back(requestItem(*request));
    return list;
  }

  // folderDocument marks the exported folder first, so a loop that leads back to it does not nest
  // it inside itself.
  void markVisited(const std::string& folderId) { visited_.insert(folderId); }

 private:
  std::vector<const records::Folder*> folders_;
  std::vector<const records::Request*> requests_;
  std::unordered_set<std::string> visited_;
  SiblingOrder order_;
};

const QString& removedFileNameCharacters() {
  // This is a function-local static, built once on the first call.
  static const QString characters = QStringLiteral("<>:\"/\\|?*");
  return characters;
}

// The characters JavaScript's `\s` matches: ASCII white space, the Unicode space separators, the
// line and paragraph separators and the byte-order mark.
bool isJsSpace(char16_t c) {
  switch (c) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u' ':
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF: return true;
    // The default case covers the space separators U+2000 to U+200A, which the listed cases do not
    // name.
    default: return c >= 0x2000 && c <= 0x200A;
  }
}

// The secret guard's walk, with the path it reports.
std::optional<std::string> findLeak(const Json& value, const std::string& path, int depth) {
  // The limit is 4 × 64 + 16 = 272 levels. Anything deeper is not searched and counts as no leak.
  if (depth > 4 * kMaxItemDepth + 16) return std::nullopt;  // deeper than any document written here
  if (value.is_object()) {
    // A leak needs "secret" to be the boolean true and "value" to be a non-empty string. So
    // {"secret":true,"value":""} passes, and so does {"secret":"true","value":"x"}.
    const auto secret = value.find("secret");
    const auto text = value.find("value");
    if (secret != value.end() && secret->is_boolean() && secret->get<bool>() && text != value.end() &&
        text->is_string() && !text->get_ref<const std::string&>().empty())
      return path + ".value";
    // The search is depth first and returns the first hit. Paths grow as ".key" for objects and
    // "[i]" for arrays, giving for example "export.item[0].request.auth.value".
    for (auto it = value.begin(); it != value.end(); ++it)
      if (std::optional<std::string> leak = findLeak(it.value(), path + "." + it.key(), depth + 1)) return leak;
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i)
      if (std::optional<std::string> leak = findLeak(value[i], path + "[" + std::to_string(i) + "]", depth + 1))
        return leak;
  }
  return std::nullopt;
}

core::Result<ExportFile> finish(core::Result<Json> document, const std::string& fileName) {
  // A failed document is returned before the guard runs, so its failure is the one reported.
  if (!document) return document.failure();
  // The guard runs on the finished document before any text or name is produced, so a leak yields
  // no file.
  VEXLO_TRY(guardSecrets(document.value()));
  ExportFile file;
  // collectionFileName already ends in ".postman_collection.json", so downloadName leaves it
  // unchanged here.
  file.fileName = downloadName(fileName);
  file.text = documentText(document.value());
  file.message = "Downloaded " + file.fileName;
  return file;
}

}  // namespace

core::Result<Json> collectionDocument(const records::Collection& collection, const Records& source) {
  // Secret values never leave the machine: the copy written has them blank.
  const std::vector<records::Variable> variables = records::blankSecretValues(collection.variables);

  Json info{{"name", collection.name}};
  if (!collection.description.empty()) info["description"] = collection.description;
  info["schema"] = kSchemaUrl;

  TreeWriter tree(collection.id, source);
  // nullopt asks for the top level of the collection.
  core::Result<Json> items = tree.items(std::nullopt);
  if (!items) return items.failure();

  Json document{{"info", std::move(info)}, {"item", std::move(items).value()}};
  Json variableList = Json::array();
  for (const records::Variable& variable : variables) {
    // Keyless variables are dropped. A secret variable's value is forced empty again here on top
    // of blankSecretValues.
    if (variable.key.empty()) continue;
    variableList.push_back({{"key", variable.key},
                            {"value", variable.secret ? std::string() : variable.value},
                            {"type", variable.secret ? "secret" : "string"},
                            {"disabled", !variable.enabled}});
  }
  // The "variable" key appears only when at least one keyed variable remains.
  if (!variableList.empty()) document["variable"] = std::move(variableList);
  // Passing true turns "none" into "noauth" at collection level.
  if (std::optional<Json> auth = authOf(collection.auth, true)) document["auth"] = std::move(*auth);
  return document;
}

core::Result<Json> folderDocument(const records::Collection& collection, const std::string& folderId,
                                  const Records& source) {
  TreeWriter tree(collection.id, source);
  const records::Folder* folder = tree.findFolder(folderId);
  // The folder must be one of this collection's live folders, or the export fails with this
  // message.
  if (!folder) return core::fail("Folder " + folderId + " is not in collection " + collection.id);

  // The collection name is wrapped in the curly quotes U+201C and U+201D.
  std::string description = "Exported from \u201C" + collection.name + "\u201D";
  if (!collection.description.empty()) description += ": " + collection.description;
  tree.markVisited(folder->id);
  core::Result<Json> items = tree.items(folder->id);
  if (!items) return items.failure();
  return Json{{"info", {{"name", folder->name}, {"description", description}, {"schema", kSchemaUrl}}},
              {"item", std::move(items).value()}};
}

core::Result<void> guardSecrets(const Json& document) {
  if (std::optional<std::string> leak = findLeak(document, "export", 0))
    return core::fail("Secret value leaked at " + *leak);
  return {};
}

std::string collectionFileName(std::string_view collectionName) {
  // Trimming first keeps leading and trailing white space from becoming hyphens.
  const QString trimmed = QString::fromStdString(std::string(core::text::trimJsWhiteSpace(collectionName)));
  QString name;
  name.reserve(trimmed.size());
  bool inSpace = false;
  for (const QChar c : trimmed) {
    // Refused characters are deleted, not replaced. inSpace survives a deletion, so "a / b"
    // becomes "a-b" rather than "a--b".
    if (removedFileNameCharacters().contains(c)) continue;
    if (isJsSpace(c.unicode())) {
      if (!inSpace) name.append(QLatin1Char('-'));
      inSpace = true;
      continue;
    }
    inSpace = false;
    name.append(c);
  }
  QString collapsed;
  collapsed.reserve(name.size());
  // This merges the name's own hyphens with those made from spaces. For example, "a - b" gives
  // "a---b" in the first pass and "a-b" here.
  for (const QChar c : name)
    if (c != QLatin1Char('-') || !collapsed.endsWith(QLatin1Char('-'))) collapsed.append(c);
  // After collapsing, at most one hyphen can remain at each end.
  if (collapsed.startsWith(QLatin1Char('-'))) collapsed.remove(0, 1);
  if (collapsed.endsWith(QLatin1Char('-'))) collapsed.chop(1);
  // The limit counts UTF-16 units, not characters.
  if (collapsed.size() > 80) {
    collapsed.truncate(80);
    // Eighty UTF-16 units may end inside a character: a file name cannot hold half of one.
    if (collapsed.back().isHighSurrogate()) collapsed.chop(1);
  }
  // A name made only of refused characters or white space, such as "///", becomes "collection".
  if (collapsed.isEmpty()) collapsed = QStringLiteral("collection");
  return collapsed.toStdString() + std::string(kFileSuffix);
}

std::string folderFileName(std::string_view collectionName, std::string_view folderName) {
  // The two names are joined before cleaning. An empty folder name gives "name-", whose trailing
  // hyphen is then chopped off, leaving just the collection name.
  return collectionFileName(std::string(collectionName) + "-" + std::string(folderName));
}

std::string downloadName(const std::string& fileName) {
  // The check is case sensitive, so "x.JSON" becomes "x.JSON.json".
  return fileName.ends_with(".json") ? fileName : fileName + ".json";
}

// This uses two-space indentation and no ASCII escaping. Invalid UTF-8 is replaced with U+FFFD
// instead of throwing.
std::string documentText(const Json& document) { return document.dump(2, ' ', false, Json::error_handler_t::replace); }

core::Result<ExportFile> exportCollection(const records::Collection& collection, const Records& source) {
  return finish(collectionDocument(collection, source), collectionFileName(collection.name));
}

core::Result<ExportFile> exportFolder(const records::Collection& collection, const std::string& folderId,
                                      const Records& source) {
  // The name is looked up among all folders, including deleted and foreign ones. It only names the
  // file, and folderDocument still rejects such a folder.
  const auto folder = std::find_if(source.folders.begin(), source.folders.end(),
                                   [&](const records::Folder& f) { return f.id == folderId; });
  const std::string folderName = folder == source.folders.end() ? std::string() : folder->name;
  return finish(folderDocument(collection, folderId, source), folderFileName(collection.name, folderName));
}

}  // namespace vexlo::interop::collection_export
