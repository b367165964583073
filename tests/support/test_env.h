// Test helpers: paths of the source and build trees, temporary directories, waiting on the event loop.
#pragma once

#include <QString>

#include <chrono>
#include <functional>

namespace vexlo::test {

// Root of the source tree (fixtures live under tests/fixtures).
QString sourceDir();
// Root of the build tree (built executables such as vexlo-cli).
QString binaryDir();
QString fixturePath(const QString& relative);

// Runs the Qt event loop until `condition` holds or `timeout` passes; answers whether it held.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

}  // namespace vexlo::test
