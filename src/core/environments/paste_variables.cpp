// PasteVariables: parsing on every change, the destination defaults, and storing a paste.
#include "core/environments/paste_variables.h"

#include <QPointer>

#include <algorithm>

#include "core/app_state/toast_list.h"
#include "core/app_state/workspace_data.h"
#include "core/environments/variables_panel.h"
#include "core/environments/variables_store.h"
#include "core/text/white_space.h"
#include "core/tree/tree_store.h"

namespace vexlo::core::environments {

namespace {

QString qstr(const std::string& text) { return QString::fromStdString(text); }
// The suffix is empty only for exactly 1, so a count of 0 reads "0 variables".
QString plural(int count) { return count == 1 ? QString() : QStringLiteral("s"); }
QString quoted(const QString& name) { return QStringLiteral("\u201C") + name + QStringLiteral("\u201D"); }

// These values are the `value` fields destinations() offers and destination_ holds.
const QString kActive = QStringLiteral("active");
const QString kChoose = QStringLiteral("choose");
const QString kNew = QStringLiteral("new");
const QString kNewName = QStringLiteral("New environment");

}  // namespace

// A secret always shows six dots, whatever its length, so its value never reaches a chip. Length
// is counted in QString units: 28 characters are kept whole, while 30 become the first 27 plus
// "…", which is 28.
QString pasteChipValue(const PastedVariable& variable) {
  if (variable.secret) return QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022");
  const QString value = qstr(variable.value);
  if (value.size() <= kChipValueLimit) return value;
  return value.left(kChipValueLimit - 1) + QStringLiteral("\u2026");
}

// For example, 3 gives "3 variables ready" and 1 gives "1 variable ready".
QString pastePreviewText(int count) {
  return QString::number(count) + QStringLiteral(" variable") + plural(count) + QStringLiteral(" ready");
}

QString pasteSkippedText(int count) {
  return QStringLiteral("Skipped ") + QString::number(count) + QStringLiteral(" line") + plural(count) +
         QStringLiteral(" that weren\u2019t KEY=value.");
}

PasteVariables::PasteVariables(app_state::WorkspaceData& data, VariablesStore& variables, tree::TreeStore& tree,
                               app_state::ToastList& toasts, VariablesPanel& panel, QObject* parent)
    : QObject(parent), data_(data), variables_(variables), tree_(tree), toasts_(toasts), panel_(panel) {}

QString PasteVariables::sample() { return QStringLiteral("host = https://api.example.com\ntoken=Bearer sk_live_123"); }

QVariantMap PasteVariables::texts() {
  // Styled: "KEY=value" and ".env" in the monospace face.
  const QString mono = QStringLiteral("<span style=\"font-family:'JetBrains Mono'\">");
  const QString end = QStringLiteral("</span>");
  return QVariantMap{
      {QStringLiteral("kicker"), QStringLiteral("Quick import")},
      {QStringLiteral("title"), QStringLiteral("Paste environment variables")},
      {QStringLiteral("lead"), QStringLiteral("Drop ") + mono + QStringLiteral("KEY=value") + end +
                                   QStringLiteral(" lines \u2014 from a ") + mono + QStringLiteral(".env") + end +
                                   QStringLiteral(", Slack, or notes. We\u2019ll map them into the variables panel.")},
      {QStringLiteral("close"), QStringLiteral("Close")},
      {QStringLiteral("textLabel"), QStringLiteral("Variables to paste")},
      {QStringLiteral("trySample"), QStringLiteral("Try sample paste")},
      {QStringLiteral("destination"), QStringLiteral("Destination")},
      {QStringLiteral("environment"), QStringLiteral("Environment")},
      {QStringLiteral("name"), QStringLiteral("Name")},
      {QStringLiteral("modeHeading"), QStringLiteral("If keys already exist")},
      {QStringLiteral("cancel"), QStringLiteral("Cancel")},
      {QStringLiteral("apply"), QStringLiteral("Add to Environment")},
  };
}

QVariantList PasteVariables::modes() {
  return {QVariantMap{{QStringLiteral("value"), QStringLiteral("merge")},
                      {QStringLiteral("label"), QStringLiteral("Update matching keys")}},
          QVariantMap{{QStringLiteral("value"), QStringLiteral("replace")},
                      {QStringLiteral("label"), QStringLiteral("Replace all variables")}}};
}

// When nothing parsed, the text is empty rather than "0 variables ready".
QString PasteVariables::previewText() const {
  return parsed_.variables.empty() ? QString() : pastePreviewText(parsedCount());
}

QString PasteVariables::skippedText() const {
  return parsed_.skipped.empty() ? QString() : pasteSkippedText(static_cast<int>(parsed_.skipped.size()));
}

QVariantList PasteVariables::chips() const {
  QVariantList out;
  for (const PastedVariable& variable : parsed_.variables)
    out.push_back(QVariantMap{{QStringLiteral("key"), QStringLiteral("{{") + qstr(variable.key) + QStringLiteral("}}")},
                              {QStringLiteral("value"), pasteChipValue(variable)}});
  return out;
}

// "Active" is offered only when environments exist and one of them is active, and "choose"
// whenever any exist. "New" is always offered, so an empty workspace offers "new" alone.
QVariantList PasteVariables::destinations() const {
  QVariantList out;
  auto add = [&out](const QString& value, const QString& label) {
    out.push_back(QVariantMap{{QStringLiteral("value"), value}, {QStringLiteral("label"), label}});
  };
  const bool any = !data_.environments.empty();
  if (any && variables_.activeEnvironment()) add(kActive, QStringLiteral("Active environment"));
  if (any) add(kChoose, QStringLiteral("Choose environment"));
  add(kNew, QStringLiteral("Create new environment"));
  return out;
}

QVariantList PasteVariables::environmentChoices() const {
  QVariantList out;
  for (const records::Environment& environment : data_.environments)
    out.push_back(
        QVariantMap{{QStringLiteral("id"), qstr(environment.id)}, {QStringLiteral("name"), qstr(environment.name)}});
  return out;
}

// Opening resets text, parse result, destination, chosen id, name and mode every time, even when
// the dialog is already open. The default destination is the active environment, else "choose"
// when environments exist, else "new". textChanged and destinationChanged are emitted
// unconditionally so every dependent property is reread. openChanged fires only on a real change.
void PasteVariables::setOpen(bool open) {
  if (open) {
    text_.clear();
    parsed_ = {};
    const records::Environment* active = variables_.activeEnvironment();
    destination_ = active ? kActive : (data_.environments.empty() ? kNew : kChoose);
    chosenId_ =
        active ? qstr(active->id) : (data_.environments.empty() ? QString() : qstr(data_.environments.front().id));
    newName_ = kNewName;
    mode_ = QStringLiteral("merge");
    Q_EMIT textChanged();
    Q_EMIT destinationChanged();
  }
  if (open_ == open) return;
  open_ = open;
  Q_EMIT openChanged();
}

void PasteVariables::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  // The text is parsed on every change. parsed_ feeds parsedCount, canApply, the preview texts and
  // the chips, all of which notify on textChanged.
  parsed_ = parseBulkPaste(text.toStdString());
  Q_EMIT textChanged();
}

void PasteVariables::setDestination(const QString& destination) {
  if (destination == destination_) return;
  destination_ = destination;
  Q_EMIT destinationChanged();
}

void PasteVariables::setChosenEnvironmentId(const QString& id) {
  if (id == chosenId_) return;
  chosenId_ = id;
  Q_EMIT destinationChanged();
}

void PasteVariables::setNewName(const QString& name) {
  if (name == newName_) return;
  newName_ = name;
  Q_EMIT destinationChanged();
}

void PasteVariables::setMode(const QString& mode) {
  // Anything other than exactly "replace" is stored as "merge".
  const QString next = mode == QLatin1String("replace") ? mode : QStringLiteral("merge");
  if (next == mode_) return;
  mode_ = next;
  Q_EMIT destinationChanged();
}

// textChanged is emitted as well, because canApply reads applying_ but notifies on textChanged.
void PasteVariables::setApplying(bool applying) {
  if (applying_ == applying) return;
  applying_ = applying;
  Q_EMIT applyingChanged();
  Q_EMIT textChanged();
}

// An empty error message falls back to a generic one.
void PasteVariables::showFailure(const std::string& message) {
  toasts_.toast(QStringLiteral("danger"),
                message.empty() ? QStringLiteral("Could not import variables") : qstr(message));
}

// The QPointer guards against the object being destroyed before the task ends. The dialog closes
// only when the paste was stored; on failure it stays open with its text.
void PasteVariables::apply() {
  QPointer<PasteVariables> self(this);
  QCoro::connect(applyPaste(), this, [self](bool stored) {
    if (self && stored) self->setOpen(false);
  });
}

QCoro::Task<bool> PasteVariables::applyPaste() {
  // canApply is false with nothing parsed or while a save runs, so a second apply does nothing.
  if (!canApply()) co_return false;
  QPointer<PasteVariables> self(this);
  setApplying(true);
  const bool stored = destination_ == kNew ? co_await applyToNewEnvironment() : co_await applyToExistingEnvironment();
  // applying is cleared only if the object outlived the await.
  if (self) setApplying(false);
  co_return stored;
}

// A new environment needs an active collection. An empty id from createEnvironment, or an id not
// found in the workspace, ends the task without a toast.
QCoro::Task<bool> PasteVariables::applyToNewEnvironment() {
  if (!tree_.activeCollectionId()) {
    toasts_.toast(QStringLiteral("danger"), QStringLiteral("Select a collection first"));
    co_return false;
  }
  const QString id = variables_.createEnvironment();
  const records::Environment* created = id.isEmpty() ? nullptr : data_.findEnvironment(id.toStdString());
  if (!created) co_return false;
  records::Environment environment = *created;
  // A blank or whitespace-only name falls back to "New environment".
  const std::string typed = text::trimmedJsWhiteSpace(newName_.toStdString());
  environment.name = typed.empty() ? kNewName.toStdString() : typed;
  environment.variables = withoutBlankRows(pastedToVariables(parsed_.variables));
  // The count is taken before the await, so the toast reports what was sent even if the text
  // changes during the save.
  const int count = parsedCount();
  QPointer<PasteVariables> self(this);
  Result<bool> saved = co_await variables_.saveEnvironment(environment);
  // The object may have been destroyed while saving; nothing after this may touch its members
  // then.
  if (!self) co_return false;
  // A failed Result shows its error, while a successful Result holding false ends quietly.
  if (!saved) {
    showFailure(saved.error());
    co_return false;
  }
  if (!*saved) co_return false;
  // The creating state is cleared only after the save succeeded.
  variables_.clearCreatingEnvironment();
  // The panel adopts the record as found after the save. The true here differs from the false
  // passed for an existing environment.
  if (const records::Environment* stored = data_.findEnvironment(environment.id))
    panel_.adoptSavedEnvironment(*stored, true);
  toasts_.toast(QStringLiteral("success"), QStringLiteral("Added ") + QString::number(count) +
                                               QStringLiteral(" variable") + plural(count) + QStringLiteral(" to ") +
                                               quoted(qstr(environment.name)));
  co_return true;
}

// The target is the active environment, or the chosen id, falling back to the first environment
// when the choice is empty.
QCoro::Task<bool> PasteVariables::applyToExistingEnvironment() {
  std::string id;
  if (destination_ == kActive) {
    if (const records::Environment* active = variables_.activeEnvironment()) id = active->id;
  } else {
    id = chosenId_.toStdString();
    if (id.empty() && !data_.environments.empty()) id = data_.environments.front().id;
  }
  const records::Environment* stored = id.empty() ? nullptr : data_.findEnvironment(id);
  if (!stored) {
    toasts_.toast(QStringLiteral("danger"), QStringLiteral("Environment not found"));
    co_return false;
  }
  // The rows the panel shows (with unsaved edits), else the stored ones.
  std::vector<records::Variable> existing = stored->variables;
  std::string name = stored->name;
  // The panel's working copy, when it holds this id, replaces the stored rows and name, so unsaved
  // panel edits are merged into rather than lost. The loop does not stop, so the last matching
  // entry wins.
  for (const PanelEnvironment& held : panel_.workingCopy().environments) {
    if (held.id != id) continue;
    existing = held.variables;
    name = held.name;
  }
  // Every field other than the variables comes from the stored record.
  records::Environment environment = *stored;
  environment.variables = applyBulkPaste(existing, pastedToVariables(parsed_.variables),
                                         mode_ == QLatin1String("replace") ? PasteMode::Replace : PasteMode::Merge);
  const int count = parsedCount();
  QPointer<PasteVariables> self(this);
  Result<bool> saved = co_await variables_.saveEnvironment(environment);
  if (!self) co_return false;
  if (!saved) {
    showFailure(saved.error());
    co_return false;
  }
  if (!*saved) co_return false;
  // The panel adopts the record as found after the save, not the one that was sent.
  if (const records::Environment* after = data_.findEnvironment(id)) panel_.adoptSavedEnvironment(*after, false);
  // The name comes from the panel's copy when it held one, so the toast shows the name the user
  // sees.
  toasts_.toast(QStringLiteral("success"), QStringLiteral("Updated ") + quoted(qstr(name)) + QStringLiteral(" with ") +
                                               QString::number(count) + QStringLiteral(" variable") + plural(count));
  co_return true;
}

}  // namespace vexlo::core::environments
