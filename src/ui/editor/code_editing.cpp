// Key presses of the code field turned into the pairing edits.
#include "ui/editor/code_editing.h"

#include "core/editor/code_edits.h"

namespace vexlo::ui {

QVariantMap CodeEditing::edit(const QString& text, int selectionStart, int selectionEnd, int key, const QString& typed,
                              int modifiers) {
  namespace editor = core::editor;
  // Any press with Ctrl, Alt or Meta held returns the empty map, so shortcuts such as
  // Ctrl+Backspace keep their usual meaning and never trigger a pairing edit.
  const int commandKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  if (modifiers & commandKeys) return {};
  std::optional<editor::CodeEdit> change;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Shift+Enter leaves `change` empty and so types a plain newline.
    if (!(modifiers & Qt::ShiftModifier)) change = editor::enterEdit(text, selectionStart, selectionEnd);
  } else if (key == Qt::Key_Backspace) {
    change = editor::backspaceEdit(text, selectionStart, selectionEnd);
  } else if (typed.size() == 1) {
    // Only a single typed character is offered to the pairing rules; empty or longer `typed` text
    // falls through to the empty map.
    change = editor::typedCharacterEdit(text, selectionStart, selectionEnd, typed[0]);
  }
  if (!change) return {};
  // The core edit's positions are converted to int for QML, which reads this map as a plain
  // object.
  return {{QStringLiteral("start"), static_cast<int>(change->start)},
          {QStringLiteral("end"), static_cast<int>(change->end)},
          {QStringLiteral("insert"), change->insert},
          {QStringLiteral("selectionStart"), static_cast<int>(change->selectionStart)},
          {QStringLiteral("selectionEnd"), static_cast<int>(change->selectionEnd)}};
}

}  // namespace vexlo::ui
