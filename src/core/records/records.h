// The plain records the whole application passes around: workspaces, collections, folders, requests, variables,
// environments, history, responses, tabs.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/records/opt_string.h"

namespace vexlo::core::records {

inline constexpr int MAX_FOLDER_DEPTH = 5;
inline constexpr int HISTORY_LIMIT = 500;
inline constexpr std::int64_t LARGE_BODY_BYTES = 2 * 1024 * 1024;
inline constexpr int UNDO_TOAST_MS = 5000;
inline constexpr int TOMBSTONE_DAYS = 30;

// Field defaults shared by new records and by the decoders, which give them to missing or damaged fields.
inline constexpr std::int64_t DEFAULT_TIMEOUT_MS = 30000;
inline constexpr std::string_view DEFAULT_METHOD = "GET";
inline constexpr std::string_view DEFAULT_BODY_MODE = "none";
inline constexpr std::string_view DEFAULT_RAW_LANGUAGE = "json";
inline constexpr std::string_view DEFAULT_REQUEST_AUTH = "inherit";  // a request uses its collection's auth
inline constexpr std::string_view DEFAULT_COLLECTION_AUTH = "none";  // a collection has nothing to inherit from
inline constexpr std::string_view DEFAULT_FORM_ROW_TYPE = "text";
inline constexpr std::string_view DEFAULT_BODY_ENCODING = "utf8";

struct Workspace {
  std::string id;
  std::string name;
  bool isPersonal = false;
  OptString createdBy;
  std::string createdAt;
  bool operator==(const Workspace&) const = default;
};

struct KeyValueRow {
  std::string id;
  std::string key;
  std::string value;
  bool enabled = true;
  bool operator==(const KeyValueRow&) const = default;
};

struct FormDataRow {
  std::string id;
  std::string key;
  std::string value;
  bool enabled = true;
  std::string type{DEFAULT_FORM_ROW_TYPE};  // "text" or "file"
  OptString filePath;
  OptString fileName;
  bool operator==(const FormDataRow&) const = default;
};

struct RequestBody {
  std::string mode{DEFAULT_BODY_MODE};  // "none", "raw", "form-data", "urlencoded"
  std::string rawLanguage{DEFAULT_RAW_LANGUAGE};
  OptString raw;
  std::optional<std::vector<FormDataRow>> formData;
  std::optional<std::vector<KeyValueRow>> urlencoded;
  bool operator==(const RequestBody&) const = default;
};

struct RequestAuth {
  std::string type{DEFAULT_REQUEST_AUTH};  // "inherit", "none", "bearer", "basic", "apikey"
  OptString bearerToken;
  OptString basicUsername;
  OptString basicPassword;
  OptString apiKeyName;
  OptString apiKeyValue;
  OptString apiKeyIn;  // "header" or "query"; absent means "header"
  bool operator==(const RequestAuth&) const = default;
};

// Auth of the given type with no credentials.
inline RequestAuth authOfType(std::string_view type) {
  RequestAuth auth;
  auth.type = type;
  return auth;
}

struct RequestSettings {
  bool followRedirects = true;
  std::int64_t timeoutMs = DEFAULT_TIMEOUT_MS;
  bool verifyTls = true;
  bool operator==(const RequestSettings&) const = default;
};

struct RequestScripts {
  std::string preRequest;
  std::string postResponse;
  bool operator==(const RequestScripts&) const = default;
};

struct Variable {
  std::string id;
  std::string key;
  std::string value;
  bool secret = false;
  bool enabled = true;
  bool operator==(const Variable&) const = default;
};

struct Collection {
  std::string id;
  OptString workspaceId;
  OptString ownerId;
  std::string name = "New Collection";
  std::string description;
  RequestAuth auth = authOfType(DEFAULT_COLLECTION_AUTH);
  std::vector<Variable> variables;
  std::int64_t sortOrder = 0;
  bool favorite = false;
  OptString createdBy;
  OptString updatedBy;
  std::string createdAt;
  std::string updatedAt;
  OptString deletedAt;
  bool operator==(const Collection&) const = default;
};

struct Folder {
  std::string id;
  OptString workspaceId;
  OptString ownerId;
  std::string collectionId;
  OptString parentFolderId;
  std::string name = "New folder";
  std::int64_t sortOrder = 0;
  OptString createdBy;
  OptString updatedBy;
  std::string createdAt;
  std::string updatedAt;
  OptString deletedAt;
  bool operator==(const Folder&) const = default;
};

struct Request {
  std::string id;
  OptString workspaceId;
  OptString ownerId;
  std::string collectionId;  // empty only for an unsaved draft
  OptString folderId;
  std::string name = "New request";
  std::string method{DEFAULT_METHOD};
  std::string url;
  std::vector<KeyValueRow> headers;
  std::vector<KeyValueRow> queryParams;
  RequestBody body;
  RequestAuth auth;
  RequestSettings settings;
  RequestScripts scripts;
  std::int64_t sortOrder = 0;
  OptString createdBy;
  OptString updatedBy;
  std::string createdAt;
  std::string updatedAt;
  OptString deletedAt;
  bool operator==(const Request&) const = default;
};

struct Environment {
  std::string id;
  std::string collectionId;
  std::string name = "New environment";
  std::vector<Variable> variables;
  bool isActive = false;
  std::string createdAt;
  std::string updatedAt;
  OptString cloudUserId;
  bool operator==(const Environment&) const = default;
};

using HeaderPair = std::pair<std::string, std::string>;

struct ResponseRecord {
  int status = 0;
  std::string statusText;
  std::vector<HeaderPair> headers;
  std::string body;
  std::string bodyEncoding{DEFAULT_BODY_ENCODING};  // "utf8" or "base64"
  std::int64_t bodyBytes = 0;
  bool bodyTruncated = false;
  OptString bodySpillPath;
  double latencyMs = 0;
  std::string timestamp;
  std::string contentType;
  std::string finalUrl;
  bool operator==(const ResponseRecord&) const = default;
};

struct HistoryEntry {
  std::string id;
  std::string method;
  std::string url;
  Request request;
  ResponseRecord response;
  std::string createdAt;
  bool operator==(const HistoryEntry&) const = default;
};

// The history the window lists keeps each response's status and timing, not its headers and
// body: a body may be megabytes, 500 entries are kept, and the list never shows one. The file
// keeps the whole response (Repository::getHistoryById).
inline void dropListedResponseContent(HistoryEntry& entry) {
  entry.response.headers = {};
  entry.response.body = {};
}

struct Tab {
  std::string id;
  std::string requestId;
  bool dirty = false;
  std::optional<bool> scratch;
  bool operator==(const Tab&) const = default;
};

struct UiSession {
  int version = 1;
  std::vector<Tab> tabs;
  std::map<std::string, Request> drafts;
  OptString activeTabId;
  OptString activeCollectionId;
  std::vector<std::string> expandedCollectionIds;
  std::map<std::string, ResponseRecord> responses;
  bool operator==(const UiSession&) const = default;
};

// The methods a request may carry, in the order lists show them.
inline const std::vector<std::string>& httpMethods() {
  static const std::vector<std::string> methods{"GET", "POST", "PUT", "PATCH", "DELETE", "HEAD", "OPTIONS"};
  return methods;
}

}  // namespace vexlo::core::records
