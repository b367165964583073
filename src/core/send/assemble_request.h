// assembleRequest: a draft, its collection's auth and a resolution scope become the record execute_http runs.
#pragma once

#include <string>
#include <vector>

#include "core/records/http_payload.h"
#include "core/records/records.h"
#include "core/variables/resolve_scope.h"

namespace vexlo::core::send {

struct AssembledRequest {
  records::HttpRequestPayload payload;
  std::vector<std::string> unresolved;     // placeholder names without a value, once each, first-met order
  std::vector<std::string> deniedSecrets;  // shared secrets the user may not read, likewise
};

// Pure: reads nothing but its arguments. `collectionAuth` is the auth of the request's collection
// ("none" when the collection is not loaded). Every text field is substituted with the one scope, in
// the order headers, URL, authentication, query rows, body, which is the order names are reported in.
// The query rows are authoritative: the URL's own query string is replaced by the enabled rows.
AssembledRequest assembleRequest(const records::Request& request, const records::RequestAuth& collectionAuth,
                                 const variables::ResolveScope& scope);

// The scope with every secret value (variables marked secret, readable shared secrets) replaced by
// the mask, for the URL recorded in the history.
variables::ResolveScope maskedScope(variables::ResolveScope scope);

}  // namespace vexlo::core::send
