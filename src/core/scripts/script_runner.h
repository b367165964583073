// ScriptRunner: runs a user script against the `pm` object and answers variables, tests and an error.
#pragma once

#include <QCoroTask>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/records.h"

namespace vexlo::core::scripts {

struct TestResult {
  std::string name;
  bool passed = false;
  std::optional<std::string> error;  // only for a failed test
  bool operator==(const TestResult&) const = default;
};

struct RunResult {
  std::vector<records::Variable> variables;
  std::vector<TestResult> tests;
  std::optional<std::string> error;  // absent when the script completed
  bool operator==(const RunResult&) const = default;
};

// Runs user scripts; the rest of the application never sees which engine does it.
class ScriptRunner {
 public:
  virtual ~ScriptRunner() = default;
  // Resumes on the calling thread (which has a Qt event loop) without blocking it.
  virtual QCoro::Task<RunResult> run(std::string code, std::vector<records::Variable> variables,
                                     std::optional<records::ResponseRecord> response) = 0;
};

// The process's runner on the embedded engine. Safe to use from several threads/windows at once.
std::shared_ptr<ScriptRunner> engineScriptRunner();

}  // namespace vexlo::core::scripts
