// Base64 encoding, three bytes to four characters.
#include "core/text/base64.h"

namespace vexlo::core::text {

std::string encodeBase64(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // The result is allocated at its final size and filled with '=': 4 bytes give (4 + 2) / 3 * 4 =
  // 8 characters, and tail positions that are never written stay padding.
  std::string out((bytes.size() + 2) / 3 * 4, '=');
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t whole = bytes.size() / 3 * 3;
  std::size_t o = 0;
  for (std::size_t i = 0; i < whole; i += 3) {
    const unsigned group = (unsigned{in[i]} << 16) | (unsigned{in[i + 1]} << 8) | in[i + 2];
    out[o++] = kAlphabet[(group >> 18) & 63];
    out[o++] = kAlphabet[(group >> 12) & 63];
    out[o++] = kAlphabet[(group >> 6) & 63];
    out[o++] = kAlphabet[group & 63];
  }
  if (const std::size_t rest = bytes.size() - whole; rest > 0) {
    // The missing bytes of a one- or two-byte tail count as zero bits. One leftover byte writes
    // two characters and leaves "==", and two leftover bytes write three characters and leave "=".
    const unsigned group = (unsigned{in[whole]} << 16) | (rest == 2 ? unsigned{in[whole + 1]} << 8 : 0u);
    out[o++] = kAlphabet[(group >> 18) & 63];
    out[o++] = kAlphabet[(group >> 12) & 63];
    if (rest == 2) out[o] = kAlphabet[(group >> 6) & 63];  // the rest stays padding
  }
  return out;
}

}  // namespace vexlo::core::text
