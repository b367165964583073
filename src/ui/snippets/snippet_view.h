// SnippetView: the "Code snippet" panel's model: the active draft as code for the chosen target, its settings,
// colouring and copy.
#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QVariantList>

#include <memory>
#include <vector>

#include "core/app_state/app_state.h"
#include "core/syntax/highlight.h"
#include "interop/snippets/snippet_model.h"

namespace vexlo::ui {

// One row per line of the snippet: its number (from 1) and its text marked up in the code colours.
class SnippetView : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vexlo::core::app_state::AppState* appState READ appState WRITE setAppState NOTIFY appStateChanged)
  // The code colours (the theme's code tokens), set by the view.
  Q_PROPERTY(QColor keywordColour MEMBER keywordColour_ NOTIFY coloursChanged)
  Q_PROPERTY(QColor stringColour MEMBER stringColour_ NOTIFY coloursChanged)
  Q_PROPERTY(QColor numberColour MEMBER numberColour_ NOTIFY coloursChanged)
  Q_PROPERTY(QColor commentColour MEMBER commentColour_ NOTIFY coloursChanged)

  // The target list in its order: maps with `id`, `label` ("Language - Variant"), `language`, `variant`.
  Q_PROPERTY(QVariantList targets READ targets CONSTANT)
  Q_PROPERTY(QString targetId READ targetId WRITE setTargetId NOTIFY targetChanged)
  Q_PROPERTY(QString targetLabel READ targetLabel NOTIFY targetChanged)
  // "Settings for javascript - fetch".
  Q_PROPERTY(QString settingsTitle READ settingsTitle NOTIFY targetChanged)

  // The six settings as the dialog lists them: maps with `name`, `title`, `description` and
  // `kind` ("indent", "choice" with `choices`, "number", "switch").
  Q_PROPERTY(QVariantList settingRows READ settingRows CONSTANT)
  Q_PROPERTY(int indentCount READ indentCount NOTIFY settingsChanged)
  Q_PROPERTY(QString indentType READ indentType NOTIFY settingsChanged)
  Q_PROPERTY(qint64 requestTimeout READ requestTimeout NOTIFY settingsChanged)
  Q_PROPERTY(bool trimRequestBody READ trimRequestBody NOTIFY settingsChanged)
  Q_PROPERTY(bool includeBoilerplate READ includeBoilerplate NOTIFY settingsChanged)
  Q_PROPERTY(bool followRedirect READ followRedirect NOTIFY settingsChanged)

  Q_PROPERTY(bool hasDraft READ hasDraft NOTIFY snippetChanged)
  Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
  // The whole snippet, exactly as copied.
  Q_PROPERTY(QString text READ text NOTIFY snippetChanged)
  // True for 1800 ms after a copy the clipboard took (a new copy starts the time again).
  Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)
  Q_PROPERTY(QString copyTip READ copyTip NOTIFY copiedChanged)

 public:
  enum Role { NumberRole = Qt::UserRole + 1, MarkupRole, LineTextRole };
  static constexpr int kCopiedMs = 1800;

  explicit SnippetView(QObject* parent = nullptr);
  ~SnippetView() override;

  core::app_state::AppState* appState() const { return appState_; }
  void setAppState(core::app_state::AppState* state);

  static QVariantList targets();
  QString targetId() const { return QString::fromStdString(targetId_); }
  void setTargetId(const QString& id);
  QString targetLabel() const;
  QString settingsTitle() const;

  static QVariantList settingRows();
  int indentCount() const { return settings_.indentCount; }
  QString indentType() const { return settings_.indentTab ? QStringLiteral("Tab") : QStringLiteral("Space"); }
  qint64 requestTimeout() const { return settings_.requestTimeout; }
  bool trimRequestBody() const { return settings_.trimRequestBody; }
  bool includeBoilerplate() const { return settings_.includeBoilerplate; }
  bool followRedirect() const { return settings_.followRedirect; }

  bool hasDraft() const { return hasDraft_; }
  static QString emptyText() { return QStringLiteral("Open a request to generate a code snippet."); }
  QString text() const { return text_; }
  bool copied() const { return copied_; }
  QString copyTip() const { return copied_ ? QStringLiteral("Copied") : QStringLiteral("Copy snippet"); }

  // One setting changed in the dialog: the value as the control holds it (a number field's text
  // counts as 0 when it is not a number), normalised, applied and stored at once.
  Q_INVOKABLE void setSetting(const QString& name, const QVariant& value);
  // The indentation field: digits only (others dropped), leading zeros removed, empty as 0, at
  // most 16.
  Q_INVOKABLE static int indentFromText(const QString& text);
  // A key in the indentation field while it shows `current`: -1 lets the field take it; -2
  // swallows it (Backspace, Delete and 0 while the value is 0); 1–9 is the new value (a digit
  // typed over 0 replaces it).
  Q_INVOKABLE static int indentKey(int current, int key, const QString& text);
  // Writes the snippet to the clipboard: "Copied" for 1800 ms, or the notification "Could not
  // copy snippet" when the clipboard refuses it.
  Q_INVOKABLE bool copy();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 Q_SIGNALS:
  void appStateChanged();
  void coloursChanged();
  void targetChanged();
  void settingsChanged();
  void snippetChanged();
  void copiedChanged();

 private:
  struct Result;
  void scheduleRegenerate();
  void regenerate();
  void apply(std::uint64_t generation, const std::shared_ptr<Result>& result);
  void setCopied(bool copied);

  QPointer<core::app_state::AppState> appState_;
  std::vector<QMetaObject::Connection> connections_;
  std::string targetId_;
  interop::snippets::SnippetSettings settings_;
  bool hasDraft_ = false;
  QString text_;
  QStringList lines_;
  std::vector<std::vector<core::syntax::SyntaxSpan>> spans_;
  bool copied_ = false;
  QTimer copiedTimer_;
  QTimer regenerateTimer_;
  // A large body can make generation slow: it runs on a thread of its own, and only the newest
  // request's result is shown. The destructor waits for a run in progress.
  QThreadPool pool_;
  std::uint64_t generation_ = 0;
  QColor keywordColour_, stringColour_, numberColour_, commentColour_;
};

}  // namespace vexlo::ui
