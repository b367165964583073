// GoogleTest entry point: a private home for the process, offscreen rendering, a Qt application.
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points every per-user location at a fresh temporary folder, so a test never touches the
// developer's configuration, database, keyring or single-instance socket, and test binaries
// running in parallel never meet. Child processes inherit it.
void usePrivateHome(const QTemporaryDir& home) {
  const QString root = home.path();
  const char* dirs[][2] = {{"XDG_CONFIG_HOME", "config"},
                           {"XDG_DATA_HOME", "data"},
                           {"XDG_CACHE_HOME", "cache"},
                           {"XDG_RUNTIME_DIR", "runtime"}};
  for (const auto& entry : dirs) {
    const QString path = QDir(root).filePath(QString::fromLatin1(entry[1]));
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv(entry[0], path.toLocal8Bit());
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("VEXLO_SOURCE_DIR")) qputenv("VEXLO_SOURCE_DIR", VEXLO_TEST_SOURCE_DIR);
  if (qEnvironmentVariableIsEmpty("VEXLO_BINARY_DIR")) qputenv("VEXLO_BINARY_DIR", VEXLO_TEST_BINARY_DIR);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  if (home.isValid()) usePrivateHome(home);
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
