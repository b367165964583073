// The snippet request model, the per-target settings with their normalisation and storage, and the
// conversion of a draft into the model.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/json.h"
#include "core/local_storage.h"
#include "core/records/records.h"

namespace vexlo::interop::snippets {

using Pair = std::pair<std::string, std::string>;

struct FormRow {
  std::string key;
  std::string value;  // a file row's path
  bool isFile = false;
  bool operator==(const FormRow&) const = default;
};

// What every target renders: the draft with auth applied and the query rows folded into the URL.
struct SnippetRequest {
  std::string method;
  std::string url;
  std::vector<Pair> headers;
  std::optional<std::string> rawBody;  // only for mode "raw"
  std::string rawLanguage;
  std::vector<FormRow> form;
  std::vector<Pair> urlencoded;
  bool operator==(const SnippetRequest&) const = default;
};

// `collectionAuth` is the auth of the draft's collection; nothing when the collection is not found
// (an inheriting draft then sends no auth).
SnippetRequest buildSnippetRequest(const core::records::Request& draft,
                                   const std::optional<core::records::RequestAuth>& collectionAuth);

// Header keys and values, the raw body and the row keys and values, trimmed (JavaScript's set).
SnippetRequest trimmed(SnippetRequest request);

struct SnippetSettings {
  int indentCount = 2;              // 0..16; 0 means the language's default
  bool indentTab = false;           // "Tab" or "Space"
  std::int64_t requestTimeout = 0;  // milliseconds; 0 means none
  bool trimRequestBody = true;
  bool includeBoilerplate = false;
  bool followRedirect = true;
  bool operator==(const SnippetSettings&) const = default;
};

// A settings object as stored (any JSON) made valid field by field.
SnippetSettings normalizeSettings(const core::Json& stored);
core::Json toJson(const SnippetSettings& settings);

// Local-storage keys of the chosen target and of the settings of every target.
inline const QString kTargetStorageKey = QStringLiteral("vexlo.codeSnippetTarget");
inline const QString kSettingsStorageKey = QStringLiteral("vexlo.codeSnippetSettings");
inline constexpr const char* kDefaultTarget = "javascript-fetch";

// The stored target id; a missing or unknown one gives "javascript-fetch".
std::string loadTarget(const core::LocalStorage& storage);
void saveTarget(core::LocalStorage& storage, const std::string& targetId);
// The stored settings of one target, normalised; defaults when none or the text is unreadable.
SnippetSettings loadSettings(const core::LocalStorage& storage, const std::string& targetId);
// Stores one target's settings beside the others (an unreadable stored text is replaced).
void saveSettings(core::LocalStorage& storage, const std::string& targetId, const SnippetSettings& settings);

}  // namespace vexlo::interop::snippets
