// The JSON type used throughout core: key order is preserved because several formats depend on it.
#pragma once

#include <nlohmann/json.hpp>

namespace vexlo::core {
using Json = nlohmann::ordered_json;
}
