// Per-user directories named after the application identifier.
#include "core/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "core/app_identity.h"

namespace vexlo::core::paths {
namespace {

QString appDir(QStandardPaths::StandardLocation base) {
  // The generic locations are used so the folder is named by the identifier alone,
  // whatever organisation or application name the process set.
  const QString root = QStandardPaths::writableLocation(base);
  return QDir(root).filePath(QString::fromLatin1(identity::kIdentifier));
}

QString ensureDir(QStandardPaths::StandardLocation base) {
  QString dir = appDir(base);
  QDir().mkpath(dir);
  return dir;
}

}  // namespace

QString appConfigDir() {
  // Holds the database with tokens, passwords and whole responses: no other local user may list
  // or enter it. The directory itself is made with mode 0700 (the umask can only take bits away,
  // so it is never open to others, not even for a moment); then its mode is set outright, which
  // also closes a directory left open by an earlier version.
  const QString dir = appDir(QStandardPaths::GenericConfigLocation);
  QDir().mkpath(QFileInfo(dir).path());
#ifdef Q_OS_UNIX
  const QByteArray native = QFile::encodeName(dir);
  (void)::mkdir(native.constData(), S_IRWXU);  // an existing directory is fine (EEXIST)
  (void)::chmod(native.constData(), S_IRWXU);  // umask-independent; fails only without the directory
#else
  QDir().mkpath(dir);
#endif
  return dir;
}

QString appDataDir() { return ensureDir(QStandardPaths::GenericDataLocation); }

QString sqliteConnectionPath(const QString& connection) {
  QString name = connection;
  if (name.startsWith(QLatin1String("sqlite:"))) name = name.mid(7);
  return QDir(appConfigDir()).filePath(name);
}

}  // namespace vexlo::core::paths
