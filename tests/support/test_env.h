// Test helpers: paths of the source and build trees, temporary directories, waiting on the event loop.
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <string>

namespace vexlo::test {

// Root of the source tree (fixtures live under tests/fixtures).
QString sourceDir();
// Root of the build tree (built executables such as vexlo-cli).
QString binaryDir();
QString fixturePath(const QString& relative);

// Runs the Qt event loop until `condition` holds or `timeout` passes; answers whether it held.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

// What a run of the built vexlo-cli printed and how it ended (exit code -1: it crashed or hung).
struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};
// Runs vexlo-cli from the build tree with these arguments, in this process's environment plus
// `extraEnvironment` ("NAME=value" entries).
CliRun runVexloCli(const QStringList& arguments, const QStringList& extraEnvironment = {});

}  // namespace vexlo::test
