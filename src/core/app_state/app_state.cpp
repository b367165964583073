// AppState: per-window state and the hydrate sequence.
#include "core/app_state/app_state.h"

#include <QFutureWatcher>
#include <QtDebug>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "core/app_state/local_data_load.h"
#include "core/db/repository.h"
#include "core/deep_link/invite_link.h"
#include "core/local_storage.h"
#include "core/startup_trace.h"

namespace vexlo::core::app_state {

AppState::AppState(LocalStorage& storage, Options options, QObject* parent)
    : QObject(parent),
      storage_(storage),
      options_(options),
      frame_(storage, options.systemPrefersLight),
      variables_(data_, toasts_, frame_),
      repository_(options.ephemeral ? db::Repository::inMemory() : db::Repository::forConnection()),
      tree_(
          data_, [this] { return repository_.get(); }, toasts_),
      tabs_(
          data_, [this] { return repository_.get(); }, toasts_, storage),
      send_(data_, tabs_, variables_, toasts_, [this] { return repository_.get(); }),
      history_(data_, tabs_, tree_, toasts_, [this] { return repository_.get(); }),
      editor_(data_, tabs_, tree_, send_, toasts_),
      viewer_(tabs_, send_, frame_, toasts_),
      imports_(
          data_, [this] { return repository_.get(); }, tree_, tabs_, variables_, frame_, toasts_),
      variablesPanel_(data_, variables_, tree_, frame_, toasts_),
      palette_(data_, frame_, tabs_, editor_, variables_, imports_) {
  tree_.setTabs(&tabs_);
  tabs_.setTree(&tree_);
  send_.setHistory(&history_);
  history_.setPipeline(&send_);
  send_.setHttpExchange(options_.httpExchange);
  send_.setScriptRunner(options_.scriptRunner);
  editor_.setCurlPasteBuilder(options_.curlPasteBuilder);
  viewer_.setResponseFiles(options_.responseFiles);
  imports_.setConverters(options_.importConverters);
  variables_.setRepository(repository_);
  if (options_.secretStore) variables_.setSecretStore(options_.secretStore);
  // New environments belong to the collection selected in the sidebar.
  variables_.setActiveCollectionProvider([this] { return tree_.activeCollectionId(); });
  toasts_.setReducedMotion(options.reducedMotion);
  variablesPanel_.setSaveDelayMs(options_.variablesSaveDelayMs);
  // The counts, names and hints of this state follow the tree and the role.
  connect(&data_, &WorkspaceData::treeChanged, this, &AppState::dataChanged);
  connect(&data_, &WorkspaceData::roleChanged, this, &AppState::dataChanged);
}

AppState::~AppState() = default;

void AppState::setRepository(std::unique_ptr<db::Repository> repository) {
  repository_ = std::move(repository);
  variables_.setRepository(repository_);
}

QString AppState::workspaceName() const {
  // Without an account everything lives in the local, personal space.
  return QStringLiteral("Personal");
}

QString AppState::emptyRequestText() const {
  if (data_.collections.empty())
    return QStringLiteral("Create a collection first, then open or add requests from the sidebar.");
  // Styled text: the name is escaped so that it shows as typed.
  return QStringLiteral("Choose a saved request in <b>") + workspaceName().toHtmlEscaped() +
         QStringLiteral("</b> from the sidebar, or start a new one here.");
}

void AppState::hydrate() {
  if (hydrateStarted_) return;
  hydrateStarted_ = true;

  // The theme first, so the first frames already have the right palette.
  frame_.setTheme(frame_.themeFromPreferences());

  // Opening, loading and purging run on a worker: a large database must not hold up the first frames.
  // The worker hands its result over through a promise that a watcher owned by this state
  // receives on the UI thread: when the window closes first, the watcher goes with it and the
  // result is dropped, and the worker never touches this object.
  LoadedDataFuture future;
  if (std::optional<EarlyLoad> early = takeEarlyLocalDataLoad(repository_->path())) {
    // main() began this window's load before the application object existed.
    repository_ = std::move(early->repository);
    variables_.setRepository(repository_);
    future = std::move(early->future);
  } else {
    future = startLocalDataLoad(repository_, storage_);
  }
  auto* watcher = new QFutureWatcher<std::shared_ptr<LoadedData>>(this);
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
    const LoadedDataFuture done = watcher->future();
    watcher->deleteLater();
    if (done.resultCount() > 0) fillAndApplyLoaded(done.result());
  });
  watcher->setFuture(future);
}

void AppState::fillAndApplyLoaded(std::shared_ptr<LoadedData> loaded) {
  if (loaded->error) {
    applyLoaded(std::move(loaded));
    return;
  }
  // Secret values come from the secret store, on this thread; the lists wait for them before
  // anyone sees them, so nothing is shown (or saved back) with blank secrets.
  environments::VariableLists lists{std::move(loaded->snapshot.environments), std::move(loaded->content.collections),
                                    std::move(loaded->snapshot.globals)};
  QCoro::connect(variables_.fillSecretValues(std::move(lists)), this,
                 [this, loaded](environments::VariableLists filled) {
                   loaded->snapshot.environments = std::move(filled.environments);
                   loaded->content.collections = std::move(filled.collections);
                   loaded->snapshot.globals = std::move(filled.globals);
                   applyLoaded(loaded);
                 });
}

void AppState::applyLoaded(std::shared_ptr<LoadedData> loaded) {
  if (loaded->error) {
    qWarning().noquote() << "hydrate failed" << QString::fromStdString(*loaded->error);
    frame_.finishHydration(QString::fromStdString(*loaded->error));
    Q_EMIT hydrateFinished();
    return;
  }
  startupMark("applying local data");
  std::optional<tabs::RestoredSession> session = std::move(loaded->session);
  std::optional<tree::PrebuiltSidebarRows> sidebarRows = std::move(loaded->sidebarRows);
  data_.workspaces = std::move(loaded->snapshot.workspaces);
  data_.collections = std::move(loaded->content.collections);
  data_.folders = std::move(loaded->content.folders);
  data_.requests = std::move(loaded->content.requests);
  data_.environments = std::move(loaded->snapshot.environments);
  data_.history = std::move(loaded->snapshot.history);
  data_.globals = std::move(loaded->snapshot.globals);
  loaded.reset();
#ifdef __GLIBC__
  // The load ran on a worker thread whose heap arena now holds only freed memory; hand it back
  // so an idle window does not keep the peak of start-up.
  malloc_trim(0);
#endif
  frame_.reloadSidebarOpen();
  tree_.restoreView(session ? session->activeCollectionId : std::nullopt,
                    session ? std::optional(session->expandedCollectionIds) : std::nullopt);
  if (session) tabs_.adoptSession(std::move(session->set));
  // Saving starts only after a successful load: a failed one must not overwrite the stored session.
  tabs_.startSessionSaving();
  // The tree's rows are made here, once, before the frame's body exists to show them: taken from
  // the worker, which built them from these very lists, when the restored expansion is theirs.
  if (sidebarRows) tree_.model()->offerPrebuiltRows(std::move(*sidebarRows));
  Q_EMIT data_.treeChanged();
  startupMark("sidebar rows built");
  frame_.finishHydration(QString());
  startupMark("frame body built");
  Q_EMIT data_.environmentsChanged();
  Q_EMIT data_.globalsChanged();
  Q_EMIT data_.historyChanged();
  Q_EMIT hydrateFinished();
}

}  // namespace vexlo::core::app_state

namespace vexlo::core::app_state {

namespace {
const QString kPendingInviteKey = QStringLiteral("zantro:pending-workspace-invite");
}

void AppState::handleDeepLinks(const QStringList& urls) {
  for (const QString& link : urls) {
    if (std::optional<QString> token = deep_link::parseInviteToken(link)) {
      Q_EMIT bringForwardRequested();
      queueWorkspaceInviteToken(*token);
    } else if (std::optional<QString> code = deep_link::oauthCodeFromUrl(link)) {
      Q_EMIT bringForwardRequested();
      Q_EMIT oauthCodeReceived(*code);
    }
  }
}

void AppState::queueWorkspaceInviteToken(const QString& token) {
  const QString trimmed = token.trimmed();
  if (trimmed.isEmpty()) return;
  // The same link may arrive twice (and in every window): storing it again is harmless.
  storage_.setItem(kPendingInviteKey, trimmed);
  Q_EMIT mainWindowForwardRequested();
}

QString AppState::pendingInviteToken() const { return storage_.getItem(kPendingInviteKey, QString()); }

}  // namespace vexlo::core::app_state
