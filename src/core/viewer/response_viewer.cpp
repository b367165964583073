// ResponseViewer: the active tab's shown state, the panes' texts prepared on workers, find, copy and save.
#include "core/viewer/response_viewer.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <QUrl>
#include <QVariantMap>

#include <algorithm>

#include "core/app_state/frame_state.h"
#include "core/app_state/toast_list.h"
#include "core/send/send_pipeline.h"
#include "core/tabs/tabs_store.h"

namespace vexlo::core::viewer {
namespace {

// Turns a record's UTF-8 std::string into a QString for the properties, the maps and the toasts.
QString qstr(const std::string& text) { return QString::fromStdString(text); }

// Runs `work` on the shared worker pool; the future answers its result.
template <class T, class F>
QFuture<T> onWorker(F work) {
  // The promise is shared, so the pool's task and the returned future both hold it; start() puts
  // it into the running state before the work is queued, so an awaiting caller waits for the
  // result.
  auto promise = std::make_shared<QPromise<T>>();
  QFuture<T> future = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
    // Released here rather than with the task, which Qt's pool deletes in its own code.
    const std::shared_ptr<QPromise<T>> done = std::move(promise);
    F run = std::move(work);
    // The future gets exactly one result, run()'s return value, and only then does finish() mark
    // it done.
    done->addResult(run());
    done->finish();
  });
  return future;
}

// Only these five names are accepted by setResponsePane; any other name is ignored.
bool isPane(const QString& pane) {
  static const QStringList panes{QStringLiteral("pretty"), QStringLiteral("raw"), QStringLiteral("preview"),
                                 QStringLiteral("headers"), QStringLiteral("tests")};
  return panes.contains(pane);
}

// Gives the string that previewKind exposes and that find compares against; for example JsonTree
// becomes "tree", not "json".
QString previewKindName(PreviewPlan::Kind kind) {
  switch (kind) {
    case PreviewPlan::Kind::Notice: return QStringLiteral("notice");
    case PreviewPlan::Kind::Image: return QStringLiteral("image");
    case PreviewPlan::Kind::JsonTree: return QStringLiteral("tree");
    case PreviewPlan::Kind::Pretty: return QStringLiteral("pretty");
    case PreviewPlan::Kind::Html: return QStringLiteral("html");
  }
  // Reached only for a value outside the listed kinds; the preview kind is then empty.
  return {};
}

QString localPath(const QString& fileUrlOrPath) {
  const QUrl url(fileUrlOrPath);
  return url.isLocalFile() ? url.toLocalFile() : fileUrlOrPath;
}

}  // namespace

ResponseViewer::ResponseViewer(tabs::TabsStore& tabs, send::SendPipeline& pipeline, app_state::FrameState& frame,
                               app_state::ToastList& toasts, QObject* parent)
    : QObject(parent), tabs_(tabs), pipeline_(pipeline), frame_(frame), toasts_(toasts) {
  // While a send runs, the timer ticks every kElapsedTickMs to update elapsedText; refreshShown
  // starts and stops it.
  elapsedTimer_.setInterval(kElapsedTickMs);
  connect(&elapsedTimer_, &QTimer::timeout, this, &ResponseViewer::tickElapsed);
  // After a successful copy the check mark lasts kCopiedMs, then this single-shot timer clears
  // copied_ and updates the tooltip.
  copiedTimer_.setSingleShot(true);
  copiedTimer_.setInterval(kCopiedMs);
  connect(&copiedTimer_, &QTimer::timeout, this, [this] {
    copied_ = false;
    Q_EMIT copyTipChanged();
  });

  // Bumps responseVersion_ first, so the BodyKey built in refreshBody differs and the panes are
  // prepared again even for the same tab and mode.
  const auto followActive = [this] {
    ++responseVersion_;
    refreshShown();
    refreshBody();
  };
  connect(&tabs_, &tabs::TabsStore::activeTabChanged, this, followActive);
  // A response arriving for a background tab is ignored; only the active tab's change is followed.
  connect(&tabs_, &tabs::TabsStore::responseChanged, this, [this, followActive](const QString& tabId) {
    if (tabs_.activeTabIdText() == tabId) followActive();
  });
  // A send-state change does not bump responseVersion_, so the body is prepared again only when
  // the body mode changes, e.g. after show full response.
  connect(&pipeline_, &send::SendPipeline::activeStateChanged, this, [this] {
    refreshShown();
    refreshBody();
  });
  // The HTML preview names the theme.
  connect(&frame_, &app_state::FrameState::themeChanged, this, [this] {
    // The other preview kinds do not use the theme and keep their panes; resetting bodyKey_ gets
    // refreshBody past its equality check.
    if (previewKind_ != QLatin1String("html")) return;
    bodyKey_.reset();
    refreshBody();
  });
  // The panes follow the pane choice: what find searches changes with it.
  connect(this, &ResponseViewer::responsePaneChanged, this, &ResponseViewer::refreshMatches);
  // A tree that rebuilds its rows can change its search text, so matches are searched again while
  // the tree is the searched pane.
  connect(&tree_, &JsonTreeModel::rowsRebuilt, this, [this] {
    if (responsePane_ == QLatin1String("preview") && previewKind_ == QLatin1String("tree")) refreshMatches();
  });
}

ResponseViewer::~ResponseViewer() = default;

// Null when no tab is active or when the active tab has no response yet.
const records::ResponseRecord* ResponseViewer::activeResponse() const {
  const auto& tabId = tabs_.activeTabId();
  return tabId ? tabs_.response(*tabId) : nullptr;
}

void ResponseViewer::setResponsePane(const QString& pane) {
  // Unknown names and the current pane are both dropped, so responsePaneChanged fires only on a
  // real change, and with it refreshMatches.
  if (!isPane(pane) || pane == responsePane_) return;
  responsePane_ = pane;
  Q_EMIT responsePaneChanged();
}

void ResponseViewer::expandResponseBody(const QString& tabId) {
  // Only sets the pipeline's flag; the pipeline's activeStateChanged then runs refreshShown and
  // refreshBody, which pick the new body mode.
  pipeline_.setShowFullResponse(tabId.toStdString(), true);
}

// Only the summary, lists and timer are derived here; refreshBody prepares the panes on its own.
void ResponseViewer::refreshShown() {
  const auto& tabId = tabs_.activeTabId();
  const send::TabSendState* state = tabId ? pipeline_.state(*tabId) : nullptr;
  const records::ResponseRecord* response = activeResponse();
  const bool sending = state && state->sending;
  const std::optional<std::string> error = state ? state->sendError : std::nullopt;

  // The order of the checks sets precedence: a send over an old response shows "sending", and an
  // error with a response still shows "response", with errorLine under it.
  if (!tabId) {
    viewState_ = QStringLiteral("none");
  } else if (sending) {
    viewState_ = QStringLiteral("sending");
  } else if (response) {
    viewState_ = QStringLiteral("response");
  } else if (error) {
    viewState_ = QStringLiteral("error");
  } else {
    viewState_ = QStringLiteral("idle");
  }

  // The start time is kept only while sending; with none, tickElapsed clears the elapsed text.
  sendStartedAt_ = sending && state->sendStartedAt ? state->sendStartedAt : std::nullopt;
  if (sending) {
    // One tick right away keeps the text from waiting 100 ms; the isActive check stops a running
    // timer from being restarted on every state change.
    tickElapsed();
    if (!elapsedTimer_.isActive()) elapsedTimer_.start();
  } else {
    elapsedTimer_.stop();
  }

  explanation_ = error ? explainError(qstr(*error)) : ErrorExplanation{};
  // Set only when an error and a response coexist: the one-line explanation under a shown
  // response.
  errorLine_ = error && response ? explanationLine(explanation_) : QString();

  QVariantList headerGroups;
  if (response) {
    // Status 200 with text "OK" gives "200 OK"; an empty status text gives just "200".
    statusText_ = QString::number(response->status) +
                  (response->statusText.empty() ? QString() : QLatin1Char(' ') + qstr(response->statusText));
    statusClass_ = viewer::statusClass(response->status);
    // Latency is rounded to whole milliseconds, so 12.6 shows as "13 ms".
    latencyText_ = QString::number(qRound64(response->latencyMs)) + QStringLiteral(" ms");
    sizeText_ = formatSize(response->bodyBytes);
    // Copy depends on the kept body text being non-empty; a spilled body is read in full from its
    // file only when copied.
    canCopy_ = !response->body.empty();
    headerGroups.clear();
    for (const HeaderGroup& group : groupHeaders(response->headers)) {
      QVariantList headers;
      for (const auto& [name, value] : group.headers) {
        headers.push_back(QVariantMap{{QStringLiteral("name"), qstr(name)},
                                      {QStringLiteral("value"), qstr(value)},
                                      {QStringLiteral("copyLabel"), QStringLiteral("Copy %1 value").arg(qstr(name))}});
      }
      // Each group becomes a map with id, label and its rows of name, value and copy label, the
      // shape headerGroups exposes.
      headerGroups.push_back(QVariantMap{{QStringLiteral("id"), group.id},
                                         {QStringLiteral("label"), group.label},
                                         {QStringLiteral("headers"), headers}});
    }
  } else {
    statusText_.clear();
    statusClass_.clear();
    latencyText_.clear();
    sizeText_.clear();
    canCopy_ = false;
  }

  // Without a send state the tests are an empty list, so the summary and the rows reset.
  const std::vector<scripts::TestResult> noTests;
  const std::vector<scripts::TestResult>& tests = state ? state->responseScriptTests : noTests;
  testSummary_ = summarizeTests(tests);
  QVariantList testResults;
  for (const scripts::TestResult& test : tests) {
    testResults.push_back(QVariantMap{{QStringLiteral("name"), qstr(test.name)},
                                      {QStringLiteral("passed"), test.passed},
                                      {QStringLiteral("error"), qstr(test.error.value_or(std::string()))}});
  }
  // Decided before any signal goes out; the pane switch comes last, after the summary and list
  // signals.
  const bool switchToTests = tabId && testSwitch_.shouldSwitch(*tabId, tests);
  Q_EMIT shownChanged();
  Q_EMIT copyTipChanged();
  // The new lists are compared with the old ones, so views rebuild their rows only on a real
  // change, while shownChanged fires on every call.
  if (headerGroups != headerGroups_) {
    headerGroups_ = std::move(headerGroups);
    Q_EMIT headerGroupsChanged();
  }
  if (testResults != testResults_) {
    testResults_ = std::move(testResults);
    Q_EMIT testResultsChanged();
  }
  if (switchToTests) setResponsePane(QStringLiteral("tests"));
}

void ResponseViewer::tickElapsed() {
  if (!sendStartedAt_) {
    elapsedText_.clear();
  } else {
    // Clamped at zero if the clock reads earlier than the start; 1234 ms shows as "1.2 s".
    const std::int64_t ms = std::max<std::int64_t>(0, QDateTime::currentMSecsSinceEpoch() - *sendStartedAt_);
    elapsedText_ = QString::number(static_cast<double>(ms) / 1000.0, 'f', 1) + QStringLiteral(" s");
  }
  Q_EMIT elapsedChanged();
}

// Emits nothing; the callers emit preparedChanged once the banner and panes are set.
void ResponseViewer::setBanner(const QString& kind, const QString& text) {
  bannerKind_ = kind;
  bannerText_ = text;
}

// Every pane ends empty: no blocks, no tree, the default preview plan, and no banner.
void ResponseViewer::clearPanes() {
  pretty_.clear();
  raw_.clear();
  tree_.setTree(nullptr);
  preview_ = PreviewPlan{};
  previewKind_.clear();
  prettyNotice_.clear();
  paneBusyText_.clear();
  setBanner(QString(), QString());
}

void ResponseViewer::refreshBody() {
  const auto& tabId = tabs_.activeTabId();
  const records::ResponseRecord* response = activeResponse();
  if (!tabId || !response) {
    // Already empty, so there is nothing to clear or signal; repeated state changes without a
    // response cost nothing.
    if (!bodyKey_ && previewKind_.isEmpty() && pretty_.count() == 0) return;
    bodyKey_.reset();
    ++generation_;  // whatever is still being prepared is for something no longer shown
    preparing_ = false;
    clearPanes();
    Q_EMIT preparedChanged();
    refreshMatches();
    return;
  }
  const send::TabSendState* state = pipeline_.state(*tabId);
  // The plan depends on the record and on the tab's show-full flag; its mode is part of the key.
  const BodyPlan plan = planBody(*response, state && state->showFullResponse);
  const BodyKey key{*tabId, responseVersion_, plan.mode};
  // Same tab, response version and mode: the panes already hold this body or are still preparing
  // it.
  if (bodyKey_ == key) return;
  bodyKey_ = key;

  // Each preparation takes a new generation; prepare compares it after every suspension and drops
  // itself once a newer one has started.
  const std::uint64_t generation = ++generation_;
  clearPanes();
  preparing_ = true;
  const QString size = formatSize(response->bodyBytes);
  // Truncated shows the kept text under a banner with a show-full button; Browsing reads the spill
  // file, so it announces the read and the panes show a busy text until applyPrepared.
  if (plan.mode == BodyMode::Truncated) {
    setBanner(QStringLiteral("truncated"),
              QStringLiteral("Response is %1. Showing a truncated view — show full response").arg(size));
  } else if (plan.mode == BodyMode::Browsing) {
    setBanner(QStringLiteral("preparing"), QStringLiteral("Preparing %1 response view…").arg(size));
    paneBusyText_ = QStringLiteral("Reading from saved response…");
  }
  Q_EMIT preparedChanged();
  // The panes are empty now, so this clears the matches until the new text arrives.
  refreshMatches();
  // A copy travels to the workers: the tab's record may be replaced while they run.
  (void)prepare(generation, std::make_shared<const records::ResponseRecord>(*response), plan.mode, plan);
}

QCoro::Task<void> ResponseViewer::prepare(std::uint64_t generation,
                                          std::shared_ptr<const records::ResponseRecord> response, BodyMode mode,
                                          BodyPlan plan) {
  // The viewer may be destroyed while reads or the worker run; the QPointer turns null then, and
  // each resume checks it before touching members.
  QPointer<ResponseViewer> self(this);
  std::optional<SpillText> whole;
  std::optional<SpillText> head;
  std::optional<SpillText> tail;
  // Without files_, a browsing body is prepared from the record alone, with no browsed text.
  if (mode == BodyMode::Browsing && files_) {
    // A local shared pointer keeps the files object alive across the suspensions, even if
    // setResponseFiles replaces files_ meanwhile.
    std::shared_ptr<ResponseFiles> files = files_;
    const std::string path = *response->bodySpillPath;
    // Reads the whole file, or kHeadTailBytes from its start and from plan.tailOffset; a failed
    // read leaves the optionals empty, and preparation still goes on.
    if (plan.readWhole) {
      Result<SpillText> read = co_await files->readSpill(path, response->contentType);
      if (read) whole = std::move(read).value();
    } else {
      Result<SpillText> first = co_await files->readSpillRange(path, 0, kHeadTailBytes, response->contentType);
      // Checked between the reads, so a stale preparation does not start the second read.
      if (!self || generation != generation_) co_return;
      Result<SpillText> last = co_await files->readSpillRange(path, static_cast<std::uint64_t>(plan.tailOffset),
                                                              kHeadTailBytes, response->contentType);
      // Both halves or neither: a single successful half is discarded.
      if (first && last) {
        head = std::move(first).value();
        tail = std::move(last).value();
      }
    }
    if (!self || generation != generation_) co_return;
  }
  // The input carries copies of the record pointer, theme and palette, so the worker reads no
  // member of the viewer.
  PrepareInput input;
  input.response = response;
  input.mode = mode;
  input.theme = frame_.theme();
  input.palette = palette_;
  // The future is made in a statement of its own: g++ 12 destroys the captures of a lambda that
  // is a temporary of a co_await expression twice.
  QFuture<std::shared_ptr<PreparedView>> prepared = onWorker<std::shared_ptr<PreparedView>>(
      [input = std::move(input), whole = std::move(whole), head = std::move(head), tail = std::move(tail)]() mutable {
        // Runs on a worker thread. The whole file wins over head and tail; joinHeadAndTail also
        // gets the full body size to place between the two parts.
        if (whole) {
          input.browsedText = QString::fromStdString(whole->body);
        } else if (head && tail) {
          input.browsedText = joinHeadAndTail(QString::fromStdString(head->body), QString::fromStdString(tail->body),
                                              input.response->bodyBytes);
        }
        return std::make_shared<PreparedView>(prepareView(input));
      });
  std::shared_ptr<PreparedView> view = co_await prepared;
  // The view is dropped if the viewer is gone or a newer preparation started while the worker ran.
  if (!self || generation != generation_) co_return;
  applyPrepared(generation, std::move(*view));
}

void ResponseViewer::applyPrepared(std::uint64_t generation, PreparedView view) {
  (void)generation;
  // Runs on the GUI thread after prepare's checks; the busy state ends before the panes are
  // filled.
  preparing_ = false;
  paneBusyText_.clear();
  prettyNotice_ = view.prettyNotice;
  const records::ResponseRecord* response = activeResponse();
  // Only Browsing replaces its "preparing" banner with "full"; Truncated keeps its banner, and
  // other modes have none.
  if (view.mode == BodyMode::Browsing && response) {
    setBanner(QStringLiteral("full"),
              QStringLiteral("Full response (%1) — viewer shows the start and end only. Copy and Save include the "
                             "entire file.")
                  .arg(formatSize(response->bodyBytes)));
  }
  preview_ = std::move(view.preview);
  // previewKind_ is set before refreshMatches runs, so searchedText picks the right text for the
  // Preview pane.
  previewKind_ = previewKindName(preview_.kind);
  pretty_.setPane(std::move(view.pretty));
  raw_.setPane(std::move(view.raw));
  tree_.setTree(std::move(view.tree));
  ++preparedCount_;
  Q_EMIT preparedChanged();
  refreshMatches();
}

void ResponseViewer::setCodePalette(const QStringList& palette) {
  // Same palette: nothing to colour again.
  if (palette == palette_) return;
  palette_ = palette;
  Q_EMIT codePaletteChanged();
  // The colours are baked into the styled blocks: colour them again.
  if (pretty_.styled() || preparing_) {
    bodyKey_.reset();
    refreshBody();
  }
}

// Find -----------------------------------------------------------------------------------------

QString ResponseViewer::findCounter() const {
  // A blank or whitespace-only query shows no counter; current_ 2 with 12 matches gives "3 of 12".
  if (findQuery_.trimmed().isEmpty()) return QString();
  if (matches_.empty()) return QStringLiteral("No matches");
  return QStringLiteral("%1 of %2").arg(current_ + 1).arg(matches_.size());
}

// Headers, Tests and the other preview kinds give an empty text, so find has nothing to search
// there.
QString ResponseViewer::searchedText() const {
  if (responsePane_ == QLatin1String("pretty")) return pretty_.text();
  if (responsePane_ == QLatin1String("raw")) return raw_.text();
  if (responsePane_ == QLatin1String("preview")) {
    if (previewKind_ == QLatin1String("pretty")) return pretty_.text();
    if (previewKind_ == QLatin1String("tree")) return tree_.searchText();
  }
  return QString();
}

void ResponseViewer::openFind() {
  // Find opens only while a response is shown; in other states the call does nothing.
  if (viewState_ != QLatin1String("response")) return;
  findOpen_ = true;
  Q_EMIT findChanged();
}

void ResponseViewer::toggleFind() {
  if (findOpen_) {
    closeFind();
  } else {
    openFind();
  }
}

void ResponseViewer::closeFind() {
  // With the query empty, refreshMatches clears the matches and their marks.
  findOpen_ = false;
  findQuery_.clear();
  refreshMatches();
}

void ResponseViewer::setFindQuery(const QString& query) {
  // Same query, whitespace included: no new search.
  if (query == findQuery_) return;
  findQuery_ = query;
  refreshMatches();
}

void ResponseViewer::refreshMatches() {
  // Each call bumps findGeneration_, the empty case too, so a search still running on a worker is
  // dropped when it returns.
  const std::uint64_t generation = ++findGeneration_;
  const QString query = findQuery_.trimmed();
  // With find closed or a blank query the text is empty, and the matches are cleared at once,
  // without a worker.
  const QString text = findOpen_ && !query.isEmpty() ? searchedText() : QString();
  if (text.isEmpty()) {
    applyMatches(generation, {});
    return;
  }
  // Searching megabytes is the workers' job; the answer is dropped when the query, pane or text
  // changed meanwhile.
  QPointer<ResponseViewer> self(this);
  QFuture<std::vector<Match>> found = onWorker<std::vector<Match>>([text, query] { return findMatches(text, query); });
  // A coroutine called at once and not awaited; it holds the viewer only through the QPointer and
  // applies the result only if the viewer exists and no newer search started.
  [](QPointer<ResponseViewer> self, std::uint64_t generation, QFuture<std::vector<Match>> found) -> QCoro::Task<void> {
    std::vector<Match> matches = co_await found;
    if (self && generation == self->findGeneration_) self->applyMatches(generation, std::move(matches));
  }(self, generation, found);
}

void ResponseViewer::applyMatches(std::uint64_t generation, std::vector<Match> matches) {
  (void)generation;
  // Match offsets count from the start of the current pane's searchedText.
  matches_ = std::move(matches);
  // Only the searched pane's model shows marks.
  const bool prettyText = responsePane_ == QLatin1String("pretty") ||
                          (responsePane_ == QLatin1String("preview") && previewKind_ == QLatin1String("pretty"));
  // Marks are cleared on every model that is not the searched pane, so a pane switch leaves no
  // stale marks; the searched pane gets its marks in moveToMatch.
  if (!prettyText) pretty_.setMatches({}, -1);
  if (responsePane_ != QLatin1String("raw")) raw_.setMatches({}, -1);
  if (responsePane_ != QLatin1String("preview") || previewKind_ != QLatin1String("tree")) tree_.setMatchRows({}, -1);
  // The first match becomes current; with no matches, -1 clears the position.
  moveToMatch(matches_.empty() ? -1 : 0);
}

void ResponseViewer::moveToMatch(int index) {
  // Reset first, so without a match the block and start stay -1 and the length 0.
  current_ = index;
  currentBlock_ = -1;
  currentStart_ = -1;
  currentLength_ = 0;
  const Match* match = index >= 0 ? &matches_[static_cast<std::size_t>(index)] : nullptr;
  BlockListModel* blocks = nullptr;
  if (responsePane_ == QLatin1String("pretty") ||
      (responsePane_ == QLatin1String("preview") && previewKind_ == QLatin1String("pretty"))) {
    blocks = &pretty_;
  } else if (responsePane_ == QLatin1String("raw")) {
    blocks = &raw_;
  }
  if (blocks) {
    blocks->setMatches(matches_, index);
    if (match) {
      // The offset is into the whole pane text: blockAt finds its block, and the start becomes
      // relative to it, so a match at 130 in a block starting at 100 gives start 30.
      currentBlock_ = blocks->blockAt(match->start);
      currentStart_ = static_cast<int>(match->start - blocks->blockStart(currentBlock_));
      currentLength_ = static_cast<int>(match->length);
    }
  } else if (responsePane_ == QLatin1String("preview") && previewKind_ == QLatin1String("tree")) {
    // Rows are the lines of the searched text.
    const QString text = tree_.searchText();
    // Counts newlines in each stretch between matches: with one newline before offset 5 and two
    // between 5 and 40, matches there fall on rows 1 and 3. Matches on one row give one entry.
    std::vector<int> rows;
    int row = 0;
    qsizetype scanned = 0;
    for (const Match& m : matches_) {
      row += static_cast<int>(QStringView(text).mid(scanned, m.start - scanned).count(QLatin1Char('\n')));
      scanned = m.start;
      if (rows.empty() || rows.back() != row) rows.push_back(row);
      // The current match's row becomes currentBlock_; for tree rows currentStart_ stays -1.
      if (&m == match) currentBlock_ = row;
    }
    tree_.setMatchRows(std::move(rows), currentBlock_);
    if (match) currentLength_ = static_cast<int>(match->length);
  }
  Q_EMIT findChanged();
}

void ResponseViewer::nextMatch() {
  if (matches_.empty()) return;
  // Wraps around: after the last match comes the first.
  moveToMatch((current_ + 1) % static_cast<int>(matches_.size()));
}

void ResponseViewer::previousMatch() {
  if (matches_.empty()) return;
  const int count = static_cast<int>(matches_.size());
  // Adding count keeps the value non-negative: from match 0 of 5 it goes to 4.
  moveToMatch((current_ - 1 + count) % count);
}

// Copy and save ------------------------------------------------------------------------------

QString ResponseViewer::copyTip() const {
  // No body wins over the copied state, so an emptied body never shows "Copied".
  if (!canCopy_) return QStringLiteral("No response body to copy");
  if (copied_) return QStringLiteral("Copied");
  return QStringLiteral("Copy response");
}

// Fire and forget: the task runs until its first suspension and then goes on by itself.
void ResponseViewer::copyBody() { (void)copyBodyAndWait(); }

QCoro::Task<void> ResponseViewer::copyBodyAndWait() {
  QPointer<ResponseViewer> self(this);
  const records::ResponseRecord* response = activeResponse();
  if (!response || response->body.empty()) co_return;
  std::shared_ptr<std::string> body;
  // The record keeps only part of a truncated body, so the whole file is read back from its spill
  // path.
  if (response->bodyTruncated && response->bodySpillPath) {
    // The whole file, as the engine encodes it (Base64 for a binary body).
    // (No co_await inside a conditional expression: g++ 12 mishandles the temporaries there.)
    Result<SpillText> read = fail("DESKTOP_REQUIRED");
    // Without files_ the read stays the failure, which ends in the danger toast.
    if (files_) read = co_await files_->readSpill(*response->bodySpillPath, response->contentType);
    if (!self) co_return;
    if (!read) {
      toasts_.toast(
          app_state::Toast{.kind = QStringLiteral("danger"), .message = QStringLiteral("Could not copy response")});
      co_return;
    }
    // Shared, so the worker lambda captures a pointer instead of a copy of the body.
    body = std::make_shared<std::string>(std::move(read.value().body));
  } else {
    body = std::make_shared<std::string>(response->body);
  }
  // Decoding megabytes is a worker's job; only the clipboard call stays here.
  QFuture<QString> decoded = onWorker<QString>([body] { return QString::fromStdString(*body); });
  const QString text = co_await decoded;
  if (!self) co_return;
  // A missing clipboard writer counts as a failure, like a writer that answers false.
  if (!clipboard_ || !clipboard_(text)) {
    toasts_.toast(
        app_state::Toast{.kind = QStringLiteral("danger"), .message = QStringLiteral("Could not copy response")});
    co_return;
  }
  // The check mark stays until copiedTimer_ fires and clears copied_.
  copied_ = true;
  copiedTimer_.start();
  Q_EMIT copyTipChanged();
}

bool ResponseViewer::copyHeaderValue(const QString& value) {
  // Success is silent; only a failure shows a toast.
  if (clipboard_ && clipboard_(value)) return true;
  toasts_.toast(
      app_state::Toast{.kind = QStringLiteral("danger"), .message = QStringLiteral("Could not copy header value")});
  return false;
}

void ResponseViewer::saveTo(const QString& fileUrlOrPath) {
  const QString path = localPath(fileUrlOrPath);
  // A URL with no local path, or an empty one, saves nothing.
  if (path.isEmpty()) return;
  (void)saveToAndWait(path.toStdString());
}

QCoro::Task<std::optional<std::string>> ResponseViewer::saveToAndWait(std::string path) {
  QPointer<ResponseViewer> self(this);
  const records::ResponseRecord* response = activeResponse();
  if (!response) co_return std::nullopt;
  // Starts as the failure, so without files_ the save reports "DESKTOP_REQUIRED".
  Result<void> written = fail("DESKTOP_REQUIRED");
  if (files_) {
    std::shared_ptr<ResponseFiles> files = files_;
    // A spilled body is copied byte for byte; any other body is written as the text it holds.
    if (response->bodyTruncated && response->bodySpillPath) {
      written = co_await files->copySpillToFile(*response->bodySpillPath, path);
    } else {
      written = co_await files->writeTextFile(path, response->body);
    }
  }
  // Checked after the write: a destroyed viewer neither toasts nor emits.
  if (!self) co_return std::nullopt;
  if (!written) {
    // The error text goes both to a toast and out with saveFinished; success emits an empty text.
    toasts_.toast(app_state::Toast{.kind = QStringLiteral("danger"), .message = qstr(written.error())});
    Q_EMIT saveFinished(qstr(written.error()));
    co_return written.error();
  }
  Q_EMIT saveFinished(QString());
  co_return std::nullopt;
}

}  // namespace vexlo::core::viewer
