// Standard reason phrases of HTTP status codes (the server's own phrase is never shown).
#pragma once

#include <string>

namespace vexlo::host::http {

// The registered phrase for `status`, or "" when the code has none.
std::string standardReasonPhrase(long status);

}  // namespace vexlo::host::http
