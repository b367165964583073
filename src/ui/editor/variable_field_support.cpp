// The C++ half of the variable-aware fields.
#include "ui/editor/variable_field_support.h"

#include <QTextDocument>

#include "core/environments/variables_store.h"
#include "ui/editor/field_highlighter.h"
#include "ui/editor/popup_placement.h"

namespace vexlo::ui {

namespace {

namespace variables = core::variables;

// The core's std::string values are read as UTF-8, which is what QString::fromStdString does in Qt
// 6.
QString text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

VariableFieldSupport::VariableFieldSupport(QObject* parent) : QObject(parent) {}

VariableFieldSupport::~VariableFieldSupport() = default;

void VariableFieldSupport::setAppState(core::app_state::AppState* state) {
  if (state == appState_) return;
  // The old store's connections are dropped first, so its scope and environment changes stop
  // reaching this field after a switch.
  disconnect(scopeConnection_);
  disconnect(environmentConnection_);
  appState_ = state;
  // The scope follows the active environment, the collection's variables and the globals.
  if (state) {
    scopeConnection_ = connect(state->variables(), &core::environments::VariablesStore::scopeChanged, this,
                               &VariableFieldSupport::rebuildScope);
    environmentConnection_ = connect(state->variables(), &core::environments::VariablesStore::activeEnvironmentChanged,
                                     this, &VariableFieldSupport::activeEnvironmentChanged);
  }
  // This runs even for a null state: it clears the scope and index, so every placeholder shows as
  // unresolved and placeholderAt reports "not found".
  rebuildScope();
  Q_EMIT appStateChanged();
  // The environment name is read through appState_, so it changes with the state as well.
  Q_EMIT activeEnvironmentChanged();
}

void VariableFieldSupport::setCollectionId(const QString& id) {
  if (id == collectionId_) return;
  collectionId_ = id;
  // The collection's variables are part of the resolve scope, so the scope is rebuilt for the new
  // id.
  rebuildScope();
  Q_EMIT collectionIdChanged();
}

void VariableFieldSupport::setDocument(QQuickTextDocument* document) {
  if (document == document_) return;
  document_ = document;
  highlighter_ = nullptr;
  if (document && document->textDocument()) {
    // The highlighter is parented to the text document and receives the language, error line and
    // colours that were stored before the document arrived.
    highlighter_ = new FieldHighlighter(document->textDocument());
    highlighter_->setLanguage(language_);
    highlighter_->setErrorLine(errorLine_);
    applyColours();
    // The lambda reads index_ on each call, so after rebuildScope replaces the index the same
    // resolver sees the new one; while there is no index, every name counts as unresolved.
    highlighter_->setResolver([this](const QString& name) { return index_ && index_->find(name.toStdString()); });
  }
  Q_EMIT documentChanged();
}

void VariableFieldSupport::setTheme(Theme* theme) {
  if (theme == theme_) return;
  disconnect(paletteConnection_);
  theme_ = theme;
  // A palette switch recolours through applyColours without the theme property itself changing.
  if (theme) paletteConnection_ = connect(theme, &Theme::paletteChanged, this, &VariableFieldSupport::applyColours);
  applyColours();
  Q_EMIT themeChanged();
}

void VariableFieldSupport::applyColours() {
  // This needs both a highlighter and a theme, so it is called again from setDocument and
  // setTheme, whichever comes last.
  if (!highlighter_ || !theme_) return;
  // The colour is taken by value, so only the copy gets the alpha: the chips sit on the success or
  // danger colour at 14% opacity, and the error line on danger at 10%.
  auto faded = [](QColor colour, double alpha) {
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
  };
  highlighter_->setColours(FieldHighlighter::Colours{
      .key = theme_->accent(),
      .string = theme_->codeStr(),
      .keyword = theme_->codeKw(),
      .number = theme_->codeNum(),
      .comment = theme_->codeCmt(),
      .tag = theme_->codeKw(),
      .attribute = theme_->accent(),
      .resolved = theme_->success(),
      .unresolved = theme_->danger(),
      .resolvedBack = faded(theme_->success(), 0.14),
      .unresolvedBack = faded(theme_->danger(), 0.14),
      .errorLineBack = faded(theme_->danger(), 0.10),
  });
}

void VariableFieldSupport::setLanguage(const QString& language) {
  if (language == language_) return;
  language_ = language;
  // The value is kept even with no highlighter yet, and setDocument passes it on later; the same
  // holds for the error line.
  if (highlighter_) highlighter_->setLanguage(language);
  Q_EMIT languageChanged();
}

void VariableFieldSupport::setErrorLine(int line) {
  if (line == errorLine_) return;
  errorLine_ = line;
  if (highlighter_) highlighter_->setErrorLine(line);
  Q_EMIT errorLineChanged();
}

void VariableFieldSupport::setCurrentIndex(int index) {
  if (index == currentIndex_) return;
  currentIndex_ = index;
  Q_EMIT currentIndexChanged();
}

QString VariableFieldSupport::activeEnvironmentName() const {
  return appState_ ? appState_->variables()->activeEnvironmentName() : QString();
}

void VariableFieldSupport::rebuildScope() {
  // The index is released before the scope and built after it, because the index is constructed
  // from *scope_.
  index_.reset();
  scope_.reset();
  if (appState_) {
    scope_ =
        std::make_unique<variables::ResolveScope>(appState_->variables()->resolveScope(collectionId_.toStdString()));
    index_ = std::make_unique<variables::ScopeIndex>(*scope_);
  }
  // The refresh recolours placeholders whose resolved or unresolved state may have changed.
  if (highlighter_) highlighter_->refresh();
}

QVariantMap VariableFieldSupport::placeholderAt(const QString& fieldText, int position) const {
  // position may equal the text's length, which is the caret at the very end.
  if (position < 0 || position > fieldText.size()) return {};
  // The placeholder whose braces enclose the position, on its line.
  const qsizetype lineStart = fieldText.lastIndexOf(u'\n', std::max(0, position - 1)) + 1;
  qsizetype from = lineStart;
  while (true) {
    const qsizetype open = fieldText.indexOf(QLatin1String("{{"), from);
    // Once a "{{" starts after the position, no later placeholder can enclose it.
    if (open < 0 || open > position) return {};
    qsizetype close = open + 2;
    // The scan also stops at '\n', so a placeholder never spans two lines.
    while (close < fieldText.size() && fieldText[close] != u'{' && fieldText[close] != u'}' &&
           fieldText[close] != u'\n')
      ++close;
    const bool complete =
        close > open + 2 && close + 1 < fieldText.size() && fieldText[close] == u'}' && fieldText[close + 1] == u'}';
    if (!complete) {
      from = open + 1;
      continue;
    }
    // The range includes the opening braces and ends right after the closing ones: for "{{host}}"
    // at 0, positions 0 to 7 match and 8 does not.
    if (position >= open && position < close + 2) {
      const QString name = fieldText.mid(open + 2, close - open - 2).trimmed();
      QVariantMap out{{QStringLiteral("start"), static_cast<int>(open)},
                      {QStringLiteral("end"), static_cast<int>(close + 2)},
                      {QStringLiteral("name"), name}};
      // Without a scope there is no "value" key; the hint shows a fixed origin text instead.
      if (scope_ && index_) {
        const variables::VariableHint hint = variables::describe(name.toStdString(), *index_);
        out.insert(QStringLiteral("found"), hint.found);
        out.insert(QStringLiteral("value"), text(hint.displayValue));
        out.insert(QStringLiteral("origin"), text(hint.originLabel));
      } else {
        out.insert(QStringLiteral("found"), false);
        out.insert(QStringLiteral("origin"), QStringLiteral("Unresolved / not found"));
      }
      return out;
    }
    // This placeholder ends before the position, so the search continues after it.
    from = close + 2;
  }
}

void VariableFieldSupport::setEntries(QVariantList entries) {
  entries_ = std::move(entries);
  // A new list always starts with its first entry highlighted.
  currentIndex_ = 0;
  Q_EMIT entriesChanged();
  Q_EMIT currentIndexChanged();
}

bool VariableFieldSupport::updateSuggestions(const QString& fieldText, int caret, const QStringList& plain) {
  // context_ is set only while the caret sits inside a "{{" being typed; variableList reports it.
  context_ = variables::completionContext(fieldText, caret);
  QVariantList entries;
  // Inside a placeholder but with no scope, the list stays empty, and the plain suggestions are
  // not used either.
  if (context_ && scope_) {
    const std::string query = context_->query.toStdString();
    for (const variables::Suggestion& suggestion : variables::suggestions(*scope_, query)) {
      entries.append(QVariantMap{{QStringLiteral("key"), text(suggestion.key)},
                                 {QStringLiteral("label"), QStringLiteral("{{%1}}").arg(text(suggestion.key))},
                                 {QStringLiteral("value"), text(suggestion.displayValue)},
                                 {QStringLiteral("origin"), text(suggestion.originLabel)},
                                 {QStringLiteral("create"), false}});
    }
    // The create entry comes after the matches and carries the trimmed query as its key; its
    // origin text is "Enter".
    if (variables::canOfferCreate(*scope_, query)) {
      const QString name = context_->query.trimmed();
      entries.append(QVariantMap{{QStringLiteral("key"), name},
                                 {QStringLiteral("label"), QStringLiteral("Add {{%1}} to environment").arg(name)},
                                 {QStringLiteral("value"), QString()},
                                 {QStringLiteral("origin"), QStringLiteral("Enter")},
                                 {QStringLiteral("create"), true}});
    }
  } else if (!context_) {
    // Plain suggestions apply only outside a placeholder, and they are flagged so that pick()
    // replaces the whole text with them.
    for (const QString& suggestion : plain)
      entries.append(QVariantMap{{QStringLiteral("key"), suggestion},
                                 {QStringLiteral("label"), suggestion},
                                 {QStringLiteral("plain"), true},
                                 {QStringLiteral("create"), false}});
  }
  setEntries(std::move(entries));
  // This reads entries_, because the local list has been moved into it.
  return !entries_.isEmpty();
}

void VariableFieldSupport::closeSuggestions() {
  context_.reset();
  // setEntries is skipped when the list is already empty, which avoids emitting the signals again
  // for nothing.
  if (!entries_.isEmpty()) setEntries({});
}

void VariableFieldSupport::moveSelection(int delta) {
  const int count = static_cast<int>(entries_.size());
  if (count == 0) return;
  // C++'s % keeps a negative sign, hence the + count: with 5 entries, index 0 and delta -1 give
  // (-1 + 5) % 5 = 4.
  setCurrentIndex(((currentIndex_ + delta) % count + count) % count);
}

QVariantMap VariableFieldSupport::pick(const QString& fieldText, int index) {
  if (index < 0 || index >= entries_.size()) return {};
  const QVariantMap entry = entries_.at(index).toMap();
  const QString key = entry.value(QStringLiteral("key")).toString();
  QVariantMap out;
  if (entry.value(QStringLiteral("plain")).toBool()) {
    // A plain suggestion replaces the whole text.
    out = {{QStringLiteral("text"), key}, {QStringLiteral("caret"), static_cast<int>(key.size())}};
  } else if (context_) {
    // The core edit replaces the typed "{{query" around the stored context with the chosen key,
    // and returns the new text and caret.
    const variables::CompletionEdit edit = variables::insertCompletion(fieldText, *context_, key);
    out = {{QStringLiteral("text"), edit.text}, {QStringLiteral("caret"), static_cast<int>(edit.caret)}};
  } else {
    // A variable entry with no completion context left has nothing to insert, so the map is empty.
    return {};
  }
  // QML then asks for a value and calls addToEnvironment with this key.
  if (entry.value(QStringLiteral("create")).toBool()) {
    out.insert(QStringLiteral("create"), true);
    out.insert(QStringLiteral("key"), key);
  }
  // The list is closed last, because the insertion above still needs context_.
  closeSuggestions();
  return out;
}

void VariableFieldSupport::addToEnvironment(const QString& key, const QString& value) {
  // adding_ allows only one upsert at a time; a second call while one is running is ignored.
  if (!appState_ || adding_) return;
  adding_ = true;
  Q_EMIT addingChanged();
  // The QPointer lets the callback detect that this object was destroyed before the store
  // answered.
  QPointer<VariableFieldSupport> self(this);
  QCoro::connect(appState_->variables()->upsertEnvironmentVariable(key.toStdString(), value.toStdString()), this,
                 [self](const core::Result<bool>& result) {
                   if (!self) return;
                   self->adding_ = false;
                   Q_EMIT self->addingChanged();
                   // ok is true only when the call succeeded and reported true.
                   Q_EMIT self->added(result.ok() && result.value());
                 });
}

QRectF VariableFieldSupport::hintGeometry(const QRectF& anchor, double height, double windowWidth,
                                          double windowHeight) {
  // These static wrappers exposing the free placement functions to QML.
  return ui::hintGeometry(anchor, height, windowWidth, windowHeight);
}

QRectF VariableFieldSupport::suggestionGeometry(const QRectF& caret, double wanted, double minimum, double maximum,
                                                double height, double windowWidth) {
  return ui::suggestionGeometry(caret, wanted, minimum, maximum, height, windowWidth);
}

}  // namespace vexlo::ui
