// Media type of a file part from its file name's extension.
#pragma once

#include <string>
#include <string_view>

namespace vexlo::host::http {

// Case-insensitive extension lookup; "application/octet-stream" when unknown or absent.
std::string mediaTypeForFileName(std::string_view fileName);

}  // namespace vexlo::host::http
