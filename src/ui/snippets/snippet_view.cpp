// SnippetView: the "Code snippet" panel's model: the active draft as code for the chosen target, its settings,
// colouring and copy.
#include "ui/snippets/snippet_view.h"

#include <QKeySequence>

#include <cmath>

#include "core/app_state/workspace_data.h"
#include "core/local_storage.h"
#include "core/tabs/tabs_store.h"
#include "interop/snippets/code_colouring.h"
#include "interop/snippets/targets.h"
#include "ui/controls/clipboard.h"

namespace vexlo::ui {

namespace snippets = interop::snippets;
using core::syntax::SyntaxKind;
using core::syntax::SyntaxSpan;

// Holds one generation's output, built on the worker thread and handed to apply(). `spans` has one
// entry per element of `lines`, and `text` is the unsplit snippet used for copying.
struct SnippetView::Result {
  bool hasDraft = false;
  QString text;
  QStringList lines;
  std::vector<std::vector<SyntaxSpan>> spans;
};

SnippetView::SnippetView(QObject* parent) : QAbstractListModel(parent) {
  // With a single worker thread, at most one generation runs at a time and later runs wait in the
  // pool's queue.
  pool_.setMaxThreadCount(1);
  copiedTimer_.setSingleShot(true);
  copiedTimer_.setInterval(kCopiedMs);
  connect(&copiedTimer_, &QTimer::timeout, this, [this] { setCopied(false); });
  // Edits arrive a key at a time: one regeneration per turn of the event loop.
  regenerateTimer_.setSingleShot(true);
  // Restarting a zero-interval single-shot timer folds every scheduleRegenerate() call made before
  // control returns to the event loop into one regenerate().
  regenerateTimer_.setInterval(0);
  connect(&regenerateTimer_, &QTimer::timeout, this, &SnippetView::regenerate);

  const core::LocalStorage& storage = core::LocalStorage::instance();
  targetId_ = snippets::loadTarget(storage);
  // Settings are stored per target, so they are loaded after the target id they belong to.
  settings_ = snippets::loadSettings(storage, targetId_);
}

SnippetView::~SnippetView() {
  // clear() drops runs that have not started, and waitForDone() blocks on the one in progress. Its
  // lambda captures `this`, so the object must outlive it.
  pool_.clear();
  pool_.waitForDone();
}

void SnippetView::setAppState(core::app_state::AppState* state) {
  if (appState_ == state) return;
  // Signals of the previous state must stop scheduling work for this view, so every stored
  // connection is dropped before the new state is attached.
  for (const QMetaObject::Connection& c : connections_) disconnect(c);
  connections_.clear();
  appState_ = state;
  if (state) {
    core::tabs::TabsStore* tabs = state->tabs();
    const auto follow = [this] { scheduleRegenerate(); };
    connections_.push_back(connect(tabs, &core::tabs::TabsStore::activeTabChanged, this, follow));
    connections_.push_back(connect(tabs, &core::tabs::TabsStore::tabsChanged, this, follow));
    connections_.push_back(connect(tabs, &core::tabs::TabsStore::draftChanged, this, follow));
    // The collection's auth (a rename or an auth change elsewhere) arrives with the records.
    connections_.push_back(connect(state, &core::app_state::AppState::dataChanged, this, follow));
  }
  Q_EMIT appStateChanged();
  // Regenerates even when the state is null. That yields a result without a draft and clears the
  // shown snippet.
  scheduleRegenerate();
}

QVariantList SnippetView::targets() {
  QVariantList out;
  for (const snippets::TargetInfo& target : snippets::targets()) {
    out.push_back(QVariantMap{{QStringLiteral("id"), QString::fromStdString(target.id)},
                              {QStringLiteral("label"), QString::fromStdString(target.label())},
                              {QStringLiteral("language"), QString::fromStdString(target.language)},
                              {QStringLiteral("variant"), QString::fromStdString(target.variant)}});
  }
  return out;
}

void SnippetView::setTargetId(const QString& id) {
  const std::string wanted = id.toStdString();
  // An unknown id, or the current one, changes nothing and emits no signal.
  if (wanted == targetId_ || !snippets::findTarget(wanted)) return;
  targetId_ = wanted;
  core::LocalStorage& storage = core::LocalStorage::instance();
  snippets::saveTarget(storage, targetId_);
  // The new target brings its own stored settings, hence settingsChanged along with targetChanged.
  settings_ = snippets::loadSettings(storage, targetId_);
  Q_EMIT targetChanged();
  Q_EMIT settingsChanged();
  scheduleRegenerate();
}

QString SnippetView::targetLabel() const {
  const snippets::TargetInfo* target = snippets::findTarget(targetId_);
  return target ? QString::fromStdString(target->label()) : QString();
}

QString SnippetView::settingsTitle() const {
  const snippets::TargetInfo* target = snippets::findTarget(targetId_);
  if (!target) return {};
  return QStringLiteral("Settings for ") + QString::fromStdString(target->language).toLower() + QStringLiteral(" - ") +
         QString::fromStdString(target->variant).toLower();
}

QVariantList SnippetView::settingRows() {
  const auto row = [](const char* name, const char* kind, const char* title, const QString& description) {
    return QVariantMap{{QStringLiteral("name"), QString::fromLatin1(name)},
                       {QStringLiteral("kind"), QString::fromLatin1(kind)},
                       {QStringLiteral("title"), QString::fromLatin1(title)},
                       {QStringLiteral("description"), description}};
  };
  QVariantMap type = row("indentType", "choice", "Set indentation type",
                         QStringLiteral("Select the character used to indent lines of code"));
  // Only the indentation-type row carries a `choices` list, added after the row helper builds the
  // map.
  type.insert(QStringLiteral("choices"), QStringList{QStringLiteral("Space"), QStringLiteral("Tab")});
  return {row("indentCount", "indent", "Set indentation count",
              QStringLiteral("Characters per indent level. Use 0 for the selected language\u2019s default (Dart and "
                             "JavaScript use 2, Python and Rust use 4)")),
          type,
          row("requestTimeout", "number", "Set request timeout",
              QStringLiteral("Set number of milliseconds the request should wait for a response before timing out "
                             "(use 0 for infinity)")),
          row("trimRequestBody", "switch", "Trim request body fields",
              QStringLiteral("Remove white space and additional lines that may affect the server's response")),
          row("includeBoilerplate", "switch", "Include boilerplate",
              QStringLiteral("Include class definition and import statements in snippet")),
          row("followRedirect", "switch", "Follow redirects", QStringLiteral("Automatically follow HTTP redirects"))};
}

void SnippetView::setSetting(const QString& name, const QVariant& value) {
  core::Json stored = snippets::toJson(settings_);
  const std::string key = name.toStdString();
  // Checks the name against the JSON form of the current settings. An unknown name is ignored
  // without any signal.
  if (!stored.contains(key)) return;
  if (key == "indentCount" || key == "requestTimeout") {
    bool ok = false;
    const double number =
        value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    stored[key] = ok && std::isfinite(number) ? number : 0.0;
  } else if (key == "indentType") {
    stored[key] = value.toString().toStdString();
  } else {
    stored[key] = value.toBool();
  }
  const snippets::SnippetSettings normalised = snippets::normalizeSettings(stored);
  snippets::saveSettings(core::LocalStorage::instance(), targetId_, normalised);
  if (normalised == settings_) {
    Q_EMIT settingsChanged();  // the field shows the normalised value again
    return;
  }
  settings_ = normalised;
  Q_EMIT settingsChanged();
  scheduleRegenerate();
}

int SnippetView::indentFromText(const QString& text) {
  int value = 0;
  for (const QChar c : text) {
    // QChar::isDigit also accepts digits of other scripts, so the second test keeps only ASCII
    // 0–9. Everything else is skipped, so "0a12" reads as 12.
    if (!c.isDigit() || c.unicode() > u'9') continue;
    // Clamping to 1000 while accumulating keeps a long run of digits from overflowing int. The
    // result is then capped at 16, so "99999999999" gives 16.
    value = std::min(value * 10 + (c.unicode() - u'0'), 1000);
  }
  return std::min(value, 16);
}

int SnippetView::indentKey(int current, int key, const QString& text) {
  // Only a field showing 0 is intercepted. Current 0 with text "7" returns 7; current 3 with any
  // key returns -1.
  if (current != 0) return -1;
  if (key == Qt::Key_Backspace || key == Qt::Key_Delete || text == QLatin1String("0")) return -2;
  if (text.size() == 1 && text.at(0) >= u'1' && text.at(0) <= u'9') return text.at(0).unicode() - u'0';
  return -1;
}

bool SnippetView::copy() {
  // Without an open draft there is nothing to copy, and no notification is shown.
  if (!hasDraft_) return false;
  if (!Clipboard::copy(text_)) {
    // The failure notification needs an application state to post to; without one the copy just
    // returns false.
    if (appState_) appState_->toasts()->toast(QStringLiteral("danger"), QStringLiteral("Could not copy snippet"));
    return false;
  }
  setCopied(true);
  copiedTimer_.start();  // a new copy starts the time again
  return true;
}

void SnippetView::setCopied(bool copied) {
  if (copied_ == copied) return;
  copied_ = copied;
  Q_EMIT copiedChanged();
}

void SnippetView::scheduleRegenerate() { regenerateTimer_.start(); }

void SnippetView::regenerate() {
  const std::uint64_t generation = ++generation_;
  std::optional<core::records::Request> draft;
  std::optional<core::records::RequestAuth> collectionAuth;
  if (appState_) {
    if (const core::records::Request* active = appState_->tabs()->activeDraft()) {
      // The draft is copied into the optional, so the worker reads its own snapshot rather than
      // the tab store that later edits change.
      draft = *active;
      // Auth comes from the draft's collection. When no collection matches, generation gets no
      // collection auth.
      if (const core::records::Collection* c = appState_->data()->findCollection(active->collectionId))
        collectionAuth = c->auth;
    }
  }
  // Target and settings are captured by value too, so a change made during this run cannot reach
  // it. That change schedules its own run.
  pool_.start([this, generation, draft = std::move(draft), collectionAuth = std::move(collectionAuth),
               target = targetId_, settings = settings_] {
    auto result = std::make_shared<Result>();
    if (draft) {
      result->hasDraft = true;
      const snippets::SnippetRequest model = snippets::buildSnippetRequest(*draft, collectionAuth);
      // A target that produces nothing gives an empty text. Splitting an empty string still yields
      // one empty line, so the panel shows a single empty row while hasDraft is true.
      result->text = QString::fromStdString(snippets::generateSnippet(target, model, settings).value_or(""));
      result->lines = result->text.split(QLatin1Char('\n'));
      const snippets::CodeFamily family = snippets::codeFamily(target);
      // Allocates one span list per line. data() indexes spans_ by row and relies on the two lists
      // matching in length.
      result->spans.resize(static_cast<std::size_t>(result->lines.size()));
      for (qsizetype i = 0; i < result->lines.size(); ++i)
        snippets::colourCodeLine(family, result->lines.at(i), result->spans[static_cast<std::size_t>(i)]);
    }
    // Posted to the view's thread; the destructor waits for this run, so `this` is alive here.
    QMetaObject::invokeMethod(
        this, [this, generation, result] { apply(generation, result); }, Qt::QueuedConnection);
  });
}

void SnippetView::apply(std::uint64_t generation, const std::shared_ptr<Result>& result) {
  if (generation != generation_) return;  // a newer draft or setting is on its way
  // Lines and spans are swapped inside one model reset, so views never see one without the other.
  beginResetModel();
  lines_ = std::move(result->lines);
  spans_ = std::move(result->spans);
  endResetModel();
  hasDraft_ = result->hasDraft;
  text_ = std::move(result->text);
  Q_EMIT snippetChanged();
}

int SnippetView::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

namespace {

// Styled-text markup of one line: spaces kept (Qt's styled text collapses runs of them), a tab
// shown as four spaces, and each span in its colour.
QString markup(const QString& line, const std::vector<SyntaxSpan>& spans, const QColor (&colours)[4]) {
  const auto escaped = [](QStringView part) {
    QString out;
    out.reserve(part.size());
    for (const QChar c : part) {
      switch (c.unicode()) {
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'&': out += QStringLiteral("&amp;"); break;
        case u' ': out += QStringLiteral("&nbsp;"); break;
        case u'\t': out += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;"); break;
        // Carriage returns are dropped, so CRLF text split on newlines leaves no stray character
        // at line ends.
        case u'\r': break;
        default: out += c;
      }
    }
    return out;
  };
  QString out;
  int at = 0;
  // Spans are walked in the order given, and the text between them is emitted uncoloured, so they
  // must be sorted and non-overlapping. For example, line "if x" with a keyword span (0,2) gives
  // the coloured "if" followed by "&nbsp;x".
  for (const SyntaxSpan& span : spans) {
    out += escaped(QStringView(line).mid(at, span.start - at));
    // Keyword, string and number map to indexes 0–2. Every other kind uses index 3, the comment
    // colour, matching the array built in data().
    const int index = span.kind == SyntaxKind::Keyword  ? 0
                      : span.kind == SyntaxKind::String ? 1
                      : span.kind == SyntaxKind::Number ? 2
                                                        : 3;
    out += QStringLiteral("<font color=\"") + colours[index].name() + QStringLiteral("\">") +
           escaped(QStringView(line).mid(span.start, span.length)) + QStringLiteral("</font>");
    at = span.start + span.length;
  }
  out += escaped(QStringView(line).mid(at));
  return out;
}

}  // namespace

QVariant SnippetView::data(const QModelIndex& index, int role) const {
  // Invalid indexes and rows past the last line give an empty variant.
  if (!index.isValid() || index.row() >= static_cast<int>(lines_.size())) return {};
  const auto row = static_cast<std::size_t>(index.row());
  switch (role) {
    case NumberRole: return index.row() + 1;
    case LineTextRole: return lines_.at(index.row());
    case MarkupRole: {
      // This order must match the indexes chosen in markup(): keyword, string, number, comment.
      const QColor colours[4] = {keywordColour_, stringColour_, numberColour_, commentColour_};
      // Markup is built on each request rather than stored, so it uses the colours set at that
      // moment.
      return markup(lines_.at(index.row()), spans_[row], colours);
    }
    default: return {};
  }
}

QHash<int, QByteArray> SnippetView::roleNames() const {
  return {{NumberRole, "number"}, {MarkupRole, "markup"}, {LineTextRole, "lineText"}};
}

}  // namespace vexlo::ui
