// The sidebar's "Copy" command: a saved request as a cURL command line, placeholders unresolved.
#pragma once

#include <string>

#include "core/records/records.h"

namespace vexlo::interop::snippets {

// Works on the request as stored: its own auth only ("inherit" adds nothing), the stored URL as it
// is (it already carries the query rows), no trimming.
std::string copyAsCurl(const core::records::Request& request);

// An argument as the copy command writes it: bare when made only of letters, digits and
// _ . / : ? & = % + - , otherwise in single quotes.
std::string copyQuote(const std::string& element);

}  // namespace vexlo::interop::snippets
