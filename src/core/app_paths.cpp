// Per-user directories named after the application identifier.
#include "core/app_paths.h"

#include <QDir>
#include <QStandardPaths>

#include "core/app_identity.h"

namespace vexlo::paths {
namespace {

QString ensureDir(QStandardPaths::StandardLocation base) {
  // The generic locations are used so the folder is named by the identifier alone,
  // whatever organisation or application name the process set.
  QString root = QStandardPaths::writableLocation(base);
  QString dir = QDir(root).filePath(QString::fromLatin1(identity::kIdentifier));
  QDir().mkpath(dir);
  return dir;
}

}  // namespace

QString appConfigDir() { return ensureDir(QStandardPaths::GenericConfigLocation); }

QString appDataDir() { return ensureDir(QStandardPaths::GenericDataLocation); }

QString sqliteConnectionPath(const QString& connection) {
  QString name = connection;
  if (name.startsWith(QLatin1String("sqlite:"))) name = name.mid(7);
  return QDir(appConfigDir()).filePath(name);
}

}  // namespace vexlo::paths
