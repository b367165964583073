// The request editor's fixed vocabularies: methods, body modes, raw languages, auth types, header names and values.
#pragma once

#include <array>
#include <string_view>

namespace vexlo::core::editor {

// Menu order.
inline constexpr std::array<std::string_view, 7> kMethods = {"GET",    "POST", "PUT",    "PATCH",
                                                             "DELETE", "HEAD", "OPTIONS"};

// Editor tab ids, in strip order, and the script sub-tabs.
inline constexpr std::array<std::string_view, 6> kEditorTabs = {"params",  "headers", "body",
                                                                "scripts", "auth",    "settings"};
// Script sub-tab ids. The editor's scriptTab starts at "post-response".
inline constexpr std::array<std::string_view, 2> kScriptTabs = {"pre-request", "post-response"};

// Body modes offered (a stored "urlencoded" body is edited as "form-data").
inline constexpr std::array<std::string_view, 3> kBodyModes = {"none", "form-data", "raw"};

// A fixed choice. The editor exposes these as parallel lists of ids and of the labels shown.
struct Choice {
  // The id the editor stores and compares.
  std::string_view id;
  // Display text only; nothing is matched against it.
  std::string_view label;
};
// Each std::array here has its length written out. Adding an entry without raising the count fails
// to compile, and a count larger than the entries fills the rest with empty string_views.
inline constexpr std::array<Choice, 3> kRawLanguages = {{{"json", "JSON"}, {"xml", "XML"}, {"text", "Text"}}};
// "inherit" comes first; a request with it takes its auth from its collection, and
// editCollectionAuth writes nothing for it.
inline constexpr std::array<Choice, 5> kAuthTypes = {
    {{"inherit", "Inherit"}, {"none", "None"}, {"bearer", "Bearer"}, {"basic", "Basic"}, {"apikey", "API Key"}}};
// Where an API key is placed: in a header or in the query.
inline constexpr std::array<Choice, 2> kApiKeyPlacements = {{{"header", "Header"}, {"query", "Query"}}};

// Header names the name suggestions rank against.
inline constexpr std::array<std::string_view, 49> kKnownHeaderNames = {"A-IM",
                                                                       "Accept",
                                                                       "Accept-Charset",
                                                                       "Accept-Encoding",
                                                                       "Accept-Language",
                                                                       "Accept-Datetime",
                                                                       "Access-Control-Request-Method",
                                                                       "Access-Control-Request-Headers",
                                                                       "Authorization",
                                                                       "Cache-Control",
                                                                       "Connection",
                                                                       "Content-Encoding",
                                                                       "Content-Length",
                                                                       "Content-MD5",
                                                                       "Content-Type",
                                                                       "Cookie",
                                                                       "Date",
                                                                       "Expect",
                                                                       "Forwarded",
                                                                       "From",
                                                                       "Host",
                                                                       "HTTP2-Settings",
                                                                       "If-Match",
                                                                       "If-Modified-Since",
                                                                       "If-None-Match",
                                                                       "If-Range",
                                                                       "If-Unmodified-Since",
                                                                       "Max-Forwards",
                                                                       "Origin",
                                                                       "Pragma",
                                                                       "Prefer",
                                                                       "Proxy-Authorization",
                                                                       "Range",
                                                                       "Referer",
                                                                       "TE",
                                                                       "Trailer",
                                                                       "Transfer-Encoding",
                                                                       "Upgrade",
                                                                       "User-Agent",
                                                                       "Via",
                                                                       "Warning",
                                                                       "X-Api-Key",
                                                                       "X-API-Key",
                                                                       "X-CSRF-Token",
                                                                       "X-Forwarded-For",
                                                                       "X-Forwarded-Host",
                                                                       "X-Forwarded-Proto",
                                                                       "X-Request-ID",
                                                                       "X-Requested-With"};

// Offered for an empty header name, in this order.
inline constexpr std::array<std::string_view, 12> kDefaultHeaderNames = {
    "Authorization", "Content-Type", "Accept", "Accept-Encoding", "Accept-Language", "Cache-Control",
    "Cookie",        "User-Agent",   "Origin", "Referer",         "X-API-Key",       "X-Request-ID"};

// Suggested for Content-Type and Accept.
inline constexpr std::array<std::string_view, 18> kMediaTypes = {"application/json",
                                                                 "application/javascript",
                                                                 "application/xml",
                                                                 "application/x-www-form-urlencoded",
                                                                 "application/octet-stream",
                                                                 "application/pdf",
                                                                 "application/graphql",
                                                                 "application/graphql+json",
                                                                 "multipart/form-data",
                                                                 "text/plain",
                                                                 "text/html",
                                                                 "text/csv",
                                                                 "text/xml",
                                                                 "image/png",
                                                                 "image/jpeg",
                                                                 "image/gif",
                                                                 "image/webp",
                                                                 "*/*"};
// Value suggestions, each one a complete value that is offered as is.
inline constexpr std::array<std::string_view, 6> kAcceptEncodings = {"gzip", "compress", "deflate",
                                                                     "br",   "identity", "*"};
inline constexpr std::array<std::string_view, 5> kCacheControls = {"no-cache", "no-store", "max-age=0", "private",
                                                                   "public"};
inline constexpr std::array<std::string_view, 2> kConnections = {"keep-alive", "close"};
// These entries hold "{{name}}" placeholders rather than literal credentials, written in the same
// variable syntax that the bulk paste strips from keys.
inline constexpr std::array<std::string_view, 3> kAuthorizations = {"Bearer {{token}}", "Basic {{credentials}}",
                                                                    "Digest"};

}  // namespace vexlo::core::editor
