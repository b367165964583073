// vexlo::core::url: WHATWG URL records — parse (with an optional base), serialise and read components.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.h"

namespace vexlo::core::url {

using QueryPair = std::pair<std::string, std::string>;

enum class HostKind {
  Null,    // no host at all (for example "mailto:x" or "sc:/path")
  Empty,   // an empty host ("file:///x", "sc:///x")
  Domain,  // an ASCII domain after IDNA processing (special schemes)
  Ipv4,
  Ipv6,    // stored in its serialised form with brackets
  Opaque,  // the percent-encoded host of a non-special URL
};

// A parsed URL. Every text component is stored already percent-encoded, exactly as it is
// serialised; `href()` gives the normalised form.
struct Url {
  std::string scheme;  // lower case, without ":"
  std::string username;
  std::string password;
  HostKind hostKind = HostKind::Null;
  std::string host;                   // serialised host ("" for Null and Empty)
  std::optional<std::uint16_t> port;  // absent when not given or equal to the scheme's default
  bool hasOpaquePath = false;
  std::vector<std::string> pathSegments;  // with an opaque path: exactly one element, the path
  std::optional<std::string> query;       // without "?"
  std::optional<std::string> fragment;    // without "#"

  bool isSpecial() const;
  bool hasHost() const { return hostKind != HostKind::Null; }
  bool hasCredentials() const { return !username.empty() || !password.empty(); }

  // The serialisation ("href"); `excludeFragment` drops "#…".
  std::string serialize(bool excludeFragment = false) const;
  std::string href() const { return serialize(); }

  // The components as the URL Standard's API names them.
  std::string protocol() const { return scheme + ":"; }
  std::string hostname() const { return host; }
  std::string hostWithPort() const;
  std::string portText() const { return port ? std::to_string(*port) : std::string(); }
  std::string pathname() const;
  std::string search() const { return query && !query->empty() ? "?" + *query : std::string(); }
  std::string hash() const { return fragment && !fragment->empty() ? "#" + *fragment : std::string(); }
  std::string origin() const;

  // The query read as application/x-www-form-urlencoded name/value pairs (decoded).
  std::vector<QueryPair> queryPairs() const;
  // Replaces the query with the form-urlencoded serialisation of `pairs` (none: no query).
  void setQueryPairs(const std::vector<QueryPair>& pairs);
};

// Parses `input` (UTF-8) against an optional base URL. Fails with a short reason.
Result<Url> parse(std::string_view input, const Url* base = nullptr);
// Shorthand for parse(input, parse(base)).
Result<Url> parse(std::string_view input, std::string_view base);

// The default port of a special scheme ("http" 80, "https" 443, "ws" 80, "wss" 443, "ftp" 21).
std::optional<std::uint16_t> defaultPort(std::string_view scheme);
bool isSpecialScheme(std::string_view scheme);

}  // namespace vexlo::core::url
