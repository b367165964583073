// Registration of the HTTP engine's native commands in the bridge.
#pragma once

namespace vexlo::host {
class Bridge;
}

namespace vexlo::host::http {

class HttpCancelRegistry;

// execute_http, cancel_http_request, the four spill commands and write_text_file.
void registerHttpCommands(Bridge& bridge, HttpCancelRegistry& registry);

}  // namespace vexlo::host::http
