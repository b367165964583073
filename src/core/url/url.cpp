// vexlo::core::url::Url: serialisation, component access and query pairs.
#include "core/url/url.h"

#include "core/url/percent_encoding.h"

namespace vexlo::core::url {

std::optional<std::uint16_t> defaultPort(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return std::nullopt;
}

// "file" is special though it has no default port.
bool isSpecialScheme(std::string_view scheme) { return defaultPort(scheme).has_value() || scheme == "file"; }

bool Url::isSpecial() const { return isSpecialScheme(scheme); }

std::string Url::hostWithPort() const { return port ? host + ":" + std::to_string(*port) : host; }

std::string Url::pathname() const {
  // An opaque path is its single stored string, with no leading '/'; a hierarchical path writes
  // each segment after a '/', and no segments give "".
  if (hasOpaquePath) return pathSegments.empty() ? std::string() : pathSegments.front();
  std::string out;
  for (const std::string& segment : pathSegments) {
    out += '/';
    out += segment;
  }
  return out;
}

std::string Url::serialize(bool excludeFragment) const {
  std::string out = scheme + ":";
  if (hasHost()) {
    out += "//";
    if (hasCredentials()) {
      out += username;
      // A username alone is written without ':'.
      if (!password.empty()) out += ":" + password;
      out += '@';
    }
    out += hostWithPort();
  } else if (!hasOpaquePath && pathSegments.size() > 1 && pathSegments.front().empty()) {
    // Keeps "web+demo:/.//not-a-host/" from reading back with a host.
    out += "/.";
  }
  out += pathname();
  if (query) out += "?" + *query;
  if (!excludeFragment && fragment) out += "#" + *fragment;
  return out;
}

std::string Url::origin() const {
  if (scheme == "blob") {
    // A blob URL takes the origin of the URL in its path, but only when that is http or https;
    // otherwise, as for file and every scheme not listed below, the origin is "null".
    Result<Url> inner = parse(pathname());
    if (inner && (inner->scheme == "http" || inner->scheme == "https")) return inner->origin();
    return "null";
  }
  if (scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp") {
    return scheme + "://" + hostWithPort();
  }
  return "null";
}

std::vector<QueryPair> Url::queryPairs() const {
  // No query and an empty query both give no pairs.
  if (!query) return {};
  return parseFormUrlencoded(*query);
}

void Url::setQueryPairs(const std::vector<QueryPair>& pairs) {
  // No pairs drop the '?' entirely instead of leaving an empty query.
  if (pairs.empty()) {
    query.reset();
  } else {
    query = serializeFormUrlencoded(pairs);
  }
}

}  // namespace vexlo::core::url
