// PasteVariables: the "Paste environment variables" dialog's state: parse preview, destination, mode and applying.
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <string>

#include "core/environments/bulk_paste.h"

namespace vexlo::core {
namespace app_state {
class ToastList;
class WorkspaceData;
}  // namespace app_state
namespace tree {
class TreeStore;
}
}  // namespace vexlo::core

namespace vexlo::core::environments {

class VariablesPanel;
class VariablesStore;

inline constexpr int kChipValueLimit = 28;

// A chip's value: "••••••" for a secret, values longer than 28 characters cut to 27 and "…".
QString pasteChipValue(const PastedVariable& variable);
// "<n> variable<s> ready" and "Skipped <n> line<s> that weren’t KEY=value.".
QString pastePreviewText(int count);
QString pasteSkippedText(int count);

class PasteVariables : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  Q_PROPERTY(int parsedCount READ parsedCount NOTIFY textChanged)
  Q_PROPERTY(bool canApply READ canApply NOTIFY textChanged)
  Q_PROPERTY(QString previewText READ previewText NOTIFY textChanged)
  Q_PROPERTY(QString skippedText READ skippedText NOTIFY textChanged)
  // One map per parsed variable: `key` ("{{name}}") and `value` as the chip shows it.
  Q_PROPERTY(QVariantList chips READ chips NOTIFY textChanged)
  // Maps with `value` ("active", "choose", "new") and `label`, in order.
  Q_PROPERTY(QVariantList destinations READ destinations NOTIFY openChanged)
  Q_PROPERTY(QString destination READ destination WRITE setDestination NOTIFY destinationChanged)
  // The environments "Choose environment" offers: maps with `id` and `name`.
  Q_PROPERTY(QVariantList environmentChoices READ environmentChoices NOTIFY openChanged)
  Q_PROPERTY(
      QString chosenEnvironmentId READ chosenEnvironmentId WRITE setChosenEnvironmentId NOTIFY destinationChanged)
  Q_PROPERTY(QString newName READ newName WRITE setNewName NOTIFY destinationChanged)
  // "merge" or "replace"; offered unless the destination is a new environment.
  Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY destinationChanged)
  Q_PROPERTY(QVariantList modes READ modes CONSTANT)
  Q_PROPERTY(bool applying READ applying NOTIFY applyingChanged)
  Q_PROPERTY(QString sample READ sample CONSTANT)
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

 public:
  PasteVariables(app_state::WorkspaceData& data, VariablesStore& variables, tree::TreeStore& tree,
                 app_state::ToastList& toasts, VariablesPanel& panel, QObject* parent = nullptr);

  bool isOpen() const { return open_; }
  const QString& text() const { return text_; }
  int parsedCount() const { return static_cast<int>(parsed_.variables.size()); }
  bool canApply() const { return !parsed_.variables.empty() && !applying_; }
  QString previewText() const;
  QString skippedText() const;
  QVariantList chips() const;
  QVariantList destinations() const;
  const QString& destination() const { return destination_; }
  QVariantList environmentChoices() const;
  const QString& chosenEnvironmentId() const { return chosenId_; }
  const QString& newName() const { return newName_; }
  const QString& mode() const { return mode_; }
  static QVariantList modes();
  bool applying() const { return applying_; }
  static QString sample();
  static QVariantMap texts();

  // Opens the dialog with an empty text and the default destination, or closes it.
  Q_INVOKABLE void setOpen(bool open);
  void setText(const QString& text);
  void setDestination(const QString& destination);
  void setChosenEnvironmentId(const QString& id);
  void setNewName(const QString& name);
  void setMode(const QString& mode);
  Q_INVOKABLE void fillSample() { setText(sample()); }
  // "Add to Environment" and Ctrl+Enter: stores the parsed variables; the dialog closes when they are stored.
  Q_INVOKABLE void apply();
  QCoro::Task<bool> applyPaste();

 Q_SIGNALS:
  void openChanged();
  void textChanged();
  void destinationChanged();
  void applyingChanged();

 private:
  QCoro::Task<bool> applyToNewEnvironment();
  QCoro::Task<bool> applyToExistingEnvironment();
  void setApplying(bool applying);
  void showFailure(const std::string& message);

  app_state::WorkspaceData& data_;
  VariablesStore& variables_;
  tree::TreeStore& tree_;
  app_state::ToastList& toasts_;
  VariablesPanel& panel_;
  bool open_ = false;
  bool applying_ = false;
  QString text_;
  BulkPasteResult parsed_;
  QString destination_;
  QString chosenId_;
  QString newName_;
  QString mode_ = QStringLiteral("merge");
};

}  // namespace vexlo::core::environments
