// Text-or-Base64 decision, lossy UTF-8 decoding and Base64 for response bodies.
#include "host/http/body_encoding.h"

#include <QString>

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace vexlo::host::http {

namespace {

constexpr std::array<std::string_view, 7> kTextualMarkers = {"json", "xml", "html", "text/", "javascript",
                                                             "urlencoded", "svg"};

// Length of the valid UTF-8 sequence starting at `i`, or 0 with `consumed` set to the length of
// the maximal invalid subpart that one U+FFFD replaces.
std::size_t validSequenceLength(std::string_view bytes, std::size_t i, std::size_t& consumed) {
  const auto b0 = static_cast<unsigned char>(bytes[i]);
  if (b0 < 0x80) return consumed = 1;
  std::size_t length;
  unsigned char lower = 0x80, upper = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) lower = 0xA0;
    if (b0 == 0xED) upper = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) lower = 0x90;
    if (b0 == 0xF4) upper = 0x8F;
  } else {
    consumed = 1;
    return 0;
  }
  std::size_t k = 1;
  for (; k < length && i + k < bytes.size(); ++k) {
    const auto b = static_cast<unsigned char>(bytes[i + k]);
    if (b < lower || b > upper) break;
    lower = 0x80;
    upper = 0xBF;
  }
  consumed = k;
  return k == length ? length : 0;
}

}  // namespace

bool hasTextualContentType(std::string_view contentType) {
  std::string lowered(contentType);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (std::string_view marker : kTextualMarkers) {
    if (lowered.find(marker) != std::string::npos) return true;
  }
  return false;
}

bool isValidUtf8(std::string_view bytes) {
  Utf8StreamValidator validator;
  validator.feed(bytes);
  return validator.valid();
}

bool isTextBody(std::string_view bytes, std::string_view contentType) {
  return hasTextualContentType(contentType) || isValidUtf8(bytes);
}

std::string decodeUtf8Lossy(std::string_view bytes, std::size_t maxChars) {
  std::string out;
  out.reserve(std::min(bytes.size(), maxChars));
  std::size_t chars = 0;
  std::size_t i = 0;
  while (i < bytes.size() && chars < maxChars) {
    // Copy a run of ASCII at once: most bodies are mostly ASCII.
    std::size_t run = i;
    while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80 && chars + (run - i) < maxChars) ++run;
    if (run > i) {
      out.append(bytes.data() + i, run - i);
      chars += run - i;
      i = run;
      continue;
    }
    std::size_t consumed = 0;
    const std::size_t length = validSequenceLength(bytes, i, consumed);
    if (length) {
      out.append(bytes.data() + i, length);
    } else {
      out += "\xEF\xBF\xBD";
    }
    ++chars;
    i += consumed;
  }
  return out;
}

std::string toValidUtf8(std::string text) {
  if (isValidUtf8(text)) return text;
  return decodeUtf8Lossy(text);
}

std::string trimUnicodeWhiteSpace(const std::string& text) {
  // QChar::isSpace is exactly the White_Space property; invalid bytes become U+FFFD, which is
  // not white space, so such a text is never blank.
  return QString::fromStdString(text).trimmed().toStdString();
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
  if (isTextBody(bytes, contentType)) return {decodeUtf8Lossy(bytes), "utf8"};
  return {base64Encode(bytes), "base64"};
}

void Utf8StreamValidator::feed(std::string_view bytes) {
  if (!valid_) return;
  const char* data = bytes.data();
  const std::size_t size = bytes.size();
  for (std::size_t i = 0; i < size; ++i) {
    // Bodies are mostly ASCII: skip eight ASCII bytes at a time between sequences.
    if (pending_ == 0) {
      while (i + 8 <= size) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        if (word & 0x8080808080808080ULL) break;
        i += 8;
      }
      if (i >= size) break;
    }
    const auto b = static_cast<unsigned char>(data[i]);
    if (pending_ > 0) {
      if (b < lower_ || b > upper_) {
        valid_ = false;
        return;
      }
      lower_ = 0x80;
      upper_ = 0xBF;
      --pending_;
      continue;
    }
    if (b < 0x80) continue;
    if (b >= 0xC2 && b <= 0xDF) {
      pending_ = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      pending_ = 2;
      if (b == 0xE0) lower_ = 0xA0;
      if (b == 0xED) upper_ = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      pending_ = 3;
      if (b == 0xF0) lower_ = 0x90;
      if (b == 0xF4) upper_ = 0x8F;
    } else {
      valid_ = false;
      return;
    }
  }
}

}  // namespace vexlo::host::http
