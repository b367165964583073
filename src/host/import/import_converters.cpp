// The import store's readers: adapts the interop results to the records the store takes.
#include "host/import/import_converters.h"

#include "host/import/openapi_loader.h"
#include "interop/curl/curl_build.h"
#include "interop/curl/curl_parse.h"
#include "interop/openapi/openapi_import.h"
#include "interop/postman/postman_import.h"

namespace vexlo::host::import {

namespace {

namespace imports = core::imports;
namespace postman = interop::postman;

// Moves the Postman-shaped result into the store's record. Only the first environment is kept and
// any others are dropped; an empty list leaves `environment` unset. Callers must build `message`
// from `result` before moving `result` in here.
imports::ImportedCollection imported(postman::ImportResult result, std::string message) {
  imports::ImportedCollection out;
  out.collection = std::move(result.collection);
  out.folders = std::move(result.folders);
  out.requests = std::move(result.requests);
  if (!result.environments.empty()) out.environment = std::move(result.environments.front());
  out.successMessage = std::move(message);
  return out;
}

// A parse failure becomes a CurlFailure carrying the parser's message, hint and warnings. On
// success the request, environment name and variables are moved out, and the preview is copied
// field by field into the store's own preview type. `templated` is passed through to the builder
// unchanged.
imports::CurlOutcome buildCurl(std::string_view text, bool templated) {
  const interop::curl::ParseResult parsed = interop::curl::parseCurl(text);
  if (!parsed) {
    const interop::curl::CurlError& error = parsed.error();
    return imports::CurlFailure{error.message, error.hint, error.warnings};
  }
  interop::curl::CurlImport built = interop::curl::buildCurlImport(parsed.value(), templated);
  const interop::curl::CurlPreview& p = built.preview;
  return imports::CurlBuild{
      std::move(built.request), std::move(built.environmentName), std::move(built.variables),
      imports::CurlPreview{p.method, p.url, p.name, p.headerCount, p.queryCount, p.bodyMode, p.authType, p.warnings}};
}

}  // namespace

// Fills the table the store calls through. The Postman JSON parser, the environment converter and
// its message are plain functions that already fit; the other entries are lambdas that translate
// between interop and store types.
core::imports::Converters importConverters(const Bridge& bridge) {
  imports::Converters out;
  out.parsePostmanJson = postman::parsePostmanJson;
  out.recognisePostmanFile = [](const core::Json& file) {
    // Each Postman kind maps to the store kind of the same name. Any value the switch does not
    // return on falls through to Unrecognised.
    switch (postman::recogniseFile(file)) {
      case postman::FileKind::Collection: return imports::PostmanFileKind::Collection;
      case postman::FileKind::Environment: return imports::PostmanFileKind::Environment;
      case postman::FileKind::Unrecognised: break;
    }
    return imports::PostmanFileKind::Unrecognised;
  };
  out.convertPostmanCollection = [](const core::Json& file, const core::records::OptString& workspaceId,
                                    const core::records::OptString& ownerId) {
    postman::ImportResult result = postman::convertPostmanCollection(file, workspaceId, ownerId);
    // The message is read from `result` while it is still whole, before `imported` moves it away.
    std::string message = postman::collectionImportedMessage(result);
    return imported(std::move(result), std::move(message));
  };
  out.convertPostmanEnvironment = postman::convertPostmanEnvironment;
  out.environmentImportedMessage = postman::environmentImportedMessage;
  out.buildCurl = buildCurl;
  // Captures `bridge` by reference, so the table must not outlive it. A loader failure is passed
  // on unchanged; on success the three fields are moved into the store's document record.
  out.loadOpenApiDocument = [&bridge](std::string_view location) -> core::Result<imports::OpenApiDocument> {
    core::Result<interop::openapi::LoadedDocument> loaded = loadOpenApiDocument(bridge, location);
    if (!loaded) return loaded.failure();
    return imports::OpenApiDocument{std::move(loaded->sourceUrl), std::move(loaded->resolvedUrl),
                                    std::move(loaded->document)};
  };
  out.convertOpenApiDocument = [](const imports::OpenApiDocument& loaded, const core::records::OptString& workspaceId,
                                  const core::records::OptString& ownerId) {
    postman::ImportResult result =
        interop::openapi::convertOpenApiDocument(loaded.document, loaded.sourceUrl, workspaceId, ownerId);
    // The document's `sourceUrl` goes into the conversion, but the message names `resolvedUrl`,
    // which is the candidate or file that actually held the document.
    std::string message = interop::openapi::importSuccessMessage(result, loaded.resolvedUrl);
    return imported(std::move(result), std::move(message));
  };
  return out;
}

}  // namespace vexlo::host::import
