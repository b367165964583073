// convertOpenApiDocument: an OpenAPI 3.x or Swagger 2.0 document as a new collection with its
// folders, requests and environment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/records/records.h"
#include "interop/postman/postman_import.h"

namespace vexlo::interop::openapi {

// What an import hands to the store, the same as a Postman collection's: everything new, nothing
// stored yet; folders in the order they were made, requests in document order, one environment.
using ImportResult = postman::ImportResult;

inline constexpr const char* kDefaultCollectionName = "Swagger API";
inline constexpr const char* kDefaultFolderName = "Default";
inline constexpr std::size_t kMaxDescriptionUnits = 2000;  // UTF-16 code units, as the editor counts

// Converts a recognised document (see isOpenApiDocument). `sourceUrl` is the address as entered:
// relative server URLs resolve against its origin, and the collection's description falls back to
// "Imported from <sourceUrl>". Every record gets a new id, one timestamp, the workspace and the
// owner given (owner also as createdBy/updatedBy). Any JSON value is accepted: what is missing or
// of the wrong shape is skipped.
ImportResult convertOpenApiDocument(const core::Json& document, std::string_view sourceUrl,
                                    const core::records::OptString& workspaceId,
                                    const core::records::OptString& ownerId);

// The base URL of the API: the first server's URL (a relative one resolved against the entered
// address's origin), else Swagger 2.0's scheme, host and basePath, else the entered address's
// origin, else ""; without trailing slashes.
std::string apiBaseUrl(const core::Json& document, std::string_view sourceUrl);

// The collection authentication the security schemes call for: the first scheme (Swagger 2.0
// definitions, then OpenAPI 3 schemes replacing those of the same name) that is HTTP bearer, an API
// key with a name, or basic; "none" otherwise (OAuth 2 and OpenID Connect have no such form).
core::records::RequestAuth authFromSecuritySchemes(const core::Json& document);

// The success notification: "Imported “<name>” from Swagger — <r> request<s>, <f> folder<s> · <location>".
std::string importSuccessMessage(const ImportResult& result, std::string_view location);

}  // namespace vexlo::interop::openapi
