// Text-or-Base64 decision and Base64 for response bodies.
#include "host/http/internal/body_encoding.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

#include "core/text/ascii.h"
#include "core/text/utf8.h"

namespace vexlo::host::http {

namespace {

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
  return hasTextualContentType(contentType) || core::text::isValidUtf8(bytes);
}

std::string base64Encode(std::string_view bytes) {
  // EVP_EncodeBlock takes an int length: encode in slices of whole 3-byte groups. It also
  // writes a terminating NUL, hence the byte of room beyond the encoded length.
  constexpr std::size_t kSlice = std::size_t{3} << 20;
  std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
  std::size_t written = 0;
  for (std::size_t done = 0; done < bytes.size(); done += kSlice) {
    const std::size_t length = std::min(kSlice, bytes.size() - done);
    written += static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written),
                                                        reinterpret_cast<const unsigned char*>(bytes.data() + done),
                                                        static_cast<int>(length)));
  }
  out.resize(written);
  return out;
}

EncodedBody decideBodyEncoding(std::string_view bytes, std::string_view contentType) {
  if (isTextBody(bytes, contentType)) return {core::text::decodeUtf8Lossy(bytes), "utf8"};
  return {base64Encode(bytes), "base64"};
}

}  // namespace vexlo::host::http
