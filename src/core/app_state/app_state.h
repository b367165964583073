// AppState: one window's application state: frame, notifications, local data, and start-up (hydrate).
#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

#include "core/app_state/frame_state.h"
#include "core/app_state/toast_list.h"
#include "core/app_state/workspace_data.h"
#include "core/editor/request_editor.h"
#include "core/environments/variables_panel.h"
#include "core/environments/variables_store.h"
#include "core/imports/import_store.h"
#include "core/palette/palette_store.h"
#include "core/records/records.h"
#include "core/scripts/script_runner.h"
#include "core/secrets/secret_store.h"
#include "core/send/history_store.h"
#include "core/send/http_exchange.h"
#include "core/send/send_pipeline.h"
#include "core/tabs/tabs_store.h"
#include "core/tree/tree_store.h"
#include "core/viewer/response_viewer.h"

namespace vexlo::core {
class LocalStorage;
namespace db {
class Repository;
}
}  // namespace vexlo::core

namespace vexlo::core::app_state {

struct LoadedData;

class AppState : public QObject {
  Q_OBJECT
  Q_PROPERTY(vexlo::core::app_state::FrameState* frame READ frame CONSTANT)
  Q_PROPERTY(vexlo::core::app_state::ToastList* toasts READ toasts CONSTANT)
  Q_PROPERTY(vexlo::core::app_state::WorkspaceData* data READ data CONSTANT)
  Q_PROPERTY(vexlo::core::tree::TreeStore* tree READ tree CONSTANT)
  Q_PROPERTY(vexlo::core::tabs::TabsStore* tabs READ tabs CONSTANT)
  Q_PROPERTY(vexlo::core::environments::VariablesStore* variables READ variables CONSTANT)
  Q_PROPERTY(vexlo::core::environments::VariablesPanel* variablesPanel READ variablesPanel CONSTANT)
  Q_PROPERTY(vexlo::core::send::SendPipeline* send READ send CONSTANT)
  Q_PROPERTY(vexlo::core::send::HistoryStore* history READ historyStore CONSTANT)
  Q_PROPERTY(vexlo::core::editor::RequestEditor* editor READ editor CONSTANT)
  Q_PROPERTY(vexlo::core::viewer::ResponseViewer* viewer READ viewer CONSTANT)
  Q_PROPERTY(vexlo::core::imports::ImportStore* imports READ imports CONSTANT)
  Q_PROPERTY(vexlo::core::palette::PaletteStore* palette READ palette CONSTANT)
  Q_PROPERTY(bool isMemoryDb READ isMemoryDb CONSTANT)
  Q_PROPERTY(int collectionCount READ collectionCount NOTIFY dataChanged)
  Q_PROPERTY(QString workspaceName READ workspaceName NOTIFY dataChanged)
  Q_PROPERTY(bool signedIn READ signedIn NOTIFY dataChanged)
  // A signed-in user without the editing role in this workspace: may look and send, not change.
  Q_PROPERTY(bool viewOnly READ viewOnly NOTIFY dataChanged)
  // The empty main column's hint (styled text), which depends on whether a collection exists.
  Q_PROPERTY(QString emptyRequestText READ emptyRequestText NOTIFY dataChanged)

 public:
  struct Options {
    bool ephemeral = false;           // in-memory database for this run
    bool systemPrefersLight = false;  // the operating system's colour-scheme preference
    bool reducedMotion = false;       // the operating system asks for fewer animations
    // Where secret variable values live: the credential store through the host's commands, or
    // (when none is given) a memory map of this window's own.
    std::shared_ptr<secrets::SecretStore> secretStore = {};
    // How sends reach the HTTP engine (none: every send fails with "DESKTOP_REQUIRED") and what
    // runs user scripts.
    std::shared_ptr<send::HttpExchange> httpExchange = {};
    std::shared_ptr<scripts::ScriptRunner> scriptRunner = {};
    // Reads a cURL command pasted into the URL field (none: such pastes are inserted as text).
    editor::RequestEditor::CurlPasteBuilder curlPasteBuilder = {};
    // How the response viewer reads spill files and saves bodies (none: reads and saves fail).
    std::shared_ptr<viewer::ResponseFiles> responseFiles = {};
    // The readers of cURL commands, Postman files and OpenAPI documents (none: imports refuse).
    imports::Converters importConverters = {};
    // How long the variables panel waits after the last edit before it saves.
    int variablesSaveDelayMs = environments::kPanelSaveDelayMs;
  };

  AppState(LocalStorage& storage, Options options, QObject* parent = nullptr);
  ~AppState() override;

  FrameState* frame() { return &frame_; }
  ToastList* toasts() { return &toasts_; }
  WorkspaceData* data() { return &data_; }
  const WorkspaceData& data() const { return data_; }
  tree::TreeStore* tree() { return &tree_; }
  tabs::TabsStore* tabs() { return &tabs_; }
  environments::VariablesStore* variables() { return &variables_; }
  environments::VariablesPanel* variablesPanel() { return &variablesPanel_; }
  send::SendPipeline* send() { return &send_; }
  send::HistoryStore* historyStore() { return &history_; }
  editor::RequestEditor* editor() { return &editor_; }
  viewer::ResponseViewer* viewer() { return &viewer_; }
  imports::ImportStore* imports() { return &imports_; }
  palette::PaletteStore* palette() { return &palette_; }
  bool isMemoryDb() const { return options_.ephemeral; }
  int collectionCount() const { return static_cast<int>(data_.collections.size()); }
  QString workspaceName() const;
  bool signedIn() const { return data_.signedIn; }
  bool viewOnly() const { return data_.signedIn && !data_.canEditTree(); }
  QString emptyRequestText() const;

  const std::vector<records::Collection>& collections() const { return data_.collections; }
  const std::vector<records::Folder>& folders() const { return data_.folders; }
  const std::vector<records::Request>& requests() const { return data_.requests; }
  const std::vector<records::Environment>& environments() const { return data_.environments; }
  const std::vector<records::HistoryEntry>& history() const { return data_.history; }
  const std::vector<records::Variable>& globals() const { return data_.globals; }
  db::Repository* repository() { return repository_.get(); }

  // Start-up: theme, local data (load, purge old tombstones, load again, local-only content),
  // one active environment; then `hydrated`. Database work runs off the UI thread. Called once.
  Q_INVOKABLE void hydrate();
  // Deep links from any of the three sources (start-up URLs, the open-URL notification,
  // "deep-link-received"): invitations are queued, OAuth returns are handed on, the rest ignored.
  Q_INVOKABLE void handleDeepLinks(const QStringList& urls);
  // Keeps the invitation token until it can be accepted ("zantro:pending-workspace-invite").
  void queueWorkspaceInviteToken(const QString& token);
  QString pendingInviteToken() const;

  // Replaces the repository before hydrate (tests use a file of their own).
  void setRepository(std::unique_ptr<db::Repository> repository);

 Q_SIGNALS:
  void dataChanged();
  void hydrateFinished();
  // Show, restore and focus this window / the main window.
  void bringForwardRequested();
  void mainWindowForwardRequested();
  // An OAuth return carrying `code`, for the sign-in flow.
  void oauthCodeReceived(const QString& code);

 private:
  // Fills the secret values of the loaded lists, then applies them.
  void fillAndApplyLoaded(std::shared_ptr<LoadedData> loaded);
  void applyLoaded(std::shared_ptr<LoadedData> loaded);

  LocalStorage& storage_;
  Options options_;
  FrameState frame_;
  ToastList toasts_;
  WorkspaceData data_;
  environments::VariablesStore variables_;
  std::shared_ptr<db::Repository> repository_;
  tree::TreeStore tree_;
  tabs::TabsStore tabs_;
  send::SendPipeline send_;
  send::HistoryStore history_;
  editor::RequestEditor editor_;
  viewer::ResponseViewer viewer_;
  imports::ImportStore imports_;
  environments::VariablesPanel variablesPanel_;
  palette::PaletteStore palette_;
  bool hydrateStarted_ = false;
};

}  // namespace vexlo::core::app_state
