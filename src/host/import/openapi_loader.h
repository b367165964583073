// loadOpenApiDocument: finds and downloads an OpenAPI or Swagger document for what a user entered.
#pragma once

#include <string_view>

#include "core/result.h"
#include "interop/openapi/api_document.h"

namespace vexlo::host {
class Bridge;
}

namespace vexlo::host::import {

// Tries the candidate locations of the address in order (interop::openapi::candidateSpecUrls),
// each downloaded through the bridge's `execute_http`, until one holds a document; a spilled body
// is read back whole and its spill file deleted. A file path or file: URL is read from disk
// instead. Fails with "Enter a valid http(s) URL", or with "Could not load an OpenAPI document
// from that URL." (or "… from that file.") followed by "Tried:" and at most eight notes.
// Blocks for as long as the downloads take (each up to 30 s): call it off the UI thread.
core::Result<interop::openapi::LoadedDocument> loadOpenApiDocument(const Bridge& bridge, std::string_view text);

}  // namespace vexlo::host::import
