// Host parsing of the URL Standard: domains (IDNA via libidn2), IPv4, IPv6 and opaque hosts.
#pragma once

#include <string>
#include <string_view>

#include "core/result.h"
#include "core/url/url.h"

namespace vexlo::core::url {

struct ParsedHost {
  HostKind kind = HostKind::Null;
  std::string serialized;
};

// Parses the host text between "//" (after any credentials) and the port or path.
// `isOpaque` is true for non-special schemes.
Result<ParsedHost> parseHost(std::u32string_view input, bool isOpaque);

// UTS #46 ToASCII as the URL Standard configures it (non-transitional, hyphens and DNS lengths
// not checked), with the standard's ASCII fast path.
Result<std::string> domainToAscii(std::string_view domain);

}  // namespace vexlo::core::url
