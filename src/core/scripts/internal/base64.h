// Base64 as atob reads it: forgiving decoding (btoa encodes with core/text/base64.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexlo::core::scripts::internal {

// Decodes as atob does: ASCII white space is skipped and the padding may be left out; nothing when
// the text is not Base64.
std::optional<std::string> decodeBase64Forgiving(std::string_view text);

}  // namespace vexlo::core::scripts::internal
