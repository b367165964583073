// Text-or-Base64 decision and Base64 for response bodies.
#include "host/http/internal/body_encoding.h"

#include <algorithm>
#include <array>

#include "core/text/ascii.h"
#include "core/text/base64.h"
#include "core/text/utf8.h"

namespace vexlo::host::http {

namespace {

// Matched anywhere in the lower-cased type. "application/problem+json; charset=utf-8" matches
// "json", and "image/svg+xml" matches both "xml" and "svg".
constexpr std::array<std::string_view, 7> kTextualMarkers = {"json",       "xml",        "html", "text/",
                                                             "javascript", "urlencoded", "svg"};

}  // namespace

bool hasTextualContentType(std::string_view contentType) {
  const std::string lowered = core::text::asciiLower(contentType);
  for (std::string_view marker : kTextualMarkers) {
    if (lowered.find(marker) != std::string::npos) return true;
  }
  return false;
}

bool isTextBody(std::string_view bytes, std::string_view contentType) {
  // A textual content type wins even when the bytes are not valid UTF-8; decodeUtf8Lossy then
  // replaces the invalid sequences.
  return hasTextualContentType(contentType) || core::text::isValidUtf8(bytes);
}

EncodedBody decideBodyEncoding(std::string_view bytes, std::string_view contentType) {
  if (isTextBody(bytes, contentType)) return {core::text::decodeUtf8Lossy(bytes), "utf8"};
  // Anything else, such as image/png bytes that are not valid UTF-8, is sent as Base64.
  return {core::text::encodeBase64(bytes), "base64"};
}

}  // namespace vexlo::host::http
