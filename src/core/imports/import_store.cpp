// ImportStore: the import dialog's state and the storing of cURL, Postman and OpenAPI imports.
#include "core/imports/import_store.h"

#include <QCoroFuture>
#include <QFile>
#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>
#include <QtDebug>

#include <algorithm>
#include <memory>

#include "core/app_state/frame_state.h"
#include "core/app_state/toast_list.h"
#include "core/app_state/workspace_data.h"
#include "core/db/background_writes.h"
#include "core/db/repository.h"
#include "core/db/sqlite_database.h"
#include "core/environments/secret_values.h"
#include "core/environments/variables_store.h"
#include "core/records/ids.h"
#include "core/records/request_factory.h"
#include "core/tabs/tabs_store.h"
#include "core/text/white_space.h"
#include "core/tree/tree_store.h"

namespace vexlo::core::imports {

namespace {

QString qstr(const std::string& text) { return QString::fromStdString(text); }
QString curlyQuoted(const std::string& name) {
  return QStringLiteral("\u201C") + qstr(name) + QStringLiteral("\u201D");
}
// Appends an s unless the count is 1: plural(1, "header") gives "1 header", plural(0, "header")
// gives "0 headers", and plural(3, "query param") gives "3 query params".
QString plural(int count, const char* noun) {
  return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(noun)).arg(count == 1 ? "" : "s");
}

// Shown by curlStatus while the cURL box holds neither a build nor a failure, for instance when it
// is blank.
const QString kTip =
    QStringLiteral("Tip: in Chrome DevTools \u2192 Network \u2192 right-click a call \u2192 Copy \u2192 Copy as cURL.");
const QString kImportFailed = QStringLiteral("Import failed");

// Imports read files and wait for downloads (up to 30 s each): they get threads of their own, so
// the shared pool stays free for start-up and the editor's checks.
QThreadPool& importPool() {
  // Created on first use through thread-safe static initialisation and never deleted; with two
  // threads, a third job waits in the queue.
  static QThreadPool* pool = [] {
    auto* created = new QThreadPool;
    created->setMaxThreadCount(2);
    return created;
  }();
  return *pool;
}

// Starts `work` on an import thread; the result comes back by pointer, since a future hands out
// copies. Callers keep the future in a variable before awaiting it: g++ 12 may destroy temporaries
// of an awaited expression twice.
template <class T, class F>
QFuture<std::shared_ptr<T>> startOffUiThread(F work) {
  // The promise is shared with the worker lambda so it outlives this function. start() marks the
  // future running before the job is queued, and the result is wrapped in a shared_ptr before
  // addResult. work runs on a pool thread, so it must capture copies or shared_ptrs, not objects
  // of the UI thread.
  auto promise = std::make_shared<QPromise<std::shared_ptr<T>>>();
  QFuture<std::shared_ptr<T>> future = promise->future();
  promise->start();
  importPool().start([promise, work = std::move(work)] {
    // T is constructed from work()'s return value, so a Result or an ImportedCollection moves
    // straight in.
    promise->addResult(std::make_shared<T>(work()));
    promise->finish();
  });
  return future;
}

// The secret values of an import go to the secret store before any row is written; when the rows
// then fail, the entries are taken away again (nothing refers to them).
struct StoredSecrets {
  std::vector<records::Variable> collectionVariables;
  std::vector<records::Variable> environmentVariables;
};

}  // namespace

// Counts a running import for as long as it lives (the dialog is locked meanwhile).
class ImportStore::BusyGuard {
 public:
  explicit BusyGuard(ImportStore* store) : store_(store) {
    // busyChanged fires only when the count leaves zero here or returns to zero in the destructor.
    if (++store_->busy_ == 1) Q_EMIT store_->busyChanged();
  }
  ~BusyGuard() {
    // store_ is a QPointer, so a guard kept in a coroutine frame that outlives the store does
    // nothing.
    if (store_ && --store_->busy_ == 0) Q_EMIT store_->busyChanged();
  }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  QPointer<ImportStore> store_;
};

ImportStore::ImportStore(app_state::WorkspaceData& data, RepositoryRef repository, tree::TreeStore& tree,
                         tabs::TabsStore& tabs, environments::VariablesStore& variables, app_state::FrameState& frame,
                         app_state::ToastList& toasts, QObject* parent)
    : QObject(parent),
      data_(data),
      repository_(std::move(repository)),
      writes_(std::make_unique<db::BackgroundWrites>(repository_, this)),
      tree_(tree),
      tabs_(tabs),
      variables_(variables),
      frame_(frame),
      toasts_(toasts) {
  // The choice dialog names the collection a persisted import goes to.
  connect(&tree_, &tree::TreeStore::activeCollectionIdChanged, this, &ImportStore::curlChoiceOpenChanged);
  // A treeChanged can add, rename or remove the collection that curlTargetCollection picks, which
  // changes the detail line of the choice dialog.
  connect(&data_, &app_state::WorkspaceData::treeChanged, this, &ImportStore::curlChoiceOpenChanged);
}

ImportStore::~ImportStore() = default;

// The dialog's fixed strings by key, for the view to read.
QVariantMap ImportStore::texts() const {
  return QVariantMap{
      {QStringLiteral("title"), QStringLiteral("Import")},
      {QStringLiteral("titleBarImport"), QStringLiteral("Import")},
      {QStringLiteral("titleBarImportTip"), QStringLiteral("Import cURL, Postman, or Swagger")},
      {QStringLiteral("newMenuImport"), QStringLiteral("Import Collection")},
      {QStringLiteral("heading"), QStringLiteral("Bring a request in")},
      {QStringLiteral("lead"),
       QStringLiteral("Paste cURL, import a Postman collection, or pull a spec from a Swagger / OpenAPI URL.")},
      {QStringLiteral("close"), QStringLiteral("Close")},
      {QStringLiteral("tabCurl"), QStringLiteral("cURL")},
      {QStringLiteral("tabPostman"), QStringLiteral("Postman JSON")},
      {QStringLiteral("tabSwagger"), QStringLiteral("Swagger")},
      {QStringLiteral("curlLabel"), QStringLiteral("cURL command")},
      {QStringLiteral("curlPlaceholder"),
       QStringLiteral("curl https://api.example.com/v1/users \\\n  -H 'Accept: application/json'")},
      {QStringLiteral("curlPreviewHeading"), QStringLiteral("Parsed request")},
      {QStringLiteral("curlImport"), QStringLiteral("Import cURL")},
      {QStringLiteral("choiceTitle"), QStringLiteral("Import cURL")},
      {QStringLiteral("choiceQuestion"), QStringLiteral("How should this request be added?")},
      {QStringLiteral("choiceOpen"), QStringLiteral("Import without saving")},
      {QStringLiteral("choiceOpenDetail"),
       QStringLiteral("Open it in a tab. Closing the tab will ask you to save or discard.")},
      {QStringLiteral("choicePersist"), QStringLiteral("Import into Collection")},
      {QStringLiteral("cancel"), QStringLiteral("Cancel")},
      {QStringLiteral("postmanHint"),
       QStringLiteral("Collection Format v2.1 JSON or an environment export. Request scripts import; "
                      "collection-level scripts are skipped.")},
      {QStringLiteral("postmanDrop"), QStringLiteral("Choose or drop JSON file")},
      {QStringLiteral("postmanDropLine"), QStringLiteral("Postman collection or environment export")},
      {QStringLiteral("postmanChooserTitle"), QStringLiteral("Choose a Postman JSON file")},
      {QStringLiteral("postmanFilter"), QStringLiteral("JSON files (*.json)")},
      {QStringLiteral("importing"), QStringLiteral("Importing\u2026")},
      {QStringLiteral("swaggerHint"),
       QStringLiteral("Paste a Swagger UI or OpenAPI URL. We\u2019ll fetch the spec and build a collection with "
                      "folders, requests, and a matching environment.")},
      {QStringLiteral("swaggerLabel"), QStringLiteral("Swagger / OpenAPI URL")},
      {QStringLiteral("swaggerPlaceholder"), QStringLiteral("https://api.example.com/docs")},
      {QStringLiteral("swaggerFetching"), QStringLiteral("Fetching OpenAPI document\u2026")},
      {QStringLiteral("swaggerFetchingLine"),
       QStringLiteral("Resolving docs URL, downloading the spec, and building your collection.")},
      {QStringLiteral("swaggerImport"), QStringLiteral("Import collection")},
      {QStringLiteral("swaggerFailedTitle"), QStringLiteral("Couldn\u2019t import")},
  };
}

// --- The dialog ---------------------------------------------------------------------------------

void ImportStore::setImportOpen(bool open, const QString& tab) {
  if (open) {
    // Opening resets the tab, the cURL text (and with it the preview), the choice and the Swagger
    // error. A tab other than postman or swagger falls back to curl, and setImportTab ignores the
    // change while an import is busy. openCount_ grows on every open call, even on a dialog that
    // is already open.
    const QString chosen =
        tab == QLatin1String("postman") || tab == QLatin1String("swagger") ? tab : QStringLiteral("curl");
    setImportTab(chosen);
    setCurlText(QString());
    setCurlChoiceOpen(false);
    setSwaggerError(QString());
    ++openCount_;
    open_ = true;
    Q_EMIT importOpenChanged();
    return;
  }
  // Closing a dialog that is already closed emits nothing.
  if (!open_) return;
  open_ = false;
  setCurlChoiceOpen(false);
  Q_EMIT importOpenChanged();
}

void ImportStore::setImportTab(const QString& tab) {
  // The tab stays fixed while an import runs, so the busy view remains on the tab that started it.
  if (tab == tab_ || busy()) return;
  tab_ = tab;
  Q_EMIT importTabChanged();
}

void ImportStore::escapePressed() {
  if (busy()) return;
  // Escape closes the choice first and the dialog on a second press; neither happens while busy.
  if (curlChoiceOpen_) {
    setCurlChoiceOpen(false);
    return;
  }
  setImportOpen(false);
}

void ImportStore::outsidePressed() {
  if (!busy()) setImportOpen(false);
}

void ImportStore::setSwaggerError(const QString& message) {
  if (message == swaggerError_) return;
  swaggerError_ = message;
  Q_EMIT swaggerErrorChanged();
}

void ImportStore::setCurlChoiceOpen(bool open) {
  if (open == curlChoiceOpen_) return;
  curlChoiceOpen_ = open;
  Q_EMIT curlChoiceOpenChanged();
}

// --- cURL tab -----------------------------------------------------------------------------------

void ImportStore::setCurlText(const QString& text) {
  if (text == curlText_) return;
  curlText_ = text;
  // Both results are reset before the rebuild, so an edit to blank text, or a missing converter,
  // leaves neither, and curlStatus shows kTip. The preview is always built with templated set.
  curlBuild_.reset();
  curlFailure_.reset();
  const std::string typed = text.toStdString();
  if (!text::isJsBlank(typed) && converters_.buildCurl) {
    CurlOutcome outcome = converters_.buildCurl(typed, true);
    if (auto* built = std::get_if<CurlBuild>(&outcome))
      curlBuild_ = std::move(*built);
    else
      curlFailure_ = std::get<CurlFailure>(std::move(outcome));
  }
  Q_EMIT curlChanged();
}

QString ImportStore::curlStatus() const {
  // Three cases. A failure gives its message, plus a space and the hint when there is one (message
  // M with hint H gives "M H"). A build gives an empty line, and neither gives kTip.
  if (!curlFailure_) return curlBuild_ ? QString() : kTip;
  QString line = qstr(curlFailure_->message);
  if (!curlFailure_->hint.empty()) line += QLatin1Char(' ') + qstr(curlFailure_->hint);
  return line;
}

QString ImportStore::curlMethod() const { return curlBuild_ ? qstr(curlBuild_->preview.method) : QString(); }
QString ImportStore::curlUrl() const { return curlBuild_ ? qstr(curlBuild_->preview.url) : QString(); }

QStringList ImportStore::curlChips() const {
  if (!curlBuild_) return {};
  const CurlPreview& p = curlBuild_->preview;
  // Five chips in a fixed order: name, header count, query count, body mode and auth type.
  return {qstr(p.name), plural(p.headerCount, "header"), plural(p.queryCount, "query param"),
          QStringLiteral("body \u00b7 ") + qstr(p.bodyMode), QStringLiteral("auth \u00b7 ") + qstr(p.authType)};
}

QStringList ImportStore::curlWarnings() const {
  QStringList out;
  if (curlBuild_)
    for (const std::string& warning : curlBuild_->preview.warnings) out << qstr(warning);
  return out;
}

const records::Collection* ImportStore::curlTargetCollection() const {
  // A selected id that names no loaded collection falls through to the first collection. With no
  // collections at all the answer is null, and a persisted import then creates one.
  if (const std::optional<std::string>& selected = tree_.activeCollectionId()) {
    for (const records::Collection& c : data_.collections)
      if (c.id == *selected) return &c;
  }
  return data_.collections.empty() ? nullptr : &data_.collections.front();
}

QString ImportStore::curlPersistDetail() const {
  if (const records::Collection* target = curlTargetCollection())
    return QStringLiteral("Save into ") + curlyQuoted(target->name) +
           QStringLiteral(" and create environment variables.");
  return QStringLiteral("Create a collection, save the request, and add environment variables.");
}

void ImportStore::openCurlChoice() {
  // The choice opens only over a valid build.
  if (curlValid() && !busy()) setCurlChoiceOpen(true);
}

void ImportStore::closeCurlChoice() {
  if (!busy()) setCurlChoiceOpen(false);
}

void ImportStore::chooseCurlImport(bool persist) {
  QPointer<ImportStore> self(this);
  // importCurl returns its errors without showing them, so the toast is shown here. An empty
  // outcome (busy) shows nothing, and the choice closes only once the request is stored or opened.
  QCoro::connect(importCurl(curlText_.toStdString(), persist), this, [self](const ImportOutcome& outcome) {
    if (!self) return;
    if (outcome.stored)
      self->setCurlChoiceOpen(false);
    else if (!outcome.error.empty())
      self->toasts_.toast(app_state::Toast{.kind = QStringLiteral("danger"), .message = qstr(outcome.error)});
  });
}

// --- Postman and Swagger tabs -------------------------------------------------------------------

void ImportStore::importPostmanFile(const QUrl& file) {
  if (busy()) return;
  // A local file URL becomes a path; any other URL is passed as its string. The outcome is ignored
  // because the steps show their own toasts.
  QCoro::connect(importPostmanFromFile(file.isLocalFile() ? file.toLocalFile() : file.toString()), this,
                 [](const ImportOutcome&) {});
}

QCoro::Task<ImportOutcome> ImportStore::importPostmanFromFile(QString path) {
  // The guard spans reading, parsing, converting and storing. The later steps are the unguarded
  // variants, because their guarded entries would see busy() and return empty.
  if (busy()) co_return ImportOutcome{};
  BusyGuard guard(this);
  QPointer<ImportStore> self(this);
  // Read on an import thread: a large export must not hold up the window.
  auto reading = startOffUiThread<Result<std::string>>([path]() -> Result<std::string> {
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) return fail(input.errorString().toStdString());
    const QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError) return fail(input.errorString().toStdString());
    return bytes.toStdString();
  });
  // The future holds a shared_ptr, so the Result is moved out of the object it points to.
  Result<std::string> read = std::move(*co_await reading);
  if (!self) co_return ImportOutcome{};
  // An empty read error is reported as "Invalid JSON".
  if (!read) co_return refuse(read.error().empty() ? std::string("Invalid JSON") : read.error());
  co_return co_await importPostmanTextUnguarded(std::move(read).value());
}

void ImportStore::startSwaggerImport(const QString& url) {
  // Blank text, by the JavaScript white-space rules, starts nothing.
  if (busy() || text::isJsBlank(url.toStdString())) return;
  QCoro::connect(importSwagger(url.toStdString()), this, [](const ImportOutcome&) {});
}

// --- The actions --------------------------------------------------------------------------------

ImportOutcome ImportStore::refuse(const std::string& message) {
  // Shows the message as a danger toast and answers it with stored left false, so callers can
  // return it directly.
  toasts_.toast(app_state::Toast{.kind = QStringLiteral("danger"), .message = qstr(message)});
  return ImportOutcome{.error = message};
}

QCoro::Task<ImportOutcome> ImportStore::importPostmanText(std::string text) {
  // Returns an empty outcome, with nothing shown, while another import runs.
  if (busy()) co_return ImportOutcome{};
  BusyGuard guard(this);
  co_return co_await importPostmanTextUnguarded(std::move(text));
}

QCoro::Task<ImportOutcome> ImportStore::importPostmanTextUnguarded(std::string text) {
  QPointer<ImportStore> self(this);
  // The converter and the text are copied into the job, so the worker touches no member of this
  // store.
  auto parse = converters_.parsePostmanJson;
  if (!parse) co_return refuse("Invalid JSON");
  auto shared = std::make_shared<const std::string>(std::move(text));
  auto parsing = startOffUiThread<Result<Json>>([parse, shared] { return parse(*shared); });
  Result<Json> parsed = std::move(*co_await parsing);
  if (!self) co_return ImportOutcome{};
  if (!parsed) co_return refuse(parsed.error().empty() ? std::string("Invalid JSON") : parsed.error());
  co_return co_await importPostmanUnguarded(std::move(parsed).value());
}

QCoro::Task<ImportOutcome> ImportStore::importPostman(Json file) {
  if (busy()) co_return ImportOutcome{};
  BusyGuard guard(this);
  co_return co_await importPostmanUnguarded(std::move(file));
}

QCoro::Task<ImportOutcome> ImportStore::importPostmanUnguarded(Json file) {
  // A missing recogniser is treated like an unrecognised file.
  if (!converters_.recognisePostmanFile) co_return refuse("Not a Postman Collection v2.1 or environment export");
  switch (converters_.recognisePostmanFile(file)) {
    // An environment export is converted on the UI thread and stored under the selected
    // collection.
    case PostmanFileKind::Environment: co_return co_await importEnvironmentExport(file);
    case PostmanFileKind::Collection: {
      QPointer<ImportStore> self(this);
      auto convert = converters_.convertPostmanCollection;
      // The workspace and owner ids are copied before the job starts, so the worker does not read
      // data_.
      const records::OptString workspaceId =
          data_.currentWorkspace ? records::OptString(data_.currentWorkspace->id) : std::nullopt;
      const records::OptString ownerId = data_.userId;
      auto shared = std::make_shared<const Json>(std::move(file));
      auto converting = startOffUiThread<ImportedCollection>(
          [convert, shared, workspaceId, ownerId] { return convert(*shared, workspaceId, ownerId); });
      ImportedCollection imported = std::move(*co_await converting);
      if (!self) co_return ImportOutcome{};
      co_return co_await storeCollectionImport(std::move(imported));
    }
    case PostmanFileKind::Unrecognised: break;
  }
  co_return refuse("Not a Postman Collection v2.1 or environment export");
}

QCoro::Task<ImportOutcome> ImportStore::importEnvironmentExport(const Json& file) {
  // Needs a selected collection that still exists. The secret values go to the store first, then
  // the environment row and its active flag are written in one transaction. If that fails, the
  // stored secrets are deleted again and the failure is toasted.
  const std::optional<std::string>& selected = tree_.activeCollectionId();
  if (!selected || !data_.findCollection(*selected))
    co_return refuse("Select a collection before importing an environment");
  const std::string collectionId = *selected;
  records::Environment environment = converters_.convertPostmanEnvironment(file, collectionId);
  environment.isActive = true;

  QPointer<ImportStore> self(this);
  std::shared_ptr<secrets::SecretStore> secrets = variables_.secretStore();
  Result<std::vector<records::Variable>> toWrite = co_await environments::storeSecretValues(
      secrets, std::string(environments::kEnvironmentScope), environment.id, environment.variables);
  if (!self) co_return ImportOutcome{};
  if (!toWrite) co_return refuse(toWrite.error());
  db::Repository* repository = repository_();
  // Starts as a failure so that a missing repository is reported like a database error.
  Result<void> written = fail("No database");
  if (repository) {
    records::Environment record = environment;
    record.variables = std::move(*toWrite);
    // A failure from getDb passes through andThen unchanged; otherwise the save and setActive run
    // inside one withTransaction call.
    written = repository->getDb().andThen([&](db::Database* db) {
      return db->withTransaction([&]() -> Result<void> {
        VEXLO_TRY(repository->environments().save(record));
        return repository->environments().setActive(collectionId, record.id);
      });
    });
  }
  if (!written) {
    (void)co_await environments::deleteSecretValues(secrets, std::string(environments::kEnvironmentScope),
                                                    environment.id, environment.variables);
    // The cleanup's own result is ignored; only the write's error is shown.
    if (!self) co_return ImportOutcome{};
    co_return refuse(written.error());
  }

  // Composed before the environment is moved into the list.
  const std::string message =
      converters_.environmentImportedMessage ? converters_.environmentImportedMessage(environment) : std::string();
  ImportOutcome outcome{.stored = true, .environmentId = environment.id};
  // Every other flag goes off before the new active environment joins, so only one stays active.
  for (records::Environment& other : data_.environments) other.isActive = false;
  data_.environments.push_back(std::move(environment));
  activateEnvironment(collectionId, *outcome.environmentId);
  setImportOpen(false);
  frame_.setRightSidebarTab(QStringLiteral("variables"));
  frame_.setEnvEditorOpen(true);
  toasts_.toast(app_state::Toast{.kind = QStringLiteral("success"), .message = qstr(message)});
  co_return outcome;
}

void ImportStore::activateEnvironment(const std::string& collectionId, const std::string& environmentId) {
  // Only the environment with this id stays flagged, across every collection.
  for (records::Environment& environment : data_.environments) environment.isActive = environment.id == environmentId;
  // Stores the flag again (already written with the rows), tells other windows, and signals.
  variables_.setActiveEnvironment(qstr(collectionId), qstr(environmentId));
}

QCoro::Task<ImportOutcome> ImportStore::storeCollectionImport(ImportedCollection imported) {
  // Stores the collection's secrets, then the environment's secrets, then every row in one
  // transaction through writes_, in that order. Only after a successful write are the rows added
  // to the lists and the new collection selected and expanded. Any failure deletes both secret
  // sets again and is toasted through refuse.
  QPointer<ImportStore> self(this);
  std::shared_ptr<secrets::SecretStore> secrets = variables_.secretStore();
  // A reference into imported. It is empty from the move into rows below until the move back, so
  // it is used only before and after that span.
  records::Environment& environment = imported.environment;
  environment.isActive = true;

  // Secrets first: a row is never written without its secret.
  Result<std::vector<records::Variable>> collectionVariables = co_await environments::storeSecretValues(
      secrets, std::string(environments::kCollectionScope), imported.collection.id, imported.collection.variables);
  if (!self) co_return ImportOutcome{};
  if (!collectionVariables) co_return refuse(collectionVariables.error());
  Result<std::vector<records::Variable>> environmentVariables = co_await environments::storeSecretValues(
      secrets, std::string(environments::kEnvironmentScope), environment.id, environment.variables);
  if (!self) co_return ImportOutcome{};

  // A failure of the environment secrets becomes the write's failure, so the cleanup below also
  // removes the collection secrets already stored.
  Result<void> written = environmentVariables ? Result<void>() : Result<void>(environmentVariables.failure());
  if (written) {
    // Thousands of rows: written off the UI thread, in one transaction. The worker only reads the
    // import while this coroutine waits for it, and the rows join the lists once they are stored.
    auto rows = std::make_shared<ImportedCollection>(std::move(imported));
    // The lambda owns the rows through rows and holds copies of both storage lists, so nothing in
    // it refers to this coroutine's frame or to the store.
    QCoro::Task<Result<void>> writing =
        writes_->write([rows, collectionVariables = *collectionVariables,
                        environmentVariables = *environmentVariables](db::Repository& repository) -> Result<void> {
          return repository.getDb().andThen([&](db::Database* db) {
            return db->withTransaction([&]() -> Result<void> {
              records::Collection collection = rows->collection;
              collection.variables = collectionVariables;
              VEXLO_TRY(repository.upsertCollection(collection));
              for (const records::Folder& folder : rows->folders) VEXLO_TRY(repository.upsertFolder(folder));
              for (const records::Request& request : rows->requests) VEXLO_TRY(repository.upsertRequest(request));
              records::Environment record = rows->environment;
              record.variables = environmentVariables;
              VEXLO_TRY(repository.environments().save(record));
              // setActive runs inside the same transaction as the rows it flags.
              return repository.environments().setActive(rows->collection.id, record.id);
            });
          });
        });
    // The Task is kept in a variable and moved into the await, as the note above startOffUiThread
    // asks.
    written = co_await std::move(writing);
    if (!self) co_return ImportOutcome{};
    // Moves the rows back so that the lists below receive them.
    imported = std::move(*rows);
  }
  // Also reached when only the environment secrets failed; deleting both sets covers either case.
  if (!written) {
    (void)co_await environments::deleteSecretValues(secrets, std::string(environments::kCollectionScope),
                                                    imported.collection.id, imported.collection.variables);
    (void)co_await environments::deleteSecretValues(secrets, std::string(environments::kEnvironmentScope),
                                                    environment.id, environment.variables);
    if (!self) co_return ImportOutcome{};
    co_return refuse(written.error());
  }

  // The ids are gathered before the vectors are moved into data_.
  ImportOutcome outcome{.stored = true, .collectionId = imported.collection.id, .environmentId = environment.id};
  for (const records::Folder& folder : imported.folders) outcome.folderIds.push_back(folder.id);
  for (const records::Request& request : imported.requests) outcome.requestIds.push_back(request.id);
  const std::string collectionId = imported.collection.id;
  data_.collections.push_back(std::move(imported.collection));
  std::move(imported.folders.begin(), imported.folders.end(), std::back_inserter(data_.folders));
  std::move(imported.requests.begin(), imported.requests.end(), std::back_inserter(data_.requests));
  for (records::Environment& other : data_.environments) other.isActive = false;
  data_.environments.push_back(std::move(environment));
  Q_EMIT data_.treeChanged();
  activateEnvironment(collectionId, *outcome.environmentId);
  setImportOpen(false);
  tree_.setActiveCollection(collectionId);
  // Replaces the expanded list, so only the imported collection stays open; the cURL path below
  // adds to the list instead.
  tree_.setExpandedCollectionIds({collectionId});
  frame_.setRightSidebarTab(QStringLiteral("variables"));
  frame_.setEnvEditorOpen(true);
  toasts_.toast(app_state::Toast{.kind = QStringLiteral("success"), .message = qstr(imported.successMessage)});
  co_return outcome;
}

QCoro::Task<ImportOutcome> ImportStore::importCurl(std::string text, bool persist) {
  // A missing converter is treated like busy: an empty outcome, with nothing shown.
  if (busy() || !converters_.buildCurl) co_return ImportOutcome{};
  BusyGuard guard(this);
  QPointer<ImportStore> self(this);
  // Built again with templated equal to persist: true for Import into Collection and false for
  // Import without saving. The preview was always built with true.
  CurlOutcome built = converters_.buildCurl(text, persist);
  if (auto* failure = std::get_if<CurlFailure>(&built)) {
    std::string message = failure->message;
    if (!failure->hint.empty()) message += " " + failure->hint;
    // Errors are returned, not toasted; chooseCurlImport shows them.
    co_return ImportOutcome{.error = std::move(message)};
  }
  CurlBuild& build = std::get<CurlBuild>(built);
  const records::OptString workspaceId =
      data_.currentWorkspace ? records::OptString(data_.currentWorkspace->id) : std::nullopt;

  // The request: every field the command does not set at its default.
  records::Request request = records::newRequestRecord();
  const records::Request& from = build.request;
  request.name = from.name;
  request.method = from.method;
  request.url = from.url;
  request.headers = from.headers;
  request.queryParams = from.queryParams;
  request.body = from.body;
  request.auth = from.auth;
  request.settings = from.settings;
  request.scripts = from.scripts;
  request.workspaceId = workspaceId;
  request.ownerId = data_.userId;
  request.createdBy = data_.userId;
  request.updatedBy = data_.userId;

  // Without saving there is no row, no secret and no environment. The draft belongs to the
  // selected collection while it still exists, and to none (an empty id) otherwise. stored tells
  // the caller it was opened.
  if (!persist) {
    const records::Collection* target = nullptr;
    if (const std::optional<std::string>& selected = tree_.activeCollectionId())
      target = data_.findCollection(*selected);
    request.collectionId = target ? target->id : std::string();
    const QString message = QStringLiteral("Opened ") + qstr(request.method) + QLatin1Char(' ') +
                            curlyQuoted(request.name) + QStringLiteral(" without saving");
    ImportOutcome outcome{.stored = true, .requestIds = {request.id}};
    // Opening a tab leaves the active one, whose running send is cancelled.
    tabs_.openDraft(request);
    setImportOpen(false);
    toasts_.toast(app_state::Toast{.kind = QStringLiteral("success"), .message = message});
    co_return outcome;
  }

  // The collection: the selected one, else the first, else a new one named after the host.
  std::optional<records::Collection> created;
  const records::Collection* target = curlTargetCollection();
  // With no collection at all, one is built here but written only inside the transaction below,
  // sorted after the existing ones.
  if (!target) {
    records::Collection collection;
    collection.id = records::newId();
    collection.workspaceId = workspaceId;
    collection.ownerId = data_.userId;
    collection.name = build.environmentName;
    collection.description.clear();
    collection.auth = records::authOfType("none");
    collection.sortOrder = static_cast<std::int64_t>(data_.collections.size());
    collection.favorite = false;
    collection.createdBy = data_.userId;
    collection.updatedBy = data_.userId;
    collection.createdAt = records::nowIso();
    collection.updatedAt = collection.createdAt;
    created = std::move(collection);
  }
  const std::string collectionId = created ? created->id : target->id;
  request.collectionId = collectionId;
  request.folderId.reset();
  // Counts every request of the collection, in folders or not, so the new one sorts last: with 3
  // already there, it gets 3.
  request.sortOrder = std::count_if(data_.requests.begin(), data_.requests.end(),
                                    [&](const records::Request& r) { return r.collectionId == collectionId; });

  // The environment named after the host gains the variables it lacks; else a new one holds them.
  records::Environment environment;
  bool existing = false;
  for (const records::Environment& e : data_.environments) {
    // Matched by collection and exact name. An existing environment keeps its variables and their
    // values and gains only the keys it lacks: with baseUrl present and baseUrl and token
    // proposed, only token is added.
    if (e.collectionId == collectionId && e.name == build.environmentName) {
      environment = e;
      existing = true;
      break;
    }
  }
  if (existing) {
    for (const records::Variable& proposed : build.variables) {
      const bool has = std::any_of(environment.variables.begin(), environment.variables.end(),
                                   [&](const records::Variable& v) { return v.key == proposed.key; });
      if (!has) environment.variables.push_back(proposed);
    }
  } else {
    environment.id = records::newId();
    environment.collectionId = collectionId;
    environment.name = build.environmentName;
    environment.variables = build.variables;
    environment.createdAt = records::nowIso();
  }
  // Made active in either case; the transaction below also sets the flag in the database.
  environment.isActive = true;
  environment.updatedAt = records::nowIso();

  std::shared_ptr<secrets::SecretStore> secrets = variables_.secretStore();
  // Every variable of the environment goes through the secret store, the old ones included.
  Result<std::vector<records::Variable>> toWrite = co_await environments::storeSecretValues(
      secrets, std::string(environments::kEnvironmentScope), environment.id, environment.variables);
  if (!self) co_return ImportOutcome{};
  if (!toWrite) co_return ImportOutcome{.error = toWrite.error()};
  db::Repository* repository = repository_();
  // A missing repository becomes a failure, so it takes the same cleanup and error path as a
  // failed write.
  Result<void> written = repository ? Result<void>() : Result<void>(fail("No database"));
  if (written) {
    written = repository->getDb().andThen([&](db::Database* db) {
      return db->withTransaction([&]() -> Result<void> {
        if (created) VEXLO_TRY(repository->upsertCollection(*created));
        VEXLO_TRY(repository->upsertRequest(request));
        records::Environment record = environment;
        record.variables = *toWrite;
        VEXLO_TRY(repository->environments().save(record));
        return repository->environments().setActive(collectionId, record.id);
      });
    });
  }
  if (!written) {
    // Entries of an environment that already existed stay: its stored rows still refer to them.
    if (!existing)
      (void)co_await environments::deleteSecretValues(secrets, std::string(environments::kEnvironmentScope),
                                                      environment.id, environment.variables);
    // Returned without a toast, like the build errors above.
    co_return ImportOutcome{.error = written.error()};
  }

  ImportOutcome outcome{
      .stored = true, .collectionId = collectionId, .requestIds = {request.id}, .environmentId = environment.id};
  const QString message = QStringLiteral("Imported ") + qstr(request.method) + QLatin1Char(' ') +
                          curlyQuoted(request.name) + QStringLiteral(" \u00b7 ") +
                          plural(static_cast<int>(build.variables.size()), "env variable");
  if (created) data_.collections.push_back(std::move(*created));
  const std::string requestId = request.id;
  data_.requests.push_back(std::move(request));
  if (existing) {
    // The existing entry is replaced only if it is still in the list after the await.
    if (records::Environment* current = data_.findEnvironment(environment.id)) *current = std::move(environment);
  } else {
    data_.environments.push_back(std::move(environment));
  }
  Q_EMIT data_.treeChanged();
  activateEnvironment(collectionId, *outcome.environmentId);
  // target is null only when the collection was created here. It then becomes the selected
  // collection and joins the expanded ones, which all stay open.
  if (outcome.collectionId && !target) {
    tree_.setActiveCollection(collectionId);
    std::vector<std::string> expanded = tree_.expandedCollectionIds();
    if (std::find(expanded.begin(), expanded.end(), collectionId) == expanded.end()) expanded.push_back(collectionId);
    tree_.setExpandedCollectionIds(std::move(expanded));
  }
  setImportOpen(false);
  frame_.setRightSidebarTab(QStringLiteral("variables"));
  frame_.setEnvEditorOpen(true);
  // Opened by id, after the request has joined data_.requests.
  tabs_.openRequest(qstr(requestId));
  toasts_.toast(app_state::Toast{.kind = QStringLiteral("success"), .message = message});
  co_return outcome;
}

QCoro::Task<Result<OpenApiDocument>> ImportStore::loadOpenApiDocument(std::string location) {
  // The loader is copied so that the pool thread does not read converters_.
  auto load = converters_.loadOpenApiDocument;
  // Without the host nothing can be downloaded.
  if (!load) co_return fail("DESKTOP_REQUIRED");
  auto shared = std::make_shared<const std::string>(std::move(location));
  auto loading = startOffUiThread<Result<OpenApiDocument>>([load, shared] { return load(*shared); });
  // No self check: nothing of the store is touched after the await.
  co_return std::move(*co_await loading);
}

QCoro::Task<ImportOutcome> ImportStore::importSwagger(std::string location) {
  if (busy()) co_return ImportOutcome{};
  BusyGuard guard(this);
  QPointer<ImportStore> self(this);
  // Clears the last error so the tab shows none while this import runs.
  setSwaggerError(QString());
  Result<OpenApiDocument> loaded = co_await loadOpenApiDocument(std::move(location));
  if (!self) co_return ImportOutcome{};
  if (!loaded || !converters_.convertOpenApiDocument) {
    const std::string message = loaded ? std::string() : loaded.error();
    // Without a converter, the loaded document is dropped and kImportFailed is shown. This path
    // shows no toast, only the tab's error.
    setSwaggerError(message.empty() ? kImportFailed : qstr(message));
    co_return ImportOutcome{.error = swaggerError_.toStdString()};
  }
  auto convert = converters_.convertOpenApiDocument;
  const records::OptString workspaceId =
      data_.currentWorkspace ? records::OptString(data_.currentWorkspace->id) : std::nullopt;
  const records::OptString ownerId = data_.userId;
  auto document = std::make_shared<const OpenApiDocument>(std::move(loaded).value());
  // Copied before the document is captured by the conversion job, so the outcome can carry it.
  const std::string resolvedUrl = document->resolvedUrl;
  auto converting = startOffUiThread<ImportedCollection>(
      [convert, document, workspaceId, ownerId] { return convert(*document, workspaceId, ownerId); });
  ImportedCollection imported = std::move(*co_await converting);
  if (!self) co_return ImportOutcome{};
  ImportOutcome outcome = co_await storeCollectionImport(std::move(imported));
  // storeCollectionImport has already toasted its failure through refuse, and the tab shows it as
  // well. self is checked because the store may be gone after the await.
  if (self && !outcome.stored) setSwaggerError(outcome.error.empty() ? kImportFailed : qstr(outcome.error));
  outcome.resolvedUrl = resolvedUrl;
  co_return outcome;
}

}  // namespace vexlo::core::imports
