// VariableFieldSupport: what a variable-aware text field needs from C++: its colouring, the placeholder under the
// pointer, completion while "{{" is typed, and creating a missing variable in the active environment.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickTextDocument>
#include <QRectF>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

#include "core/app_state/app_state.h"
#include "core/variables/lookup.h"
#include "core/variables/suggestions.h"
#include "ui/theme/theme.h"

namespace vexlo::ui {

class FieldHighlighter;

class VariableFieldSupport : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(vexlo::core::app_state::AppState* appState READ appState WRITE setAppState NOTIFY appStateChanged)
  Q_PROPERTY(QString collectionId READ collectionId WRITE setCollectionId NOTIFY collectionIdChanged)
  Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY documentChanged)
  Q_PROPERTY(vexlo::ui::Theme* theme READ theme WRITE setTheme NOTIFY themeChanged)
  // "json" or "xml" colour the syntax; anything else only the placeholders.
  Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
  Q_PROPERTY(int errorLine READ errorLine WRITE setErrorLine NOTIFY errorLineChanged)

  // The suggestion list: entries (label, value, origin, create, plain), the highlighted one, open or not.
  Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)
  Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
  Q_PROPERTY(bool variableList READ variableList NOTIFY entriesChanged)
  Q_PROPERTY(bool adding READ adding NOTIFY addingChanged)
  Q_PROPERTY(QString activeEnvironmentName READ activeEnvironmentName NOTIFY activeEnvironmentChanged)

 public:
  explicit VariableFieldSupport(QObject* parent = nullptr);
  ~VariableFieldSupport() override;

  core::app_state::AppState* appState() const { return appState_; }
  void setAppState(core::app_state::AppState* state);
  const QString& collectionId() const { return collectionId_; }
  void setCollectionId(const QString& id);
  QQuickTextDocument* document() const { return document_; }
  void setDocument(QQuickTextDocument* document);
  Theme* theme() const { return theme_; }
  void setTheme(Theme* theme);
  const QString& language() const { return language_; }
  void setLanguage(const QString& language);
  int errorLine() const { return errorLine_; }
  void setErrorLine(int line);
  const QVariantList& entries() const { return entries_; }
  int currentIndex() const { return currentIndex_; }
  void setCurrentIndex(int index);
  bool variableList() const { return context_.has_value(); }
  bool adding() const { return adding_; }
  QString activeEnvironmentName() const;

  // The placeholder under a text position: start, end, and its hint (name, found, value, origin);
  // an empty map when the position is on plain text.
  Q_INVOKABLE QVariantMap placeholderAt(const QString& text, int position) const;
  // Recomputes the list for the caret: variable suggestions when a placeholder is being typed,
  // otherwise the plain suggestions given (header names or values), otherwise none. Answers whether
  // the list has entries.
  Q_INVOKABLE bool updateSuggestions(const QString& text, int caret, const QStringList& plain = {});
  Q_INVOKABLE void closeSuggestions();
  // Down/Up move through the list, wrapping.
  Q_INVOKABLE void moveSelection(int delta);
  // What picking the entry does to the text: {text, caret} and, for the create entry, create: true
  // and the name to create.
  Q_INVOKABLE QVariantMap pick(const QString& text, int index);
  // Sets the variable in the active environment; `added(ok)` follows.
  Q_INVOKABLE void addToEnvironment(const QString& key, const QString& value);

  Q_INVOKABLE static QRectF hintGeometry(const QRectF& anchor, double height, double windowWidth, double windowHeight);
  Q_INVOKABLE static QRectF suggestionGeometry(const QRectF& caret, double wanted, double minimum, double maximum,
                                               double height, double windowWidth);

 Q_SIGNALS:
  void appStateChanged();
  void collectionIdChanged();
  void documentChanged();
  void themeChanged();
  void languageChanged();
  void errorLineChanged();
  void entriesChanged();
  void currentIndexChanged();
  void addingChanged();
  void activeEnvironmentChanged();
  void added(bool ok);

 private:
  void rebuildScope();
  void applyColours();
  void setEntries(QVariantList entries);

  QPointer<core::app_state::AppState> appState_;
  QString collectionId_;
  QPointer<QQuickTextDocument> document_;
  QPointer<Theme> theme_;
  QString language_;
  int errorLine_ = 0;
  FieldHighlighter* highlighter_ = nullptr;  // owned by the document
  std::unique_ptr<core::variables::ResolveScope> scope_;
  std::unique_ptr<core::variables::ScopeIndex> index_;
  std::optional<core::variables::CompletionContext> context_;
  QVariantList entries_;
  int currentIndex_ = 0;
  bool adding_ = false;
  QMetaObject::Connection scopeConnection_;
  QMetaObject::Connection environmentConnection_;
  QMetaObject::Connection paletteConnection_;
};

}  // namespace vexlo::ui
