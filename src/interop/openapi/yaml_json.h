// YAML documents read into the same JSON tree a JSON document gives, for OpenAPI files written in YAML.
#pragma once

#include <optional>
#include <string_view>

#include "core/json.h"

namespace vexlo::interop::openapi {

// The first document of a YAML stream as JSON, under YAML 1.2's core schema: plain scalars become
// null, booleans, integers (decimal, 0x, 0o) and finite numbers where they read as such, every
// other scalar (quoted, block, or tagged !!str) a string; mapping keys keep their text. The
// top-level `openapi` and `swagger` members stay text whatever they look like, because both formats
// define them as strings and writers often leave "swagger: 2.0" unquoted. Nothing when the text is
// not YAML, or when aliases or nesting would make the tree unreasonably large or deep.
std::optional<core::Json> yamlToJson(std::string_view text);

}  // namespace vexlo::interop::openapi
