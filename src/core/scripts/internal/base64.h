// Base64 as scripts see it: the forgiving decoding of atob and the standard encoding of btoa.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexlo::core::scripts::internal {

// Decodes as atob does: ASCII white space is skipped and the padding may be left out; nothing when
// the text is not Base64.
std::optional<std::string> decodeBase64Forgiving(std::string_view text);
std::string encodeBase64(std::string_view bytes);

}  // namespace vexlo::core::scripts::internal
