// The import store's readers: the interop converters, and the OpenAPI loader over the bridge's execute_http.
#pragma once

#include "core/imports/import_converters.h"

namespace vexlo::host {
class Bridge;
}

namespace vexlo::host::import {

// Every reader the import store needs. Documents are downloaded through `bridge`, which must
// outlive every state that holds the result.
core::imports::Converters importConverters(const Bridge& bridge);

}  // namespace vexlo::host::import
