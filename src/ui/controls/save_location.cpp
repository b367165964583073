// The starting folder of the save dialogs.
#include "ui/controls/save_location.h"

#include <QDir>
#include <QStandardPaths>

namespace vexlo::ui {

QUrl defaultSaveFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  return QUrl::fromLocalFile(folder);
}

}  // namespace vexlo::ui
