// decideBodyEncoding: a response body as UTF-8 text or Base64, plus the engine's text helpers.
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
bool isValidUtf8(std::string_view bytes);
// Text when the content type is textual or, failing that, when the bytes are valid UTF-8.
bool isTextBody(std::string_view bytes, std::string_view contentType);

// UTF-8 decoding with each invalid sequence replaced by U+FFFD; stops after `maxChars`
// Unicode scalar values.
std::string decodeUtf8Lossy(std::string_view bytes, std::size_t maxChars = SIZE_MAX);
// The text itself when it is valid UTF-8, else its lossy decoding: every text that leaves the
// engine passes through here when it may hold bytes from a server or the operating system.
std::string toValidUtf8(std::string text);
// Trims Unicode white space (the White_Space property): blank request ids and header names.
std::string trimUnicodeWhiteSpace(const std::string& text);
// Standard Base64 (RFC 4648, "=" padding, no line breaks).
std::string base64Encode(std::string_view bytes);

EncodedBody decideBodyEncoding(std::string_view bytes, std::string_view contentType);

// Validates UTF-8 arriving in pieces (a sequence may be split between two pieces).
class Utf8StreamValidator {
 public:
  void feed(std::string_view bytes);
  // Valid so far and no sequence left open at the end.
  bool valid() const { return valid_ && pending_ == 0; }

 private:
  bool valid_ = true;
  int pending_ = 0;           // continuation bytes still expected
  unsigned char lower_ = 0x80, upper_ = 0xBF;  // range of the next continuation byte
};

}  // namespace vexlo::host::http
