// ImportStore: the import dialog's state and the actions that store what a cURL command, a Postman file or an
// OpenAPI document describes.
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/imports/import_converters.h"
#include "core/json.h"
#include "core/result.h"

namespace vexlo::core {
namespace app_state {
class FrameState;
class ToastList;
class WorkspaceData;
}  // namespace app_state
namespace db {
class BackgroundWrites;
class Repository;
}  // namespace db
namespace environments {
class VariablesStore;
}
namespace tabs {
class TabsStore;
}
namespace tree {
class TreeStore;
}
}  // namespace vexlo::core

namespace vexlo::core::imports {

// What an import stored, for callers that go on with it (the headless tool); `error` is the
// message the dialog shows (a refusal already shown as a notification leaves it empty).
struct ImportOutcome {
  bool stored = false;
  std::string error = {};
  std::optional<std::string> collectionId = {};
  std::vector<std::string> folderIds = {};
  std::vector<std::string> requestIds = {};
  std::optional<std::string> environmentId = {};
  std::string resolvedUrl = {};  // an OpenAPI import: where the document was found
};

// Every import writes through the repository in one transaction (secret values go to the secret
// store first), then changes the lists, so a failure leaves nothing half-stored. Reading, parsing,
// downloading and converting run off the UI thread.
class ImportStore : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool importOpen READ importOpen NOTIFY importOpenChanged)
  Q_PROPERTY(QString importTab READ importTab WRITE setImportTab NOTIFY importTabChanged)
  // An import runs: the dialog's controls are disabled and it cannot be dismissed.
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  // The dialog's fixed texts, by name.
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
  // Bumped on every opening, so the view clears its fields.
  Q_PROPERTY(int openCount READ openCount NOTIFY importOpenChanged)

  // cURL tab: the text as typed and what it reads as.
  Q_PROPERTY(QString curlText READ curlText WRITE setCurlText NOTIFY curlChanged)
  Q_PROPERTY(bool curlValid READ curlValid NOTIFY curlChanged)
  // The line under the text area: the tip, or the error's message and hint.
  Q_PROPERTY(QString curlStatus READ curlStatus NOTIFY curlChanged)
  Q_PROPERTY(bool curlHasError READ curlHasError NOTIFY curlChanged)
  Q_PROPERTY(QString curlMethod READ curlMethod NOTIFY curlChanged)
  Q_PROPERTY(QString curlUrl READ curlUrl NOTIFY curlChanged)
  Q_PROPERTY(QStringList curlChips READ curlChips NOTIFY curlChanged)
  Q_PROPERTY(QStringList curlWarnings READ curlWarnings NOTIFY curlChanged)
  Q_PROPERTY(bool curlChoiceOpen READ curlChoiceOpen NOTIFY curlChoiceOpenChanged)
  // What "Import into Collection" does, naming the collection it saves into.
  Q_PROPERTY(QString curlPersistDetail READ curlPersistDetail NOTIFY curlChoiceOpenChanged)

  // Swagger tab: the failure of the last import ("" when none).
  Q_PROPERTY(QString swaggerError READ swaggerError NOTIFY swaggerErrorChanged)

 public:
  using RepositoryRef = std::function<db::Repository*()>;

  ImportStore(app_state::WorkspaceData& data, RepositoryRef repository, tree::TreeStore& tree, tabs::TabsStore& tabs,
              environments::VariablesStore& variables, app_state::FrameState& frame, app_state::ToastList& toasts,
              QObject* parent = nullptr);
  ~ImportStore() override;
  void setConverters(Converters converters) { converters_ = std::move(converters); }

  bool importOpen() const { return open_; }
  const QString& importTab() const { return tab_; }
  bool busy() const { return busy_ > 0; }
  QVariantMap texts() const;
  int openCount() const { return openCount_; }

  // Opens the dialog on "curl", "postman" or "swagger" (anything else: "curl"), clearing its
  // fields and errors, or closes it.
  Q_INVOKABLE void setImportOpen(bool open, const QString& tab = QStringLiteral("curl"));
  void setImportTab(const QString& tab);
  // Escape: the choice dialog first, then the import dialog; nothing while an import runs.
  Q_INVOKABLE void escapePressed();
  // A press outside the dialog closes it unless an import runs.
  Q_INVOKABLE void outsidePressed();

  const QString& curlText() const { return curlText_; }
  Q_INVOKABLE void setCurlText(const QString& text);
  bool curlValid() const { return curlBuild_.has_value(); }
  QString curlStatus() const;
  bool curlHasError() const { return curlFailure_.has_value(); }
  QString curlMethod() const;
  QString curlUrl() const;
  QStringList curlChips() const;
  QStringList curlWarnings() const;
  bool curlChoiceOpen() const { return curlChoiceOpen_; }
  QString curlPersistDetail() const;
  // "Import cURL" and Ctrl+Enter: the choice dialog, when the text is valid and nothing runs.
  Q_INVOKABLE void openCurlChoice();
  Q_INVOKABLE void closeCurlChoice();
  // The choice dialog's two options.
  Q_INVOKABLE void chooseCurlImport(bool persist);

  // The Postman tab: reads, parses and imports the chosen or dropped file.
  Q_INVOKABLE void importPostmanFile(const QUrl& file);
  // The Swagger tab's button and Enter.
  Q_INVOKABLE void startSwaggerImport(const QString& url);
  const QString& swaggerError() const { return swaggerError_; }

  // The actions. Each refuses to start while another import runs.
  QCoro::Task<ImportOutcome> importPostmanText(std::string text);
  QCoro::Task<ImportOutcome> importPostman(Json file);
  QCoro::Task<ImportOutcome> importCurl(std::string text, bool persist);
  QCoro::Task<Result<OpenApiDocument>> loadOpenApiDocument(std::string location);
  QCoro::Task<ImportOutcome> importSwagger(std::string location);

 Q_SIGNALS:
  void importOpenChanged();
  void importTabChanged();
  void busyChanged();
  void curlChanged();
  void curlChoiceOpenChanged();
  void swaggerErrorChanged();

 private:
  class BusyGuard;
  QCoro::Task<ImportOutcome> importPostmanFromFile(QString path);
  QCoro::Task<ImportOutcome> importPostmanTextUnguarded(std::string text);
  QCoro::Task<ImportOutcome> importPostmanUnguarded(Json file);
  QCoro::Task<ImportOutcome> importEnvironmentExport(const Json& file);
  // Stores a converted collection with its environment and shows it.
  QCoro::Task<ImportOutcome> storeCollectionImport(ImportedCollection imported);
  ImportOutcome refuse(const std::string& message);
  void setSwaggerError(const QString& message);
  void setCurlChoiceOpen(bool open);
  // The collection a persisted cURL import goes to: the selected one, else the first.
  const records::Collection* curlTargetCollection() const;
  // Every environment inactive but this one, in memory and (through the variables store) elsewhere.
  void activateEnvironment(const std::string& collectionId, const std::string& environmentId);

  app_state::WorkspaceData& data_;
  RepositoryRef repository_;
  // Large imports are written off the UI thread.
  std::unique_ptr<db::BackgroundWrites> writes_;
  tree::TreeStore& tree_;
  tabs::TabsStore& tabs_;
  environments::VariablesStore& variables_;
  app_state::FrameState& frame_;
  app_state::ToastList& toasts_;
  Converters converters_;

  bool open_ = false;
  QString tab_ = QStringLiteral("curl");
  int openCount_ = 0;
  int busy_ = 0;
  QString curlText_;
  std::optional<CurlBuild> curlBuild_;
  std::optional<CurlFailure> curlFailure_;
  bool curlChoiceOpen_ = false;
  QString swaggerError_;
};

}  // namespace vexlo::core::imports
