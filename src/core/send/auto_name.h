// Automatic request names from the method and URL ("GET {{baseUrl}}/v1/users/{id}" → "Get Users by Id").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexlo::core::send {

// Whether a request still carries a placeholder name ("", "New request", "Untitled Request", any
// letter case, white space around) and so is named when it is first sent.
bool hasPlaceholderName(std::string_view name);

// The name derived from the method and the URL's path segments, or nothing when the URL has no
// segment left after the version and "api"-like ones are skipped.
std::optional<std::string> automaticRequestName(std::string_view method, std::string_view url);

}  // namespace vexlo::core::send
