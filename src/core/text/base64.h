// Base64 encoding (RFC 4648, standard alphabet, padded) of bytes of any size.
#pragma once

#include <string>
#include <string_view>

namespace vexlo::core::text {

// Written straight into the result: a body of hundreds of megabytes is never copied in between.
std::string encodeBase64(std::string_view bytes);

}  // namespace vexlo::core::text
