// Waiting for a coroutine in a test: runs the event loop until the task has its result.
#pragma once

#include <QCoroTask>
#include <QtGlobal>

#include <chrono>
#include <memory>
#include <optional>

#include "support/test_env.h"

namespace vexlo::test {

// Unlike QCoro::waitFor, works for results without a default constructor (Result<T>). A task
// that does not finish in time ends the test binary: its callback would outlive this frame.
template <typename T>
T awaitTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
  auto result = std::make_shared<std::optional<T>>();
  task.then([result](T value) { result->emplace(std::move(value)); });
  if (!waitUntil([&] { return result->has_value(); }, timeout)) qFatal("a task did not finish in time");
  return std::move(**result);
}

}  // namespace vexlo::test
