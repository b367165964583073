// The HTTP engine's commands: argument shapes for the bridge and JSON in and out.
#include "host/http/http_commands.h"

#include "host/bridge.h"
#include "host/http/execute_http.h"
#include "host/http/http_payload.h"
#include "host/http/spill_store.h"

namespace vexlo::host::http {

namespace {

Json encodedBodyJson(const EncodedBody& body) {
  Json out = Json::object();
  out["body"] = body.body;
  out["bodyEncoding"] = body.bodyEncoding;
  return out;
}

CommandResult nullOrError(const Result<void>& result) {
  if (!result) return fail(result.error());
  return Json(nullptr);
}

std::string text(const Json& args, const char* name) { return args.at(name).get<std::string>(); }

}  // namespace

void registerHttpCommands(Bridge& bridge, HttpCancelRegistry& registry) {
  const auto checkPayload = [](const Json& value) -> std::optional<std::string> {
    Result<HttpRequestPayload> payload = decodeHttpRequestPayload(value);
    if (!payload) return payload.error();
    return std::nullopt;
  };
  bridge.add("execute_http", {{"req", ArgKind::Object, checkPayload}, {"requestId", ArgKind::String}},
             [&registry](const Json& args, const CommandContext&) -> CommandResult {
               Result<HttpRequestPayload> payload = decodeHttpRequestPayload(args.at("req"));
               if (!payload) return fail(payload.error());
               return executeHttp(*payload, text(args, "requestId"), registry);
             });

  bridge.add("cancel_http_request", {{"requestId", ArgKind::String}},
             [&registry](const Json& args, const CommandContext&) -> CommandResult {
               return nullOrError(cancelHttpRequest(text(args, "requestId"), registry));
             });

  bridge.add("read_response_spill", {{"spillPath", ArgKind::String}, {"contentType", ArgKind::String}},
             [](const Json& args, const CommandContext&) -> CommandResult {
               Result<EncodedBody> body = readResponseSpill(text(args, "spillPath"), text(args, "contentType"));
               if (!body) return fail(body.error());
               return encodedBodyJson(*body);
             });

  bridge.add("read_response_spill_range",
             {{"spillPath", ArgKind::String},
              {"byteOffset", ArgKind::UnsignedInteger},
              {"byteLength", ArgKind::UnsignedInteger},
              {"contentType", ArgKind::String}},
             [](const Json& args, const CommandContext&) -> CommandResult {
               Result<EncodedBody> body =
                   readResponseSpillRange(text(args, "spillPath"), args.at("byteOffset").get<std::uint64_t>(),
                                          args.at("byteLength").get<std::uint64_t>(), text(args, "contentType"));
               if (!body) return fail(body.error());
               return encodedBodyJson(*body);
             });

  bridge.add("write_response_spill_to_file", {{"spillPath", ArgKind::String}, {"destPath", ArgKind::String}},
             [](const Json& args, const CommandContext&) -> CommandResult {
               return nullOrError(writeResponseSpillToFile(text(args, "spillPath"), text(args, "destPath")));
             });

  bridge.add("delete_response_spill", {{"spillPath", ArgKind::String}},
             [](const Json& args, const CommandContext&) -> CommandResult {
               return nullOrError(deleteResponseSpill(text(args, "spillPath")));
             });

  bridge.add("write_text_file", {{"path", ArgKind::String}, {"contents", ArgKind::String}},
             [](const Json& args, const CommandContext&) -> CommandResult {
               return nullOrError(writeTextFile(text(args, "path"), text(args, "contents")));
             });
}

}  // namespace vexlo::host::http
