// Copying to and reading from the system clipboard.
#include "ui/controls/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vexlo::ui {

bool Clipboard::copy(const QString& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  clipboard->setText(text);
  // Reading it back tells a clipboard that refused the text (or has no owner) from one that took it.
  return clipboard->text() == text;
}

QString Clipboard::text() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text() : QString();
}

}  // namespace vexlo::ui
