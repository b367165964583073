// Turning a parsed curl command into a request, with its origin and credentials proposed as environment variables.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/records/records.h"
#include "interop/curl/curl_parse.h"

namespace vexlo::interop::curl {

namespace records = core::records;

// What the import dialog shows before anything is stored.
struct CurlPreview {
  std::string method;
  std::string url;
  std::string name;
  int headerCount = 0;  // header rows with a name
  int queryCount = 0;   // query rows with a name
  std::string bodyMode;
  std::string authType;
  std::vector<std::string> warnings;
  bool operator==(const CurlPreview&) const = default;
};

struct CurlImport {
  // A request with a fresh id; of its fields only name, method, url, headers, queryParams, body,
  // auth, settings, scripts and the timestamps come from the command; the store fills the rest.
  records::Request request;
  std::string environmentName;               // the URL's host with port, or "Imported cURL"
  std::vector<records::Variable> variables;  // proposed for that environment, in the order made
  CurlPreview preview;
};

// Templated, the URL's origin becomes {{baseUrl}} and credentials become {{token}},
// {{username}}/{{password}} or {{apiKey}}, so the request holds no secret of its own; plain (as
// when a command is pasted into the URL field) the values stay in the request. Either way the
// same variables are proposed.
CurlImport buildCurlImport(const ParsedCurl& parsed, bool templated = true);

// The request a command pasted into the URL field describes, values kept as they are, or the
// parser's message.
std::variant<records::Request, std::string> requestFromPastedCurl(std::string_view text);

}  // namespace vexlo::interop::curl
