// SendPipeline: sendActive and cancelActive, the per-tab send state, and what a finished send records.
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/http_payload.h"
#include "core/records/records.h"
#include "core/scripts/script_runner.h"

namespace vexlo::core {
namespace app_state {
class ToastList;
class WorkspaceData;
}  // namespace app_state
namespace db {
class Repository;
}
namespace environments {
class VariablesStore;
}
namespace tabs {
class TabsStore;
}
}  // namespace vexlo::core

namespace vexlo::core::send {

class HttpExchange;
class HistoryStore;

// What a tab shows about its last send. The response itself lives with the tab (TabsStore).
struct TabSendState {
  bool sending = false;
  std::optional<std::int64_t> sendStartedAt;  // wall-clock milliseconds; drives the elapsed time
  std::optional<std::string> sendError;
  std::vector<scripts::TestResult> responseScriptTests;
  bool showFullResponse = false;
};

// How a send ended, for callers that wait for it (the headless tool, tests).
struct SendOutcome {
  enum class Kind { NotStarted, Stopped, Failed, Cancelled, Completed };
  Kind kind = Kind::NotStarted;
  std::optional<records::HttpRequestPayload> request;  // as sent
  std::optional<records::ResponseRecord> response;
  std::vector<scripts::TestResult> tests;
  std::optional<std::string> error;  // the tab's send error text
  std::vector<std::string> unresolved;
  bool scriptFailed = false;
};

class SendPipeline : public QObject {
  Q_OBJECT
  // The active tab's send state, for the editor's Send button and the response pane.
  Q_PROPERTY(bool activeSending READ activeSending NOTIFY activeStateChanged)
  Q_PROPERTY(double activeSendStartedAt READ activeSendStartedAt NOTIFY activeStateChanged)
  Q_PROPERTY(QString activeSendError READ activeSendError NOTIFY activeStateChanged)
  Q_PROPERTY(QVariantList activeTestResults READ activeTestResults NOTIFY activeStateChanged)
  Q_PROPERTY(
      bool activeShowFullResponse READ activeShowFullResponse WRITE setActiveShowFullResponse NOTIFY activeStateChanged)

 public:
  using RepositoryRef = std::function<db::Repository*()>;
  // Where variables set by a script go. The window saves them into the active environment; the
  // headless tool may keep an environment from a file in memory instead. Answers whether they
  // were saved.
  using ScriptVariablesSink = std::function<QCoro::Task<bool>(std::vector<records::Variable>)>;

  SendPipeline(app_state::WorkspaceData& data, tabs::TabsStore& tabs, environments::VariablesStore& variables,
               app_state::ToastList& toasts, RepositoryRef repository, QObject* parent = nullptr);
  ~SendPipeline() override;

  void setHttpExchange(std::shared_ptr<HttpExchange> exchange);
  void setScriptRunner(std::shared_ptr<scripts::ScriptRunner> runner);
  void setHistory(HistoryStore* history) { history_ = history; }
  void setScriptVariablesSink(ScriptVariablesSink sink) { sink_ = std::move(sink); }

  // Sends the active tab's draft. Does nothing when there is no active tab or draft, or when the
  // tab is already sending.
  Q_INVOKABLE void sendActive();
  // The same, for a caller that waits for the end of the send.
  QCoro::Task<SendOutcome> sendActiveAndWait();
  Q_INVOKABLE void cancelActive();
  // Cancels the tab's running send, if it runs; whatever it later receives is dropped.
  void cancelTab(const std::string& tabId);

  const TabSendState* state(const std::string& tabId) const;
  bool activeSending() const;
  double activeSendStartedAt() const;
  QString activeSendError() const;
  QVariantList activeTestResults() const;
  bool activeShowFullResponse() const;
  void setActiveShowFullResponse(bool show);
  // Whether the viewer shows the full body of the tab's truncated response.
  void setShowFullResponse(const std::string& tabId, bool show);

  // Work a finished send left to the event loop (its history entry, saving script variables).
  bool hasBackgroundWork() const { return backgroundJobs_ > 0; }

  // The request id an execution of the tab runs under, while one is in flight.
  std::optional<std::string> inFlightRequestId(const std::string& tabId) const;

 Q_SIGNALS:
  void sendStateChanged(const QString& tabId);
  void activeStateChanged();
  // The last piece of background work has finished.
  void backgroundWorkDone();

 private:
  QCoro::Task<SendOutcome> send(std::string tabId);
  QCoro::Task<bool> saveScriptVariables(std::vector<records::Variable> variables);
  // Applies the automatic name to the draft (and to the saved request, when there is one).
  records::Request nameDraft(const std::string& tabId, records::Request draft);
  void changeState(const std::string& tabId, const std::function<void(TabSendState&)>& change);
  void stopWithError(const std::string& tabId, std::string error);
  bool isCurrent(const std::string& tabId, std::uint64_t sequence) const;
  void forgetTab(const std::string& tabId);
  void releaseSpillOf(const records::ResponseRecord& response);
  void recordHistory(const std::string& tabId, std::uint64_t sequence, records::HistoryEntry entry);
  void finishBackgroundJob();

  app_state::WorkspaceData& data_;
  tabs::TabsStore& tabs_;
  environments::VariablesStore& variables_;
  app_state::ToastList& toasts_;
  RepositoryRef repository_;
  HistoryStore* history_ = nullptr;
  std::shared_ptr<HttpExchange> exchange_;
  std::shared_ptr<scripts::ScriptRunner> runner_;
  ScriptVariablesSink sink_;
  std::map<std::string, TabSendState> states_;
  std::map<std::string, std::uint64_t> sendSequence_;
  std::map<std::string, std::string> inFlightRequestIds_;
  int backgroundJobs_ = 0;
};

}  // namespace vexlo::core::send
