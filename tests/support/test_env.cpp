// Test helpers: source and build tree paths, event-loop waits.
#include "support/test_env.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

namespace vexlo::test {

QString sourceDir() { return qEnvironmentVariable("VEXLO_SOURCE_DIR", QStringLiteral(".")); }

QString binaryDir() { return qEnvironmentVariable("VEXLO_BINARY_DIR", QStringLiteral(".")); }

QString fixturePath(const QString& relative) {
  return QDir(sourceDir()).filePath(QStringLiteral("tests/fixtures/") + relative);
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  QDeadlineTimer deadline(timeout);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}

}  // namespace vexlo::test
