// The decoder of the request record `execute_http` receives (the record itself lives in core).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"
#include "core/records/http_payload.h"
#include "core/result.h"

namespace vexlo::host::http {

using core::records::FormPart;
using core::records::hasHeader;
using core::records::HeaderPair;
using core::records::HttpRequestPayload;

// Decodes the `req` argument; the error is the decoder's reason ("missing field `method`",
// "invalid type: integer `5`, expected a string", …). Unknown keys are ignored.
core::Result<HttpRequestPayload> decodeHttpRequestPayload(const core::Json& value);

}  // namespace vexlo::host::http
