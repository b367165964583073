// HttpRequestPayload and FormPart: the request record `execute_http` receives, and its decoder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"
#include "core/result.h"

namespace vexlo::host::http {

using HeaderPair = std::pair<std::string, std::string>;

// Whether a header of that name (compared ignoring ASCII case) is among `headers`.
bool hasHeader(const std::vector<HeaderPair>& headers, std::string_view name);

struct FormPart {
  std::string key;
  std::string value;
  std::string type;  // "file" makes a file part
  std::optional<std::string> filePath;
};

struct HttpRequestPayload {
  std::string method;
  std::string url;
  std::vector<HeaderPair> headers;
  std::string bodyMode;  // "raw", "form-data", "urlencoded"; anything else: no body
  std::optional<std::string> rawBody;
  std::optional<std::vector<FormPart>> formData;
  std::optional<std::vector<HeaderPair>> urlencoded;
  bool followRedirects = true;
  std::uint64_t timeoutMs = 30000;
  bool verifyTls = true;
};

// Decodes the `req` argument; the error is the decoder's reason ("missing field `method`",
// "invalid type: integer `5`, expected a string", …). Unknown keys are ignored.
core::Result<HttpRequestPayload> decodeHttpRequestPayload(const core::Json& value);

}  // namespace vexlo::host::http
