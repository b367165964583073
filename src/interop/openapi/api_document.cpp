// Document recognition for the OpenAPI loader: swaggerDoc scripts, JSON, then YAML.
#include "interop/openapi/api_document.h"

#include "core/json_reader.h"
#include "core/text/white_space.h"
#include "interop/openapi/yaml_json.h"

namespace vexlo::interop::openapi {

bool isOpenApiDocument(const core::Json& value) {
  if (!value.is_object()) return false;
  const auto paths = value.find("paths");
  if (paths == value.end() || !paths->is_object()) return false;
  const auto openapi = value.find("openapi");
  if (openapi != value.end() && openapi->is_string() && openapi->get_ref<const std::string&>().starts_with('3')) {
    return true;
  }
  const auto swagger = value.find("swagger");
  return swagger != value.end() && swagger->is_string() && swagger->get_ref<const std::string&>() == "2.0";
}

std::optional<std::string_view> swaggerDocSlice(std::string_view body) {
  constexpr std::string_view kMarker = "\"swaggerDoc\"";
  const std::size_t marker = body.find(kMarker);
  if (marker == std::string_view::npos) return std::nullopt;
  const std::size_t open = body.find('{', marker + kMarker.size());
  if (open == std::string_view::npos) return std::nullopt;
  // Braces inside strings count too: the document is written by JSON.stringify into the script,
  // and a page that is not is not worth a JavaScript parser.
  std::size_t depth = 0;
  for (std::size_t i = open; i < body.size(); ++i) {
    if (body[i] == '{') {
      ++depth;
    } else if (body[i] == '}' && --depth == 0) {
      return body.substr(open, i - open + 1);
    }
  }
  return std::nullopt;
}

BodyVerdict examineDocumentBody(std::string_view location, std::string_view body) {
  if (core::text::isJsBlank(body)) return {std::nullopt, "empty body"};
  if (location.ends_with(".js") || body.find("\"swaggerDoc\"") != std::string_view::npos) {
    if (std::optional<std::string_view> slice = swaggerDocSlice(body)) {
      core::Json document = core::readJson(*slice);
      if (isOpenApiDocument(document)) return {std::move(document), {}};
    }
    return {std::nullopt, "no swaggerDoc"};
  }
  core::Json parsed = core::readJson(body);
  if (!parsed.is_discarded()) {
    if (isOpenApiDocument(parsed)) return {std::move(parsed), {}};
    return {std::nullopt, "JSON is not OpenAPI/Swagger"};
  }
  // A YAML scalar is what any prose or HTML page reads as, so only a mapping or a sequence counts
  // as YAML that is not a document; everything else is text that is not JSON.
  if (std::optional<core::Json> yaml = yamlToJson(body); yaml && (yaml->is_object() || yaml->is_array())) {
    if (isOpenApiDocument(*yaml)) return {std::move(*yaml), {}};
    return {std::nullopt, "YAML is not OpenAPI/Swagger"};
  }
  return {std::nullopt, "not JSON"};
}

std::string triedNote(std::string_view location, std::string_view reason) {
  std::string note(location);
  note += " \u2192 ";
  note += reason;
  return note;
}

std::string loadFailureMessage(std::string_view firstLine, const std::vector<std::string>& notes) {
  std::string message(firstLine);
  message += "\nTried:\n";
  for (std::size_t i = 0; i < notes.size() && i < kMaxTriedNotes; ++i) {
    if (i > 0) message += '\n';
    message += notes[i];
  }
  return message;
}

}  // namespace vexlo::interop::openapi
