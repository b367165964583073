// The HTTP engine's commands: argument shapes for the bridge and JSON in and out.
#include "host/http/http_commands.h"

#include <memory>

#include "core/text/utf8.h"
#include "host/bridge.h"
#include "host/http/internal/body_encoding.h"
#include "host/http/internal/execute_http.h"
#include "host/http/internal/http_payload.h"
#include "host/http/internal/spill_store.h"

namespace vexlo::host::http {

namespace {

core::Json encodedBodyJson(const EncodedBody& body) {
  core::Json out = core::Json::object();
  out["body"] = body.body;
  out["bodyEncoding"] = body.bodyEncoding;
  return out;
}

// Error texts may quote the operating system's descriptions, which follow the user's locale
// and need not be UTF-8; every answer must stay representable as JSON text.
CommandResult failure(const std::string& error) { return core::fail(core::text::toValidUtf8(error)); }

CommandResult nullOrError(const core::Result<void>& result) {
  if (!result) return failure(result.error());
  return core::Json(nullptr);
}

CommandResult bodyOrError(const core::Result<EncodedBody>& body) {
  if (!body) return failure(body.error());
  return encodedBodyJson(*body);
}

std::string text(const core::Json& args, const char* name) { return args.at(name).get<std::string>(); }

}  // namespace

void registerHttpCommands(Bridge& bridge, HttpCancelRegistry& registry) {
  const auto checkPayload = [](const core::Json& value) -> std::optional<std::string> {
    core::Result<HttpRequestPayload> payload = decodeHttpRequestPayload(value);
    if (!payload) return payload.error();
    return std::nullopt;
  };
  // The execution is registered while the call is admitted, so a cancel finds it even before
  // its transfer thread runs; each transfer then has a thread of its own for as long as it lasts.
  bridge.addAdmitted(
      "execute_http", {{"req", ArgKind::Object, checkPayload}, {"requestId", ArgKind::String}},
      [&registry](const core::Json& args, const CommandContext&) -> CommandWork {
        const std::string requestId = text(args, "requestId");
        if (core::Result<void> checked = checkRequestId(requestId); !checked) {
          return [error = checked.error()]() -> CommandResult { return core::fail(error); };
        }
        auto execution = std::make_shared<HttpExecution>(registry, requestId);
        return [execution, request = args.at("req")]() -> CommandResult {
          core::Result<HttpRequestPayload> payload = decodeHttpRequestPayload(request);
          if (!payload) return failure(payload.error());
          return execution->run(*payload);
        };
      },
      RunOn::OwnThread);

  // A cancel is a map look-up and a wake-up: it runs at once on the caller's thread and never
  // waits behind transfers or file work.
  bridge.add(
      "cancel_http_request", {{"requestId", ArgKind::String}},
      [&registry](const core::Json& args, const CommandContext&) -> CommandResult {
        return nullOrError(cancelHttpRequest(text(args, "requestId"), registry));
      },
      RunOn::Caller);

  bridge.add("read_response_spill", {{"spillPath", ArgKind::String}, {"contentType", ArgKind::String}},
             [](const core::Json& args, const CommandContext&) -> CommandResult {
               return bodyOrError(readResponseSpill(text(args, "spillPath"), text(args, "contentType")));
             });

  bridge.add("read_response_spill_range",
             {{"spillPath", ArgKind::String},
              {"byteOffset", ArgKind::UnsignedInteger},
              {"byteLength", ArgKind::UnsignedInteger},
              {"contentType", ArgKind::String}},
             [](const core::Json& args, const CommandContext&) -> CommandResult {
               return bodyOrError(
                   readResponseSpillRange(text(args, "spillPath"), args.at("byteOffset").get<std::uint64_t>(),
                                          args.at("byteLength").get<std::uint64_t>(), text(args, "contentType")));
             });

  bridge.add("write_response_spill_to_file", {{"spillPath", ArgKind::String}, {"destPath", ArgKind::String}},
             [](const core::Json& args, const CommandContext&) -> CommandResult {
               return nullOrError(writeResponseSpillToFile(text(args, "spillPath"), text(args, "destPath")));
             });

  bridge.add("delete_response_spill", {{"spillPath", ArgKind::String}},
             [](const core::Json& args, const CommandContext&) -> CommandResult {
               return nullOrError(deleteResponseSpill(text(args, "spillPath")));
             });

  bridge.add("write_text_file", {{"path", ArgKind::String}, {"contents", ArgKind::String}},
             [](const core::Json& args, const CommandContext&) -> CommandResult {
               return nullOrError(writeTextFile(text(args, "path"), text(args, "contents")));
             });
}

}  // namespace vexlo::host::http
