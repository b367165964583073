// Test helpers: source and build tree paths, event-loop waits.
#include "support/test_env.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QThread>

namespace vexlo::test {

// Both directory helpers fall back to the current directory when their variable is unset.
QString sourceDir() { return qEnvironmentVariable("VEXLO_SOURCE_DIR", QStringLiteral(".")); }

QString binaryDir() { return qEnvironmentVariable("VEXLO_BINARY_DIR", QStringLiteral(".")); }

CliRun runVexloCli(const QStringList& arguments, const QStringList& extraEnvironment) {
  QProcess process;
  // Without extra variables the child inherits this process's environment byte for byte.
  if (!extraEnvironment.isEmpty()) process.setEnvironment(QProcess::systemEnvironment() << extraEnvironment);
  process.start(binaryDir() + QStringLiteral("/src/app/vexlo-cli"), arguments);
  CliRun run;
  // If the process fails to start or runs past 60 seconds, the run comes back with exit code -1
  // and empty output.
  if (!process.waitForFinished(60000)) return run;
  // A crash gives -1 rather than a meaningless exit code.
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  return run;
}

QString fixturePath(const QString& relative) {
  return QDir(sourceDir()).filePath(QStringLiteral("tests/fixtures/") + relative);
}

// The condition is checked before the deadline, so one that already holds succeeds even with a
// zero timeout; each pass handles events for up to 10 ms, then sleeps 1 ms.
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
