// VariablesPanel: the Variables tab's working copy of environments, collection variables and globals, with autosave.
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/editor/row_table.h"
#include "core/records/records.h"

namespace vexlo::core {
namespace app_state {
class FrameState;
class ToastList;
class WorkspaceData;
}  // namespace app_state
namespace tree {
class TreeStore;
}
}  // namespace vexlo::core

namespace vexlo::core::environments {

class EnvironmentSwitcher;
class PasteVariables;
class VariablesStore;

inline constexpr int kPanelSaveDelayMs = 450;
inline constexpr int kViewOnlyDeleteToastMs = 7000;
inline constexpr std::int64_t kViewOnlyDeleteIntervalMs = 4000;

// One environment as the panel holds it.
struct PanelEnvironment {
  std::string id;
  std::string name;
  std::vector<records::Variable> variables;
  bool operator==(const PanelEnvironment&) const = default;
};

// What the panel shows and edits (the working copy), and what was last loaded or saved (the baseline).
struct PanelCopy {
  std::vector<PanelEnvironment> environments;
  std::vector<records::Variable> collectionVariables;
  std::vector<records::Variable> globals;
};

// Rows whose key and value are both empty are the table's blank lines, not variables.
bool isBlankVariable(const records::Variable& variable);
std::vector<records::Variable> withoutBlankRows(const std::vector<records::Variable>& rows);
// Equal as stored: blank rows are ignored, the rest compare by id, key, value, secret and enabled.
bool sameRows(const std::vector<records::Variable>& a, const std::vector<records::Variable>& b);
// Same rows and the same name once trimmed.
bool sameEnvironment(const PanelEnvironment& a, const PanelEnvironment& b);

// The rows as the tables show them. The editor's row model carries them: a secret row has the type
// "secret", any other "text".
editor::TableRows variableTableRows(const std::vector<records::Variable>& rows);

// Edits change the working copy only; the panel saves them 450 ms after the last change, when it
// closes, on a flush, and (while an environment is being created) on a press outside it. A viewer of
// a shared workspace may try values on this device: their environment and collection edits go
// straight into the application state without being stored; their globals are saved.
class VariablesPanel : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool variablesPanelDirty READ variablesPanelDirty NOTIFY dirtyChanged)
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
  // A viewer of a shared workspace: names are fixed and nothing but globals is saved.
  Q_PROPERTY(bool viewOnly READ viewOnly NOTIFY shownChanged)
  // The environment shown: the one being created, else the active one ("" when none).
  Q_PROPERTY(QString shownEnvironmentId READ shownEnvironmentId NOTIFY shownChanged)
  Q_PROPERTY(bool creating READ creating NOTIFY shownChanged)
  Q_PROPERTY(QString environmentName READ environmentName NOTIFY shownChanged)
  // "An environment named “<name>” already exists", or "".
  Q_PROPERTY(QString nameError READ nameError NOTIFY shownChanged)
  Q_PROPERTY(bool hasCollection READ hasCollection NOTIFY shownChanged)
  // The footer while creating: "New environment — saves when you click away" or "Saving…".
  Q_PROPERTY(QString footerText READ footerText NOTIFY savingChanged)
  Q_PROPERTY(vexlo::core::editor::RowTableModel* environmentRows READ environmentRows CONSTANT)
  Q_PROPERTY(vexlo::core::editor::RowTableModel* collectionRows READ collectionRows CONSTANT)
  Q_PROPERTY(vexlo::core::editor::RowTableModel* globalRows READ globalRows CONSTANT)
  Q_PROPERTY(vexlo::core::environments::PasteVariables* paste READ paste CONSTANT)
  Q_PROPERTY(vexlo::core::environments::EnvironmentSwitcher* switcher READ switcher CONSTANT)
  // The tab's fixed texts, by name.
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

 public:
  enum Section { EnvironmentSection, CollectionSection, GlobalsSection };
  Q_ENUM(Section)

  VariablesPanel(app_state::WorkspaceData& data, VariablesStore& variables, tree::TreeStore& tree,
                 app_state::FrameState& frame, app_state::ToastList& toasts, QObject* parent = nullptr);
  ~VariablesPanel() override;

  // How long the panel waits after the last change before saving.
  void setSaveDelayMs(int ms) { saveTimer_.setInterval(ms); }
  void setMonotonicClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }

  bool variablesPanelDirty() const { return dirty_; }
  bool saving() const { return saving_; }
  bool viewOnly() const;
  QString shownEnvironmentId() const;
  bool creating() const;
  QString environmentName() const;
  QString nameError() const;
  bool hasCollection() const { return collectionId_.has_value(); }
  QString footerText() const;
  editor::RowTableModel* environmentRows() { return &environmentRows_; }
  editor::RowTableModel* collectionRows() { return &collectionRows_; }
  editor::RowTableModel* globalRows() { return &globalRows_; }
  PasteVariables* paste() { return paste_; }
  EnvironmentSwitcher* switcher() { return switcher_; }
  QVariantMap texts() const;

  const PanelCopy& workingCopy() const { return working_; }
  const PanelCopy& baseline() const { return baseline_; }

  Q_INVOKABLE void setEnvironmentName(const QString& name);
  // `field` is "key", "value", "enabled" or "secret". The row after the last is the trailing empty
  // row: editing it adds a variable. Answers the key as kept (braces removed) for "key".
  Q_INVOKABLE QVariant setRowField(int section, int row, const QString& field, const QVariant& value);
  Q_INVOKABLE void deleteRow(int section, int row);
  // The delete dialog's text (styled): "Delete <b>name</b>? …".
  Q_INVOKABLE QString deleteEnvironmentText(const QString& environmentId) const;

  // Escape: cancels the environment being created, else closes the panel.
  Q_INVOKABLE void escapePressed();
  // "Cancel" in the footer: deletes the environment being created.
  Q_INVOKABLE void cancelCreating();
  // A pointer press outside the panel: commits the environment being created.
  Q_INVOKABLE void pressedOutside();
  // Saves unsaved changes now (sign-out, window closing).
  QCoro::Task<void> flush();
  Q_INVOKABLE void variablesPanelFlush();

  // Saves the working copy. Without `commit` the environment being created is left out.
  QCoro::Task<void> save(bool commit);

  // After a paste stored this environment: the working copy and the baseline take its variables
  // (and, for one just created, all of it).
  void adoptSavedEnvironment(const records::Environment& stored, bool takeName);

 Q_SIGNALS:
  void dirtyChanged();
  void savingChanged();
  void shownChanged();

 private:
  void load();
  void onPanelOpenChanged();
  void onEnvironmentsChanged();
  void onActiveCollectionChanged();
  void changed();
  void refreshModels();
  void updateDirty();
  void setSaving(bool saving);
  std::vector<records::Variable>* workingRows(int section);
  PanelEnvironment* workingEnvironment(const std::string& id);
  const PanelEnvironment* baselineEnvironment(const std::string& id) const;
  std::optional<std::string> creatingId() const;
  std::optional<std::string> shownId() const;
  // Environments other than `leftOut` whose name or variables differ from the baseline.
  bool environmentsDiffer(const std::optional<std::string>& leftOut) const;
  bool environmentDiffers(const PanelEnvironment& environment) const;
  // The name stored for this environment: the trimmed working name unless it is empty or another
  // environment has it.
  std::string nameToStore(const PanelEnvironment& environment, const std::string& storedName) const;
  void writeThroughForViewer(int section);
  void showViewOnlyDelete();
  static PanelEnvironment fromRecord(const records::Environment& environment);

  app_state::WorkspaceData& data_;
  VariablesStore& variables_;
  tree::TreeStore& tree_;
  app_state::FrameState& frame_;
  app_state::ToastList& toasts_;
  PanelCopy working_;
  PanelCopy baseline_;
  // The active collection whose variables the copy holds.
  std::optional<std::string> collectionId_;
  bool open_ = false;
  bool dirty_ = false;
  bool saving_ = false;
  // A save was asked for while one ran: it runs again when that one ends.
  bool saveAgain_ = false;
  QTimer saveTimer_;
  std::function<std::int64_t()> clock_;
  std::optional<std::int64_t> lastViewOnlyDeleteMs_;
  editor::RowTableModel environmentRows_;
  editor::RowTableModel collectionRows_;
  editor::RowTableModel globalRows_;
  PasteVariables* paste_;
  EnvironmentSwitcher* switcher_;
};

}  // namespace vexlo::core::environments
