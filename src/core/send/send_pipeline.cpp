// The send sequence of one tab: naming, scripts, assembly, execution, the response and the history entry.
#include "core/send/send_pipeline.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

#include "core/app_state/toast_list.h"
#include "core/app_state/workspace_data.h"
#include "core/db/repository.h"
#include "core/environments/variables_store.h"
#include "core/records/ids.h"
#include "core/records/record_json.h"
#include "core/send/assemble_request.h"
#include "core/send/auto_name.h"
#include "core/send/history_store.h"
#include "core/send/http_exchange.h"
#include "core/tabs/tabs_store.h"
#include "core/text/white_space.h"

namespace vexlo::core::send {

namespace {

constexpr int kScriptVariablesToastMs = 2500;
// The error reported when no exchange is set, so the send fails instead of waiting.
constexpr const char* kDesktopRequired = "DESKTOP_REQUIRED";
// The error text the exchange answers after a cancel.
constexpr const char* kRequestCancelled = "REQUEST_CANCELLED";

QString qstr(const std::string& text) { return QString::fromStdString(text); }

std::int64_t nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// {"a","b"} with "{{" and "}}" gives "{{a}}, {{b}}"; an empty list gives "".
std::string joinedNames(const std::vector<std::string>& names, const char* open, const char* close) {
  std::string out;
  for (const std::string& name : names) {
    if (!out.empty()) out += ", ";
    out += open + name + close;
  }
  return out;
}

// The runner's answer; without a runner, the worker failure the sandbox would report.
QCoro::Task<scripts::RunResult> runScript(std::shared_ptr<scripts::ScriptRunner> runner, std::string code,
                                          std::vector<records::Variable> variables,
                                          std::optional<records::ResponseRecord> response) {
  // Without a runner the variables come back unchanged with an error, so the caller stops as for a
  // failed script.
  if (!runner) co_return scripts::RunResult{std::move(variables), {}, std::string("Script worker failed")};
  co_return co_await runner->run(std::move(code), std::move(variables), std::move(response));
}

}  // namespace

SendPipeline::SendPipeline(app_state::WorkspaceData& data, tabs::TabsStore& tabs,
                           environments::VariablesStore& variables, app_state::ToastList& toasts,
                           RepositoryRef repository, QObject* parent)
    : QObject(parent),
      data_(data),
      tabs_(tabs),
      variables_(variables),
      toasts_(toasts),
      repository_(std::move(repository)) {
  // Leaving a tab (another tab, another request, a new one, a duplicate) or closing it cancels
  // its running send; a closed tab's send state goes with it.
  connect(&tabs_, &tabs::TabsStore::tabSendCancelRequested, this, [this](const QString& tabId) {
    const std::string id = tabId.toStdString();
    cancelTab(id);
    // The tab's state is forgotten only when the tab is gone; a tab merely left keeps its state,
    // with sending cleared by cancelTab.
    if (!tabs_.tabSet().find(id)) forgetTab(id);
  });
  connect(&tabs_, &tabs::TabsStore::tabsChanged, this, [this] {
    for (auto it = states_.begin(); it != states_.end();) {
      if (tabs_.tabSet().find(it->first)) {
        ++it;
        continue;
      }
      // A tab closed without a cancel request (taken away by a delete): its send is void.
      const std::string id = it->first;
      // The iterator moves on before forgetTab erases this key, which would invalidate it.
      ++it;
      cancelTab(id);
      forgetTab(id);
    }
  });
  // A tab switch changes every active* value at once, so it is re-announced as one signal.
  connect(&tabs_, &tabs::TabsStore::activeTabChanged, this, &SendPipeline::activeStateChanged);
  // A response no tab shows any more leaves nothing behind in the temporary directory.
  connect(&tabs_, &tabs::TabsStore::responseSpillReleased, this, [this](const QString& path) {
    if (exchange_ && !path.isEmpty()) exchange_->deleteSpill(path.toStdString());
  });
}

SendPipeline::~SendPipeline() = default;

void SendPipeline::setHttpExchange(std::shared_ptr<HttpExchange> exchange) { exchange_ = std::move(exchange); }

void SendPipeline::setScriptRunner(std::shared_ptr<scripts::ScriptRunner> runner) { runner_ = std::move(runner); }

// nullptr for a tab that has never been sent or whose state was forgotten.
const TabSendState* SendPipeline::state(const std::string& tabId) const {
  auto it = states_.find(tabId);
  return it == states_.end() ? nullptr : &it->second;
}

std::optional<std::string> SendPipeline::inFlightRequestId(const std::string& tabId) const {
  auto it = inFlightRequestIds_.find(tabId);
  if (it == inFlightRequestIds_.end()) return std::nullopt;
  return it->second;
}

bool SendPipeline::activeSending() const {
  const auto& id = tabs_.activeTabId();
  const TabSendState* s = id ? state(*id) : nullptr;
  return s && s->sending;
}

double SendPipeline::activeSendStartedAt() const {
  const auto& id = tabs_.activeTabId();
  const TabSendState* s = id ? state(*id) : nullptr;
  // 0 when nothing is sending, since sendStartedAt is reset on every stop.
  return s && s->sendStartedAt ? static_cast<double>(*s->sendStartedAt) : 0.0;
}

QString SendPipeline::activeSendError() const {
  const auto& id = tabs_.activeTabId();
  const TabSendState* s = id ? state(*id) : nullptr;
  return s && s->sendError ? qstr(*s->sendError) : QString();
}

QVariantList SendPipeline::activeTestResults() const {
  const auto& id = tabs_.activeTabId();
  const TabSendState* s = id ? state(*id) : nullptr;
  QVariantList out;
  if (!s) return out;
  // Each test becomes a map for QML; a missing error becomes an empty string.
  for (const scripts::TestResult& test : s->responseScriptTests) {
    out.push_back(QVariantMap{{QStringLiteral("name"), qstr(test.name)},
                              {QStringLiteral("passed"), test.passed},
                              {QStringLiteral("error"), qstr(test.error.value_or(std::string()))}});
  }
  return out;
}

bool SendPipeline::activeShowFullResponse() const {
  const auto& id = tabs_.activeTabId();
  const TabSendState* s = id ? state(*id) : nullptr;
  return s && s->showFullResponse;
}

void SendPipeline::setActiveShowFullResponse(bool show) {
  const auto& id = tabs_.activeTabId();
  if (!id) return;
  changeState(*id, [show](TabSendState& s) { s.showFullResponse = show; });
}

void SendPipeline::setShowFullResponse(const std::string& tabId, bool show) {
  // Unlike the active-tab setter, an unknown tab id is ignored rather than given a state.
  if (!tabs_.tabSet().find(tabId)) return;
  changeState(tabId, [show](TabSendState& s) { s.showFullResponse = show; });
}

void SendPipeline::changeState(const std::string& tabId, const std::function<void(TabSendState&)>& change) {
  // operator[] creates a default state for a tab that has none yet.
  change(states_[tabId]);
  Q_EMIT sendStateChanged(qstr(tabId));
  if (tabs_.activeTabId() == tabId) Q_EMIT activeStateChanged();
}

bool SendPipeline::isCurrent(const std::string& tabId, std::uint64_t sequence) const {
  auto it = sendSequence_.find(tabId);
  // Current means the tab's counter still equals the send's number and the tab is still open; a
  // cancel, a newer send or forgetTab each bump the counter.
  return it != sendSequence_.end() && it->second == sequence && tabs_.tabSet().find(tabId);
}

void SendPipeline::forgetTab(const std::string& tabId) {
  states_.erase(tabId);
  inFlightRequestIds_.erase(tabId);
  // The sequence stays: a send still running for the closed tab must find itself superseded.
  ++sendSequence_[tabId];
}

void SendPipeline::releaseSpillOf(const records::ResponseRecord& response) {
  if (exchange_ && response.bodySpillPath && !response.bodySpillPath->empty()) {
    exchange_->deleteSpill(*response.bodySpillPath);
  }
}

void SendPipeline::stopWithError(const std::string& tabId, std::string error) {
  // The previous response goes before the error shows, so the tab never pairs an old response with
  // a new error.
  tabs_.removeResponse(tabId);
  changeState(tabId, [&error](TabSendState& s) {
    s.sending = false;
    s.sendStartedAt.reset();
    s.sendError = std::move(error);
  });
}

void SendPipeline::cancelActive() {
  if (tabs_.activeTabId()) cancelTab(*tabs_.activeTabId());
}

void SendPipeline::cancelTab(const std::string& tabId) {
  auto it = states_.find(tabId);
  // A tab that is not sending is left alone and its counter unchanged.
  if (it == states_.end() || !it->second.sending) return;
  if (auto inFlight = inFlightRequestIds_.find(tabId); inFlight != inFlightRequestIds_.end()) {
    const std::string requestId = inFlight->second;
    inFlightRequestIds_.erase(inFlight);
    if (exchange_) exchange_->cancel(requestId);
  }
  // Bumping the counter makes the running send find itself superseded at its next isCurrent check,
  // whatever the exchange answers.
  ++sendSequence_[tabId];
  changeState(tabId, [](TabSendState& s) {
    s.sending = false;
    s.sendStartedAt.reset();
  });
}

void SendPipeline::sendActive() {
  // Fire and forget: the send finishes on its own; every step after a wait checks that this
  // pipeline and the send are still current.
  if (tabs_.activeTabId()) (void)send(*tabs_.activeTabId());
}

QCoro::Task<SendOutcome> SendPipeline::sendActiveAndWait() {
  // No active tab gives a default outcome.
  if (!tabs_.activeTabId()) co_return SendOutcome{};
  co_return co_await send(*tabs_.activeTabId());
}

records::Request SendPipeline::nameDraft(const std::string& tabId, records::Request draft) {
  // A real name is left as it is; only placeholder names are replaced.
  if (!hasPlaceholderName(draft.name)) return draft;
  const std::optional<std::string> name = automaticRequestName(draft.method, draft.url);
  if (!name) return draft;
  draft.name = *name;
  draft.updatedAt = records::nowIso();
  records::Request* saved = data_.findRequest(draft.id);
  // A request never saved becomes dirty through its new name; a saved one does not, because the
  // name is also written to the saved copy below.
  tabs_.replaceDraft(tabId, draft, /*markDirty=*/saved == nullptr);
  if (saved) {
    // Only the name of the saved copy changes; a failed write leaves the name in memory, which the
    // next save stores.
    records::Request renamed = *saved;
    renamed.name = *name;
    renamed.updatedAt = draft.updatedAt;
    // The write's result is ignored, so a failure leaves only the in-memory rename.
    if (db::Repository* repository = repository_()) (void)repository->upsertRequest(renamed);
    *saved = std::move(renamed);
    Q_EMIT data_.treeChanged();
  }
  return draft;
}

QCoro::Task<bool> SendPipeline::saveScriptVariables(std::vector<records::Variable> variables) {
  // An installed sink replaces saving into the active environment.
  if (sink_) co_return co_await sink_(std::move(variables));
  const records::Environment* active = variables_.activeEnvironment();
  if (!active) {
    toasts_.toast(QStringLiteral("info"), QStringLiteral("Select an environment so scripts can save variables"));
    co_return false;
  }
  records::Environment changed = *active;
  changed.variables = std::move(variables);
  changed.updatedAt = records::nowIso();
  Result<bool> saved = co_await variables_.saveEnvironment(std::move(changed));
  // True only when the save succeeded and reported true.
  co_return saved&&* saved;
}

QCoro::Task<SendOutcome> SendPipeline::send(std::string tabId) {
  SendOutcome outcome;
  // A second send while one runs is ignored and answers a default outcome.
  if (const TabSendState* s = state(tabId); s && s->sending) co_return outcome;
  const records::Request* current = tabs_.draft(tabId);
  if (!current) co_return outcome;
  // The guard turns false if the pipeline is destroyed during a co_await, so no member is touched
  // afterwards.
  QPointer<SendPipeline> self(this);
  // From here on, every early return reports Stopped unless a later step says otherwise.
  outcome.kind = SendOutcome::Kind::Stopped;

  records::Request draft = nameDraft(tabId, *current);
  const records::Collection* collection = data_.findCollection(draft.collectionId);
  // A collection not loaded contributes "none" auth.
  const records::RequestAuth collectionAuth = collection ? collection->auth : records::authOfType("none");

  // Before the request: the pre-request script over the active environment's variables.
  const std::string preRequest(text::trimJsWhiteSpace(draft.scripts.preRequest));
  if (!preRequest.empty()) {
    const records::Environment* active = variables_.activeEnvironment();
    std::vector<records::Variable> input = active ? active->variables : std::vector<records::Variable>{};
    scripts::RunResult run = co_await runScript(runner_, preRequest, std::move(input), std::nullopt);
    // After each wait, a destroyed pipeline or a closed tab ends the send quietly.
    if (!self || !tabs_.tabSet().find(tabId)) co_return outcome;
    if (run.error) {
      outcome.scriptFailed = true;
      outcome.error = "Pre-request script error: " + *run.error;
      stopWithError(tabId, *outcome.error);
      co_return outcome;
    }
    // The script's variables are saved before the scope is built, so the request resolves against
    // them; the save result is not checked.
    co_await saveScriptVariables(std::move(run.variables));
    if (!self || !tabs_.tabSet().find(tabId)) co_return outcome;
  }
  // Shared workspace secrets are refreshed here once the workspace's secrets are loaded.
  const variables::ResolveScope scope = variables_.resolveScope(draft.collectionId);
  AssembledRequest assembled = assembleRequest(draft, collectionAuth, scope);
  outcome.unresolved = assembled.unresolved;
  // Denied secrets are checked before unresolved names; either stops the send before anything is
  // marked sending.
  if (!assembled.deniedSecrets.empty()) {
    outcome.error = "No access to shared secret " + joinedNames(assembled.deniedSecrets, "\u201c", "\u201d") +
                    ". Ask a workspace admin.";
    stopWithError(tabId, *outcome.error);
    co_return outcome;
  }
  if (!assembled.unresolved.empty()) {
    outcome.error = "Unresolved variables: " + joinedNames(assembled.unresolved, "{{", "}}");
    stopWithError(tabId, *outcome.error);
    co_return outcome;
  }
  outcome.request = assembled.payload;

  const std::uint64_t sequence = ++sendSequence_[tabId];
  // Tab "t1" on its third send gets "t1:3", the id a cancel refers to.
  const std::string requestId = tabId + ":" + std::to_string(sequence);
  inFlightRequestIds_[tabId] = requestId;
  // Sending starts only now, so a failure before this point never shows a spinner.
  changeState(tabId, [](TabSendState& s) {
    s.sending = true;
    s.sendStartedAt = nowMs();
    s.sendError.reset();
    s.responseScriptTests.clear();
    s.showFullResponse = false;
  });

  // (No co_await inside a conditional expression: g++ 12 mishandles the temporaries there.)
  Result<Json> executed = fail(std::string(kDesktopRequired));
  if (exchange_) executed = co_await exchange_->execute(assembled.payload, requestId);
  if (!self) co_return outcome;
  if (!isCurrent(tabId, sequence)) {
    // Superseded or cancelled: the answer is dropped, and so is a body it spilled.
    if (executed) releaseSpillOf(records::responseRecordFromJson(*executed));
    outcome.kind = SendOutcome::Kind::Cancelled;
    co_return outcome;
  }
  inFlightRequestIds_.erase(tabId);
  if (!executed) {
    // The exchange reports a cancel while this send is still current: sending just ends, with no
    // error and the old response left alone.
    if (executed.error() == kRequestCancelled) {
      changeState(tabId, [](TabSendState& s) {
        s.sending = false;
        s.sendStartedAt.reset();
      });
      outcome.kind = SendOutcome::Kind::Cancelled;
      co_return outcome;
    }
    outcome.kind = SendOutcome::Kind::Failed;
    outcome.error = executed.error();
    stopWithError(tabId, executed.error());
    co_return outcome;
  }
  records::ResponseRecord response = records::responseRecordFromJson(*executed);

  // After the response: the post-response script over the active environment as it is now.
  const std::string postResponse(text::trimJsWhiteSpace(draft.scripts.postResponse));
  // Without a post-response script this stays default: no error and no tests.
  scripts::RunResult post;
  if (!postResponse.empty()) {
    const records::Environment* active = variables_.activeEnvironment();
    std::vector<records::Variable> input = active ? active->variables : std::vector<records::Variable>{};
    post = co_await runScript(runner_, postResponse, std::move(input), response);
    if (!self) co_return outcome;
    if (!isCurrent(tabId, sequence)) {
      releaseSpillOf(response);
      outcome.kind = SendOutcome::Kind::Cancelled;
      co_return outcome;
    }
  }

  // Showing the new response lets go of the previous one's spill file.
  tabs_.setResponse(tabId, response);
  std::optional<std::string> postError;
  if (post.error) postError = "Post-response script error: " + *post.error;
  changeState(tabId, [&post, &postError](TabSendState& s) {
    s.showFullResponse = false;
    s.sending = false;
    s.sendStartedAt.reset();
    s.responseScriptTests = post.tests;
    s.sendError = postError;
  });
  outcome.kind = SendOutcome::Kind::Completed;
  outcome.response = response;
  outcome.tests = post.tests;
  outcome.error = postError;
  outcome.scriptFailed = post.error.has_value();

  // The history keeps the URL with every secret value masked, placeholders of the draft unresolved.
  records::HistoryEntry entry;
  entry.id = records::newId();
  entry.method = assembled.payload.method;
  // A second assembly with masked secrets gives the history URL, so no secret value is stored
  // there.
  entry.url = assembleRequest(draft, collectionAuth, maskedScope(scope)).payload.url;
  entry.request = draft;
  entry.response = response;
  ++backgroundJobs_;
  // Recording is deferred to the event loop; recordHistory checks the sequence again, and the job
  // count lets backgroundWorkDone fire once all such jobs end.
  QTimer::singleShot(0, this, [this, tabId, sequence, entry = std::move(entry)]() mutable {
    recordHistory(tabId, sequence, std::move(entry));
    finishBackgroundJob();
  });

  // Variables are saved only from a post-response script that ran without error.
  if (!post.error && !postResponse.empty()) {
    // In the background: the send does not wait for the environment to be written.
    ++backgroundJobs_;
    QCoro::connect(saveScriptVariables(std::move(post.variables)), this, [this](bool saved) {
      if (saved) {
        toasts_.toast(QStringLiteral("success"), QStringLiteral("Environment variables updated from script"), QString(),
                      kScriptVariablesToastMs);
      }
      finishBackgroundJob();
    });
  }
  co_return outcome;
}

void SendPipeline::finishBackgroundJob() {
  // backgroundWorkDone fires only when the last outstanding job finishes.
  if (--backgroundJobs_ == 0) Q_EMIT backgroundWorkDone();
}

void SendPipeline::recordHistory(const std::string& tabId, std::uint64_t sequence, records::HistoryEntry entry) {
  auto it = sendSequence_.find(tabId);
  // A send started or cancelled meanwhile, or the tab's closing, makes this exchange old news.
  if (it == sendSequence_.end() || it->second != sequence) return;
  entry.createdAt = records::nowIso();
  // Without a history store the entry is dropped.
  if (history_) history_->record(std::move(entry));
}

}  // namespace vexlo::core::send
