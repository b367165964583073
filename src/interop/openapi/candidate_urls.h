// The locations where an OpenAPI document may be found, from the address a user typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace vexlo::interop::openapi {

inline constexpr const char* kInvalidUrlMessage = "Enter a valid http(s) URL";

// The URLs to try, each once, in order: the address itself (query kept, fragment and trailing
// slashes dropped), the path and path + "-json", the well-known document paths at the origin
// (/openapi.json, /swagger.json, /v3/api-docs, /api-docs, /swagger/v1/swagger.json,
// /api/swagger.json), then the path's own swagger.json, openapi.json and swagger-ui-init.js, and the
// parent path + "-json". Blank text gives none; text that is not a URL fails with kInvalidUrlMessage.
core::Result<std::vector<std::string>> candidateSpecUrls(std::string_view text);

}  // namespace vexlo::interop::openapi
