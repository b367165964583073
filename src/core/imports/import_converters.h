// The readers an import store is given: core holds no format knowledge, so the converters come in as functions.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/json.h"
#include "core/records/records.h"
#include "core/result.h"

namespace vexlo::core::imports {

// Everything a collection import makes, nothing stored yet; folders and requests in the order
// they were made, exactly one environment.
struct ImportedCollection {
  records::Collection collection = {};
  std::vector<records::Folder> folders = {};
  std::vector<records::Request> requests = {};
  records::Environment environment = {};
  // The success notification, composed by the format's reader.
  std::string successMessage = {};
};

enum class PostmanFileKind { Collection, Environment, Unrecognised };

// What the cURL tab shows before anything is stored.
struct CurlPreview {
  std::string method = {};
  std::string url = {};
  std::string name = {};
  int headerCount = 0;
  int queryCount = 0;
  std::string bodyMode = {};
  std::string authType = {};
  std::vector<std::string> warnings = {};
};

struct CurlBuild {
  records::Request request = {};  // only the fields a command sets; the store fills the rest
  std::string environmentName = {};
  std::vector<records::Variable> variables = {};
  CurlPreview preview;
};

struct CurlFailure {
  std::string message = {};
  std::string hint = {};
  std::vector<std::string> warnings = {};
};

using CurlOutcome = std::variant<CurlBuild, CurlFailure>;

// An OpenAPI or Swagger document found for what the user entered.
struct OpenApiDocument {
  std::string sourceUrl = {};
  std::string resolvedUrl = {};
  Json document = {};
};

struct Converters {
  // A chosen file's text as JSON, or the parser's message.
  std::function<Result<Json>(std::string_view text)> parsePostmanJson;
  std::function<PostmanFileKind(const Json& file)> recognisePostmanFile;
  std::function<ImportedCollection(const Json& file, const records::OptString& workspaceId,
                                   const records::OptString& ownerId)>
      convertPostmanCollection;
  std::function<records::Environment(const Json& file, const std::string& collectionId)> convertPostmanEnvironment;
  std::function<std::string(const records::Environment& environment)> environmentImportedMessage;
  // Parses and builds a command, templated or plain.
  std::function<CurlOutcome(std::string_view text, bool templated)> buildCurl;
  // Finds and downloads a document; blocks for as long as the downloads take (never on the UI thread).
  std::function<Result<OpenApiDocument>(std::string_view location)> loadOpenApiDocument;
  std::function<ImportedCollection(const OpenApiDocument& loaded, const records::OptString& workspaceId,
                                   const records::OptString& ownerId)>
      convertOpenApiDocument;
};

}  // namespace vexlo::core::imports
