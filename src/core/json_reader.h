// readJson: JSON text into the ordered Json type as fast as into an unordered one.
#pragma once

#include <string_view>

#include "core/json.h"

namespace vexlo::core {

// Parses JSON text; text that does not parse gives a discarded value (is_discarded()). The result
// equals Json::parse's, a repeated key included (its first place, its last value). Json::parse
// itself grows each ordered object one member at a time, and because an ordered object's members
// cannot be moved (their keys are const) every growth copies the values already in it, whole
// subtrees included: reading a 10 MB document took three times as long as its unordered parse.
// Here each object's members are collected first and moved into it once.
Json readJson(std::string_view text);

}  // namespace vexlo::core
