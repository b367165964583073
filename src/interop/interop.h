// vexlo_interop: conversions between Vexlo's records and outside formats (Postman, OpenAPI, cURL, snippets).
#pragma once

namespace vexlo::interop {

// The format names `vexlo-cli import` and `export` accept.
inline constexpr const char* kPostman = "postman";
inline constexpr const char* kOpenApi = "openapi";
inline constexpr const char* kCurl = "curl";

}  // namespace vexlo::interop
