// One run in a fresh engine context, on the worker thread that calls it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/records/records.h"
#include "core/result.h"
#include "core/scripts/script_runner.h"

struct JSRuntime;

namespace vexlo::core::scripts::internal {

class RunControl;

// Compiles `code` as the body of a strict function of `pm`, calls it once and answers the
// variables, tests and error it left. An error result is a failure of the worker itself (no
// context, no global): the caller then answers the input variables unchanged.
Result<RunResult> runInFreshContext(JSRuntime* parent, const RunControl& control, const std::string& code,
                                    std::vector<records::Variable> variables,
                                    const std::optional<records::ResponseRecord>& response);

}  // namespace vexlo::core::scripts::internal
