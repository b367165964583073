// The request editor's view of the active draft and its edits.
#include "core/editor/request_editor.h"

#include <QPointer>
#include <QThreadPool>

#include "core/app_state/toast_list.h"
#include "core/app_state/workspace_data.h"
#include "core/editor/field_rules.h"
#include "core/editor/header_suggestions.h"
#include "core/editor/vocabulary.h"
#include "core/records/ids.h"
#include "core/records/query_string.h"
#include "core/records/request_factory.h"
#include "core/send/send_pipeline.h"
#include "core/syntax/json_beautify.h"
#include "core/syntax/json_check.h"
#include "core/tabs/tabs_store.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"
#include "core/tree/tree_store.h"

namespace vexlo::core::editor {

namespace {

// Converts UTF-8 std::string into QString. An absent optional gives an empty QString.
QString text(const std::string& value) { return QString::fromStdString(value); }
QString text(const std::optional<std::string>& value) { return QString::fromStdString(value.value_or(std::string())); }
QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

// Table entries are either plain string_views or records with an id. if constexpr picks which one
// is read.
template <typename List>
QStringList ids(const List& list) {
  QStringList out;
  for (const auto& item : list) {
    if constexpr (std::is_same_v<std::decay_t<decltype(item)>, std::string_view>)
      out << text(item);
    else
      out << text(item.id);
  }
  return out;
}

template <typename List>
QStringList labels(const List& list) {
  QStringList out;
  for (const Choice& item : list) out << text(item.label);
  return out;
}

// Exact, case-sensitive id match. The setters use it to reject values outside the vocabulary.
template <typename List>
bool contains(const List& list, const QString& id) {
  for (const auto& item : list) {
    if constexpr (std::is_same_v<std::decay_t<decltype(item)>, std::string_view>) {
      if (text(item) == id) return true;
    } else if (text(item.id) == id) {
      return true;
    }
  }
  return false;
}

std::string wholeNumberText(std::int64_t value) { return std::to_string(value); }

}  // namespace

// The JSON check timer is single-shot, so each scheduleJsonCheck restarts the delay and only the
// last edit in a burst triggers a check. The final refresh fills the shown state from the active
// tab at construction.
RequestEditor::RequestEditor(app_state::WorkspaceData& data, tabs::TabsStore& tabs, tree::TreeStore& tree,
                             send::SendPipeline& send, app_state::ToastList& toasts, QObject* parent)
    : QObject(parent), data_(data), tabs_(tabs), tree_(tree), send_(send), toasts_(toasts) {
  jsonCheckTimer_.setSingleShot(true);
  jsonCheckTimer_.setInterval(kJsonCheckDelayMs);
  connect(&jsonCheckTimer_, &QTimer::timeout, this, &RequestEditor::runJsonCheck);
  connect(&tabs_, &tabs::TabsStore::activeTabChanged, this, &RequestEditor::refresh);
  connect(&tabs_, &tabs::TabsStore::draftChanged, this, [this](const QString& tabId) {
    // Draft changes in other tabs are ignored. Only the shown tab's draft causes a refresh.
    if (shownTabId_ && tabId == text(*shownTabId_)) refresh();
  });
  // The inherited auth line names the collection's type.
  connect(&data_, &app_state::WorkspaceData::treeChanged, this, &RequestEditor::authChanged);
  refresh();
}

RequestEditor::~RequestEditor() = default;

// Unknown or unchanged tabs are ignored. Moving to the body tab also rewrites a urlencoded body as
// form data.
void RequestEditor::setEditorTab(const QString& tab) {
  if (!contains(kEditorTabs, tab) || tab == editorTab_) return;
  editorTab_ = tab;
  Q_EMIT editorTabChanged();
  rewriteUrlencodedBody();
}

void RequestEditor::setScriptTab(const QString& tab) {
  if (!contains(kScriptTabs, tab) || tab == scriptTab_) return;
  scriptTab_ = tab;
  Q_EMIT scriptTabChanged();
}

QString RequestEditor::collectionId() const { return shown_ ? text(shown_->collectionId) : QString(); }

// Keeps a copy of the active draft in shown_ and compares it member by member with the previous
// copy, emitting only the signals whose members changed. A tab switch, including a draft appearing
// or vanishing under the same id, counts as every member changing.
void RequestEditor::refresh() {
  const std::optional<std::string> tabId = tabs_.activeTabId();
  const records::Request* draft = tabs_.activeDraft();
  std::optional<records::Request> before = std::move(shown_);
  const bool tabSwitched = tabId != shownTabId_ || before.has_value() != (draft != nullptr);
  shownTabId_ = tabId;
  shown_ = draft ? std::optional<records::Request>(*draft) : std::nullopt;
  // A default Request stands in for whichever side is absent, so comparisons stay valid without a
  // draft.
  const records::Request empty;
  const records::Request& now = shown_ ? *shown_ : empty;
  const records::Request& was = before ? *before : empty;
  auto changed = [&](auto member) { return tabSwitched || now.*member != was.*member; };

  if (changed(&records::Request::method)) Q_EMIT methodChanged();
  if (changed(&records::Request::url)) Q_EMIT urlChanged();
  // The table models are reloaded only when their member differs, so an edit that leaves the rows
  // unchanged does not reset the tables.
  if (changed(&records::Request::queryParams)) params_.show(shown_ ? tableRows(now.queryParams) : TableRows{});
  if (changed(&records::Request::headers)) headers_.show(shown_ ? tableRows(now.headers) : TableRows{});
  if (changed(&records::Request::body)) {
    formData_.show(shown_ ? shownBody().formData.value_or(TableRows{}) : TableRows{});
    Q_EMIT bodyChanged();
    scheduleJsonCheck();
  }
  if (changed(&records::Request::scripts)) Q_EMIT scriptsChanged();
  // collectionId is checked too, because the inherited auth text depends on the collection.
  if (changed(&records::Request::auth) || changed(&records::Request::collectionId)) Q_EMIT authChanged();
  if (changed(&records::Request::settings)) Q_EMIT settingsChanged();

  // The timeout field keeps what was typed on this tab, unless the draft's timeout changed to a
  // value the typed text does not name.
  bool timeoutFromDraft = tabSwitched;
  // If "1e3" was typed and the draft moves from 500 to 1000, the parse matches and the typed text
  // stays. If "abc" was typed, or the parse differs, the field is reset from the draft.
  if (!tabSwitched && now.settings.timeoutMs != was.settings.timeoutMs) {
    const auto typed = parseTimeoutText(timeoutText_.toStdString());
    timeoutFromDraft =
        !std::holds_alternative<std::int64_t>(typed) || std::get<std::int64_t>(typed) != now.settings.timeoutMs;
  }
  if (timeoutFromDraft) {
    timeoutText_ = shown_ ? text(wholeNumberText(now.settings.timeoutMs)) : QString();
    timeoutError_.clear();
    Q_EMIT timeoutChanged();
  }
  // The urlencoded rewrite runs only after the signals for the new tab have gone out.
  if (tabSwitched) {
    Q_EMIT tabChanged();
    rewriteUrlencodedBody();
  }
}

// Applies the change to a copy of the active draft and puts only the members that differ into the
// patch. Members outside these eight, such as the name, are never carried over. It does nothing
// without an active draft.
void RequestEditor::patch(const std::function<void(records::Request&)>& change) {
  const records::Request* draft = tabs_.activeDraft();
  if (!draft) return;
  records::Request next = *draft;
  change(next);
  tabs::DraftPatch patch;
  bool any = false;
  auto take = [&](auto member, auto& field) {
    if (next.*member == draft->*member) return;
    field = next.*member;
    any = true;
  };
  take(&records::Request::method, patch.method);
  take(&records::Request::url, patch.url);
  take(&records::Request::headers, patch.headers);
  take(&records::Request::queryParams, patch.queryParams);
  take(&records::Request::body, patch.body);
  take(&records::Request::auth, patch.auth);
  take(&records::Request::settings, patch.settings);
  take(&records::Request::scripts, patch.scripts);
  // Fields that set their text from the draft report it back; that is no edit.
  if (any) tabs_.patchDraft(patch);
}

// A urlencoded body is always shown through urlencodedToFormData, so the form-data table covers
// both modes.
records::RequestBody RequestEditor::shownBody() const {
  return shown_ ? records::urlencodedToFormData(shown_->body) : records::RequestBody{};
}

// Only on the body tab and only for a urlencoded body. It stores the converted body in the draft.
void RequestEditor::rewriteUrlencodedBody() {
  if (editorTab_ != QLatin1String("body") || !shown_ || shown_->body.mode != "urlencoded") return;
  patch([](records::Request& draft) { draft.body = records::urlencodedToFormData(draft.body); });
}

QString RequestEditor::method() const { return shown_ ? text(shown_->method) : QString(); }
QString RequestEditor::url() const { return shown_ ? text(shown_->url) : QString(); }
QString RequestEditor::bodyMode() const { return shown_ ? text(shownBody().mode) : QStringLiteral("none"); }
// An empty language is reported as "json", and beautifyEnabled and scheduleJsonCheck rely on that
// default.
QString RequestEditor::rawLanguage() const {
  return shown_ && !shown_->body.rawLanguage.empty() ? text(shown_->body.rawLanguage) : QStringLiteral("json");
}
QString RequestEditor::rawText() const { return shown_ ? text(shown_->body.raw) : QString(); }

bool RequestEditor::beautifyEnabled() const {
  if (!shown_) return false;
  const records::RequestBody body = shownBody();
  // A body without a language is JSON, as everywhere else.
  return canBeautify(body.mode, rawLanguage().toStdString(), body.raw.value_or(std::string()));
}

QString RequestEditor::beautifyTip() const {
  return beautifyEnabled() ? QStringLiteral("Beautify JSON") : QStringLiteral("Beautify is available for raw JSON");
}

QString RequestEditor::preRequestScript() const { return shown_ ? text(shown_->scripts.preRequest) : QString(); }
QString RequestEditor::postResponseScript() const { return shown_ ? text(shown_->scripts.postResponse) : QString(); }
QString RequestEditor::authType() const { return shown_ ? text(shown_->auth.type) : QStringLiteral("inherit"); }
QString RequestEditor::bearerToken() const { return shown_ ? text(shown_->auth.bearerToken) : QString(); }
QString RequestEditor::basicUsername() const { return shown_ ? text(shown_->auth.basicUsername) : QString(); }
QString RequestEditor::basicPassword() const { return shown_ ? text(shown_->auth.basicPassword) : QString(); }
QString RequestEditor::apiKeyName() const { return shown_ ? text(shown_->auth.apiKeyName) : QString(); }
QString RequestEditor::apiKeyValue() const { return shown_ ? text(shown_->auth.apiKeyValue) : QString(); }
// Any stored value other than "query", including none at all, is shown as "header".
QString RequestEditor::apiKeyIn() const {
  return shown_ && shown_->auth.apiKeyIn == "query" ? QStringLiteral("query") : QStringLiteral("header");
}

bool RequestEditor::collectionLoaded() const {
  return shown_ && !shown_->collectionId.empty() && data_.findCollection(shown_->collectionId) != nullptr;
}

// Reads "none" when the request has no collection or its collection is not found.
QString RequestEditor::inheritedAuthText() const {
  const records::Collection* collection =
      shown_ && !shown_->collectionId.empty() ? data_.findCollection(shown_->collectionId) : nullptr;
  const std::string type = collection ? collection->auth.type : std::string("none");
  return QStringLiteral("Inherits %1 from the collection.").arg(text(type));
}

// With no draft, both switches read as on.
bool RequestEditor::followRedirects() const { return shown_ ? shown_->settings.followRedirects : true; }
bool RequestEditor::verifyTls() const { return shown_ ? shown_->settings.verifyTls : true; }

QStringList RequestEditor::methods() { return ids(kMethods); }
QStringList RequestEditor::editorTabs() { return ids(kEditorTabs); }
// Upper-cases the first character of each tab id, so "body" becomes "Body".
QStringList RequestEditor::editorTabLabels() {
  QStringList out;
  for (std::string_view id : kEditorTabs) {
    QString label = text(id);
    label[0] = label[0].toUpper();
    out << label;
  }
  return out;
}
QStringList RequestEditor::bodyModes() { return ids(kBodyModes); }
QStringList RequestEditor::rawLanguages() { return ids(kRawLanguages); }
QStringList RequestEditor::rawLanguageLabels() { return labels(kRawLanguages); }
QStringList RequestEditor::authTypes() { return ids(kAuthTypes); }
QStringList RequestEditor::authTypeLabels() { return labels(kAuthTypes); }

void RequestEditor::setMethod(const QString& method) {
  if (!contains(kMethods, method)) return;
  patch([&](records::Request& draft) { draft.method = method.toStdString(); });
}

void RequestEditor::setUrl(const QString& url) {
  patch([&](records::Request& draft) { draft.url = url.toStdString(); });
}

// Edits a copy of the table's current rows. An unknown field, or a type other than text or file,
// leaves everything unchanged. The type field applies only to the form-data table.
void RequestEditor::setRowField(Table table, int row, const QString& field, const QVariant& value) {
  const RowTableModel& model = table == Table::Params ? params_ : table == Table::Headers ? headers_ : formData_;
  if (!shown_ || row < 0 || row >= model.count()) return;
  TableRows rows = model.rows();
  records::FormDataRow& edited = rows[static_cast<std::size_t>(row)];
  if (field == QLatin1String("key"))
    edited.key = value.toString().toStdString();
  else if (field == QLatin1String("value"))
    edited.value = value.toString().toStdString();
  else if (field == QLatin1String("enabled"))
    edited.enabled = value.toBool();
  else if (field == QLatin1String("type") && table == Table::FormData &&
           (value.toString() == QLatin1String("text") || value.toString() == QLatin1String("file")))
    edited.type = value.toString().toStdString();
  else
    return;
  keepTrailingEmptyRow(rows);
  applyTableRows(table, rows);
}

void RequestEditor::deleteRow(Table table, int row) {
  const RowTableModel& model = table == Table::Params ? params_ : table == Table::Headers ? headers_ : formData_;
  if (!shown_ || row < 0 || row >= model.count()) return;
  TableRows rows = model.rows();
  rows.erase(rows.begin() + row);
  keepTrailingEmptyRow(rows);
  applyTableRows(table, rows);
}

// For params, the same patch rewrites the URL from the new rows, so both arrive in one draft
// change.
void RequestEditor::applyTableRows(Table table, const TableRows& rows) {
  switch (table) {
    case Table::Params:
      // The URL follows the rows.
      patch([&](records::Request& draft) {
        draft.queryParams = keyValueRows(rows);
        draft.url = records::applyQueryRows(draft.url, draft.queryParams);
      });
      break;
    case Table::Headers: patch([&](records::Request& draft) { draft.headers = keyValueRows(rows); }); break;
    case Table::FormData: applyBodyRows(rows); break;
  }
}

void RequestEditor::chooseFormFile(int row, const QUrl& file) {
  // Non-local URLs give an empty path and are ignored.
  const QString path = file.isLocalFile() ? file.toLocalFile() : QString();
  if (!shown_ || row < 0 || row >= formData_.count() || path.isEmpty()) return;
  TableRows rows = formData_.rows();
  rows[static_cast<std::size_t>(row)] =
      records::withChosenFile(rows[static_cast<std::size_t>(row)], path.toStdString());
  keepTrailingEmptyRow(rows);
  applyBodyRows(rows);
}

void RequestEditor::applyBodyRows(const TableRows& rows) {
  // The body is converted first, so rows written over a urlencoded body land in its form-data
  // form.
  patch([&](records::Request& draft) {
    draft.body = records::urlencodedToFormData(draft.body);
    draft.body.formData = rows;
  });
}

void RequestEditor::setBodyMode(const QString& mode) {
  if (!contains(kBodyModes, mode)) return;
  patch([&](records::Request& draft) {
    draft.body = records::urlencodedToFormData(draft.body);
    draft.body.mode = mode.toStdString();
  });
}

void RequestEditor::setRawLanguage(const QString& language) {
  if (!contains(kRawLanguages, language)) return;
  patch([&](records::Request& draft) { draft.body.rawLanguage = language.toStdString(); });
}

void RequestEditor::setRawText(const QString& rawText) {
  patch([&](records::Request& draft) { draft.body.raw = rawText.toStdString(); });
}

// Enablement is checked again because the action can be invoked directly. Invalid JSON shows a
// 2.5-second info toast. Output equal to the input is not patched.
void RequestEditor::beautify() {
  if (!beautifyEnabled()) return;
  const std::string raw = shown_->body.raw.value_or(std::string());
  std::optional<std::string> pretty = syntax::beautifyJson(raw);
  if (!pretty) {
    toasts_.toast(app_state::Toast{.kind = QStringLiteral("info"),
                                   .message = QStringLiteral("Can\u2019t beautify \u2014 invalid JSON"),
                                   .durationMs = 2500});
    return;
  }
  if (*pretty != raw) patch([&](records::Request& draft) { draft.body.raw = std::move(*pretty); });
}

void RequestEditor::scheduleJsonCheck() {
  const bool checked = shown_ && shownBody().mode == "raw" && rawLanguage() == QLatin1String("json");
  // Bumping the generation makes any check already running stale. Its result is then dropped when
  // it arrives.
  ++jsonCheckGeneration_;  // whatever runs now is stale
  // For bodies that are not raw JSON, the problem is cleared at once and the pending check is
  // cancelled.
  if (!checked) {
    jsonCheckTimer_.stop();
    setJsonProblem({}, 0);
    return;
  }
  jsonCheckTimer_.start();
}

// Takes a new generation for this run and copies the body before going to the pool. The QPointer
// lets both the worker and the queued call notice that the editor was deleted.
void RequestEditor::runJsonCheck() {
  if (!shown_) return;
  const std::uint64_t generation = ++jsonCheckGeneration_;
  std::string raw = shown_->body.raw.value_or(std::string());
  QPointer<RequestEditor> self(this);
  // A long body takes milliseconds to check: never on the UI thread.
  QThreadPool::globalInstance()->start([self, generation, raw = std::move(raw)] {
    const std::optional<syntax::JsonProblem> problem = syntax::checkJson(raw);
    QString message = problem ? syntax::jsonProblemText(*problem) : QString();
    const int line = problem ? problem->line : 0;
    if (!self) return;
    QMetaObject::invokeMethod(
        self.data(),
        [self, generation, message = std::move(message), line] {
          // Runs on the editor's thread. Only the newest generation may set the problem, so an
          // older, slower check cannot overwrite a newer result.
          if (self && generation == self->jsonCheckGeneration_) self->setJsonProblem(message, line);
        },
        Qt::QueuedConnection);
  });
}

// Emits only when the message or line actually changes.
void RequestEditor::setJsonProblem(QString problem, int line) {
  if (problem == jsonProblem_ && line == jsonProblemLine_) return;
  jsonProblem_ = std::move(problem);
  jsonProblemLine_ = line;
  Q_EMIT jsonProblemChanged();
}

// Script names other than "pre-request" and "post-response" are ignored.
void RequestEditor::setScript(const QString& which, const QString& script) {
  if (which == QLatin1String("pre-request"))
    patch([&](records::Request& draft) { draft.scripts.preRequest = script.toStdString(); });
  else if (which == QLatin1String("post-response"))
    patch([&](records::Request& draft) { draft.scripts.postResponse = script.toStdString(); });
}

void RequestEditor::setAuthType(const QString& type) {
  if (!contains(kAuthTypes, type)) return;
  patch([&](records::Request& draft) { draft.auth.type = type.toStdString(); });
}

void RequestEditor::setAuthField(const QString& field, const QString& value) {
  // Picks the auth member through a member pointer. For apiKeyIn, only "header" or "query" selects
  // it, and anything else returns at the null check.
  records::OptString records::RequestAuth::*member = nullptr;
  if (field == QLatin1String("bearerToken"))
    member = &records::RequestAuth::bearerToken;
  else if (field == QLatin1String("basicUsername"))
    member = &records::RequestAuth::basicUsername;
  else if (field == QLatin1String("basicPassword"))
    member = &records::RequestAuth::basicPassword;
  else if (field == QLatin1String("apiKeyName"))
    member = &records::RequestAuth::apiKeyName;
  else if (field == QLatin1String("apiKeyValue"))
    member = &records::RequestAuth::apiKeyValue;
  else if (field == QLatin1String("apiKeyIn") && (value == QLatin1String("header") || value == QLatin1String("query")))
    member = &records::RequestAuth::apiKeyIn;
  if (!member) return;
  patch([&](records::Request& draft) { draft.auth.*member = value.toStdString(); });
}

void RequestEditor::editCollectionAuth() {
  if (!collectionLoaded()) return;
  const records::Collection* collection = data_.findCollection(shown_->collectionId);
  // An inheriting request writes the collection's own auth back to it. Otherwise the request's
  // auth is copied onto the collection.
  const records::RequestAuth auth = shown_->auth.type == "inherit" ? collection->auth : shown_->auth;
  tree_.setCollectionAuth(collection->id, auth);
}

void RequestEditor::setFollowRedirects(bool follow) {
  patch([&](records::Request& draft) { draft.settings.followRedirects = follow; });
}

void RequestEditor::setVerifyTls(bool verify) {
  patch([&](records::Request& draft) { draft.settings.verifyTls = verify; });
}

// The typed text and its error are kept even when invalid. Only a valid value reaches the draft,
// and refresh then keeps the text because its parse matches.
void RequestEditor::setTimeoutText(const QString& typed) {
  if (!shown_) return;
  const auto parsed = parseTimeoutText(typed.toStdString());
  timeoutText_ = typed;
  timeoutError_ =
      std::holds_alternative<TimeoutError>(parsed) ? text(std::get<TimeoutError>(parsed).message) : QString();
  Q_EMIT timeoutChanged();
  if (const auto* timeout = std::get_if<std::int64_t>(&parsed))
    patch([&](records::Request& draft) { draft.settings.timeoutMs = *timeout; });
}

void RequestEditor::sendOrCancel() {
  if (!shown_) return;
  // Acts as one toggle: it cancels while a send is active and sends otherwise.
  if (send_.activeSending())
    send_.cancelActive();
  else
    send_.sendActive();
}

bool RequestEditor::looksLikeCurl(const QString& pasted) { return looksLikeCurlPaste(pasted.toStdString()); }

// Returns true only when the text was treated as cURL. The import itself may still fail with a
// toast.
bool RequestEditor::takeUrlPaste(const QString& text) {
  if (!looksLikeCurl(text)) return false;
  applyCurlPasteToActive(text);
  return true;
}

// curlBuilder_ returns either an error message, shown as a danger toast, or a built Request.
// Without a builder or an active draft, nothing happens.
bool RequestEditor::applyCurlPasteToActive(const QString& pasted) {
  const records::Request* draft = tabs_.activeDraft();
  if (!draft || !curlBuilder_) return false;
  auto built = curlBuilder_(pasted.toStdString());
  if (const auto* message = std::get_if<std::string>(&built)) {
    toasts_.toast(app_state::Toast{.kind = QStringLiteral("danger"), .message = text(*message)});
    return false;
  }
  const records::Request& from = std::get<records::Request>(built);
  records::Request next = *draft;
  const std::string_view name = text::trimJsWhiteSpace(draft->name);
  // The draft's name is kept only when it is non-blank, is not "new request" in any case, and the
  // URL is not blank. For example, "New Request" with an empty URL takes the cURL name.
  const bool keepName =
      !name.empty() && !text::equalsIgnoringAsciiCase(name, "new request") && !text::isJsBlank(draft->url);
  if (!keepName) next.name = from.name;
  next.method = from.method;
  next.url = from.url;
  next.headers = from.headers;
  next.queryParams = from.queryParams;
  // Scripts, id and collectionId stay from the draft. Everything the command describes is
  // replaced, with a urlencoded body converted to form data.
  next.body = records::urlencodedToFormData(from.body);
  next.auth = from.auth;
  next.settings = from.settings;
  next.updatedAt = records::nowIso();
  tabs_.replaceDraft(*tabs_.activeTabId(), std::move(next), true);
  setEditorTab(QStringLiteral("headers"));

  QStringList parts{text(from.method)};
  int headerCount = 0;
  // Headers with blank keys are not counted. A toast might read "Applied cURL · POST · 2 headers ·
  // body · bearer".
  for (const records::KeyValueRow& row : from.headers) headerCount += text::trimJsWhiteSpace(row.key).empty() ? 0 : 1;
  if (headerCount > 0) parts << QStringLiteral("%1 header%2").arg(headerCount).arg(headerCount == 1 ? "" : "s");
  if (from.body.mode != "none") parts << QStringLiteral("body");
  if (from.auth.type != "none") parts << text(from.auth.type);
  toasts_.toast(
      app_state::Toast{.kind = QStringLiteral("success"),
                       .message = QStringLiteral("Applied cURL \u00b7 ") + parts.join(QStringLiteral(" \u00b7 "))});
  return true;
}

QStringList RequestEditor::headerNameSuggestions(const QString& typed) {
  QStringList out;
  // Converts the ranked UTF-8 names into a QStringList, keeping their order.
  for (const std::string& name : editor::headerNameSuggestions(typed.toStdString())) out << text(name);
  return out;
}

QStringList RequestEditor::headerValueSuggestions(const QString& headerName, const QString& typed) {
  QStringList out;
  for (const std::string& value : editor::headerValueSuggestions(headerName.toStdString(), typed.toStdString()))
    out << text(value);
  return out;
}

}  // namespace vexlo::core::editor
