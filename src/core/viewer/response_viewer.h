// ResponseViewer: the response pane's store. Follows the active tab's send state and response,
// prepares the panes' texts on worker threads, and offers pane choice, find, copy and save.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>

#include <QCoroTask>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/records/records.h"
#include "core/viewer/response_files.h"
#include "core/viewer/viewer_models.h"
#include "core/viewer/viewer_rules.h"

namespace vexlo::core {
namespace app_state {
class FrameState;
class ToastList;
}  // namespace app_state
namespace send {
class SendPipeline;
}
namespace tabs {
class TabsStore;
}
}  // namespace vexlo::core

namespace vexlo::core::viewer {

class ResponseViewer : public QObject {
  Q_OBJECT
  // "pretty", "raw", "preview", "headers" or "tests"; one choice for all tabs.
  Q_PROPERTY(QString responsePane READ responsePane NOTIFY responsePaneChanged)
  // What the pane shows for the active tab: "none" (no tab), "sending", "error", "idle", "response".
  Q_PROPERTY(QString viewState READ viewState NOTIFY shownChanged)
  Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY elapsedChanged)
  Q_PROPERTY(QString errorTitle READ errorTitle NOTIFY shownChanged)
  Q_PROPERTY(QString errorDetail READ errorDetail NOTIFY shownChanged)
  Q_PROPERTY(QString errorHint READ errorHint NOTIFY shownChanged)
  // Under a response whose post-response script failed: the explanation in one line.
  Q_PROPERTY(QString errorLine READ errorLine NOTIFY shownChanged)
  // The summary: "200 OK", its class ("2xx"…"5xx"), "12 ms", "1.4 KB".
  Q_PROPERTY(QString statusText READ statusText NOTIFY shownChanged)
  Q_PROPERTY(QString statusClass READ statusClass NOTIFY shownChanged)
  Q_PROPERTY(QString latencyText READ latencyText NOTIFY shownChanged)
  Q_PROPERTY(QString sizeText READ sizeText NOTIFY shownChanged)
  // Test results: the badge ("2 failed", "3 passed", "" without tests), the rows and the summary.
  Q_PROPERTY(QString testsBadge READ testsBadge NOTIFY shownChanged)
  Q_PROPERTY(bool testsFailed READ testsFailed NOTIFY shownChanged)
  Q_PROPERTY(QVariantList testResults READ testResults NOTIFY testResultsChanged)
  Q_PROPERTY(QString testsCountText READ testsCountText NOTIFY shownChanged)
  Q_PROPERTY(QString testsOutcomeText READ testsOutcomeText NOTIFY shownChanged)
  // Header groups: maps with `label` and `headers` (maps with `name`, `value`, `copyLabel`).
  Q_PROPERTY(QVariantList headerGroups READ headerGroups NOTIFY headerGroupsChanged)
  // The banner over the panes: "" (none), "truncated" (a button that shows the full response),
  // "preparing" (with a progress bar) or "full".
  Q_PROPERTY(QString bannerKind READ bannerKind NOTIFY preparedChanged)
  Q_PROPERTY(QString bannerText READ bannerText NOTIFY preparedChanged)
  // True until the panes' texts for the shown response are ready.
  Q_PROPERTY(bool preparing READ preparing NOTIFY preparedChanged)
  // While a spill file is read: what the Pretty and Raw panes say instead of text.
  Q_PROPERTY(QString paneBusyText READ paneBusyText NOTIFY preparedChanged)
  Q_PROPERTY(QString prettyNotice READ prettyNotice NOTIFY preparedChanged)
  Q_PROPERTY(vexlo::core::viewer::BlockListModel* prettyBlocks READ prettyBlocks CONSTANT)
  Q_PROPERTY(vexlo::core::viewer::BlockListModel* rawBlocks READ rawBlocks CONSTANT)
  // "notice", "image", "tree", "pretty" or "html".
  Q_PROPERTY(QString previewKind READ previewKind NOTIFY preparedChanged)
  Q_PROPERTY(QString previewNotice READ previewNotice NOTIFY preparedChanged)
  Q_PROPERTY(QString previewImage READ previewImage NOTIFY preparedChanged)
  Q_PROPERTY(QString previewHtml READ previewHtml NOTIFY preparedChanged)
  Q_PROPERTY(vexlo::core::viewer::JsonTreeModel* jsonTree READ jsonTree CONSTANT)
  // Copy: enabled when the body is not empty; the button's tooltip.
  Q_PROPERTY(bool canCopy READ canCopy NOTIFY shownChanged)
  Q_PROPERTY(QString copyTip READ copyTip NOTIFY copyTipChanged)
  // True for a moment after a copy succeeded (the button shows a check mark).
  Q_PROPERTY(bool copied READ copied NOTIFY copyTipChanged)
  // Find in response.
  Q_PROPERTY(bool findOpen READ findOpen NOTIFY findChanged)
  Q_PROPERTY(QString findQuery READ findQuery NOTIFY findChanged)
  Q_PROPERTY(int matchCount READ matchCount NOTIFY findChanged)
  Q_PROPERTY(int currentMatch READ currentMatch NOTIFY findChanged)
  // "3 of 12", "No matches", or "" without a query.
  Q_PROPERTY(QString findCounter READ findCounter NOTIFY findChanged)
  // Where the current match is: its block (Pretty, Raw, Preview as Pretty) or tree row, and its
  // offset and length inside the block; -1 without one.
  Q_PROPERTY(int currentMatchBlock READ currentMatchBlock NOTIFY findChanged)
  Q_PROPERTY(int currentMatchStart READ currentMatchStart NOTIFY findChanged)
  Q_PROPERTY(int currentMatchLength READ currentMatchLength NOTIFY findChanged)
  // Colours by role (key, string, number, keyword, comment, tag, attribute name and value,
  // declaration), from the view's theme; a change colours the text again.
  Q_PROPERTY(QStringList codePalette READ codePalette WRITE setCodePalette NOTIFY codePaletteChanged)

 public:
  // Puts text on the system clipboard; answers whether it did. The UI layer supplies it.
  using ClipboardWriter = std::function<bool(const QString&)>;
  static constexpr int kCopiedMs = 1800;
  static constexpr int kElapsedTickMs = 100;

  ResponseViewer(tabs::TabsStore& tabs, send::SendPipeline& pipeline, app_state::FrameState& frame,
                 app_state::ToastList& toasts, QObject* parent = nullptr);
  ~ResponseViewer() override;

  void setResponseFiles(std::shared_ptr<ResponseFiles> files) { files_ = std::move(files); }
  void setClipboardWriter(ClipboardWriter writer) { clipboard_ = std::move(writer); }

  const QString& responsePane() const { return responsePane_; }
  Q_INVOKABLE void setResponsePane(const QString& pane);
  Q_INVOKABLE void expandResponseBody(const QString& tabId);

  QString viewState() const { return viewState_; }
  QString elapsedText() const { return elapsedText_; }
  QString errorTitle() const { return explanation_.title; }
  QString errorDetail() const { return explanation_.detail; }
  QString errorHint() const { return explanation_.hint; }
  QString errorLine() const { return errorLine_; }
  QString statusText() const { return statusText_; }
  QString statusClass() const { return statusClass_; }
  QString latencyText() const { return latencyText_; }
  QString sizeText() const { return sizeText_; }
  QString testsBadge() const { return testSummary_.badge(); }
  bool testsFailed() const { return testSummary_.failed > 0; }
  QVariantList testResults() const { return testResults_; }
  QString testsCountText() const { return testSummary_.countText(); }
  QString testsOutcomeText() const { return testSummary_.outcomeText(); }
  QVariantList headerGroups() const { return headerGroups_; }
  QString bannerKind() const { return bannerKind_; }
  QString bannerText() const { return bannerText_; }
  bool preparing() const { return preparing_; }
  QString paneBusyText() const { return paneBusyText_; }
  QString prettyNotice() const { return prettyNotice_; }
  BlockListModel* prettyBlocks() { return &pretty_; }
  BlockListModel* rawBlocks() { return &raw_; }
  QString previewKind() const { return previewKind_; }
  QString previewNotice() const { return preview_.notice; }
  QString previewImage() const { return preview_.imageUrl; }
  QString previewHtml() const { return preview_.html; }
  JsonTreeModel* jsonTree() { return &tree_; }
  bool canCopy() const { return canCopy_; }
  QString copyTip() const;
  bool copied() const { return copied_; }
  bool findOpen() const { return findOpen_; }
  QString findQuery() const { return findQuery_; }
  int matchCount() const { return static_cast<int>(matches_.size()); }
  int currentMatch() const { return current_; }
  QString findCounter() const;
  int currentMatchBlock() const { return currentBlock_; }
  int currentMatchStart() const { return currentStart_; }
  int currentMatchLength() const { return currentLength_; }
  const QStringList& codePalette() const { return palette_; }
  void setCodePalette(const QStringList& palette);

  Q_INVOKABLE void openFind();
  Q_INVOKABLE void toggleFind();
  Q_INVOKABLE void closeFind();
  Q_INVOKABLE void setFindQuery(const QString& query);
  Q_INVOKABLE void nextMatch();
  Q_INVOKABLE void previousMatch();

  // Copies the whole body (read from the spill file when the response was spilled).
  Q_INVOKABLE void copyBody();
  // Copies one header's value; answers whether it reached the clipboard.
  Q_INVOKABLE bool copyHeaderValue(const QString& value);
  // Saves the body where the save dialog pointed (a local file URL or path).
  Q_INVOKABLE void saveTo(const QString& fileUrlOrPath);
  // The same, for a caller that waits for the end (tests); answers the error text, if any.
  QCoro::Task<std::optional<std::string>> saveToAndWait(std::string path);
  QCoro::Task<void> copyBodyAndWait();

  // The text the current pane's find searches (tests look at what is shown).
  QString searchedText() const;
  // How many preparations have been applied (tests wait for the next one).
  int preparedCount() const { return preparedCount_; }

 Q_SIGNALS:
  void responsePaneChanged();
  void shownChanged();
  // The lists change apart from the rest: their rows are rebuilt only when they really changed.
  void headerGroupsChanged();
  void testResultsChanged();
  void elapsedChanged();
  void preparedChanged();
  void copyTipChanged();
  void findChanged();
  void codePaletteChanged();
  // A save or copy finished (with the error text, empty on success).
  void saveFinished(const QString& error);

 private:
  // The active tab's shown state (cheap: counts, texts, small lists).
  void refreshShown();
  // Starts preparing the panes when the shown body changed.
  void refreshBody();
  QCoro::Task<void> prepare(std::uint64_t generation, std::shared_ptr<const records::ResponseRecord> response,
                            BodyMode mode, BodyPlan plan);
  void applyPrepared(std::uint64_t generation, PreparedView view);
  void clearPanes();
  void setBanner(const QString& kind, const QString& text);
  // Recomputes matches on a worker for the current pane's text.
  void refreshMatches();
  void applyMatches(std::uint64_t generation, std::vector<Match> matches);
  void moveToMatch(int index);
  void tickElapsed();
  const records::ResponseRecord* activeResponse() const;

  tabs::TabsStore& tabs_;
  send::SendPipeline& pipeline_;
  app_state::FrameState& frame_;
  app_state::ToastList& toasts_;
  std::shared_ptr<ResponseFiles> files_;
  ClipboardWriter clipboard_;

  QString responsePane_ = QStringLiteral("pretty");
  QString viewState_ = QStringLiteral("none");
  QString elapsedText_;
  std::optional<std::int64_t> sendStartedAt_;
  QTimer elapsedTimer_;
  ErrorExplanation explanation_;
  QString errorLine_;
  QString statusText_, statusClass_, latencyText_, sizeText_;
  TestSummary testSummary_;
  QVariantList testResults_;
  QVariantList headerGroups_;
  TestPaneSwitch testSwitch_;
  bool canCopy_ = false;
  bool copied_ = false;
  QTimer copiedTimer_;

  // What the panes were prepared for: a new response, tab, mode or palette prepares again.
  struct BodyKey {
    std::string tabId;
    std::uint64_t responseVersion = 0;
    BodyMode mode = BodyMode::Complete;
    bool operator==(const BodyKey&) const = default;
  };
  std::optional<BodyKey> bodyKey_;
  std::uint64_t responseVersion_ = 0;  // bumped by every change of the active tab's response
  std::uint64_t generation_ = 0;       // bumped by every preparation; older ones are dropped
  int preparedCount_ = 0;
  bool preparing_ = false;
  QString bannerKind_, bannerText_, paneBusyText_, prettyNotice_;
  QString previewKind_;
  PreviewPlan preview_;
  BlockListModel pretty_;
  BlockListModel raw_;
  JsonTreeModel tree_;
  QStringList palette_;

  bool findOpen_ = false;
  QString findQuery_;
  std::vector<Match> matches_;
  int current_ = -1;
  int currentBlock_ = -1;
  int currentStart_ = -1;
  int currentLength_ = 0;
  std::uint64_t findGeneration_ = 0;
};

}  // namespace vexlo::core::viewer
