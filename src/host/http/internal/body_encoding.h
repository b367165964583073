// decideBodyEncoding: a response body as UTF-8 text or Base64.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vexlo::host::http {

struct EncodedBody {
  std::string body;
  std::string bodyEncoding;  // "utf8" or "base64"
};

// Content-type fragments (after ASCII lower-casing) that mark a body as text.
bool hasTextualContentType(std::string_view contentType);
// Text when the content type is textual or, failing that, when the bytes are valid UTF-8.
bool isTextBody(std::string_view bytes, std::string_view contentType);

EncodedBody decideBodyEncoding(std::string_view bytes, std::string_view contentType);

}  // namespace vexlo::host::http
