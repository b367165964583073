// Bulk paste of KEY=value lines: the parser, and replacing or merging the result into a variable list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/records/records.h"

namespace vexlo::core::environments {

struct PastedVariable {
  std::string key;
  std::string value;
  int line = 0;  // 1-based line number of its first occurrence
  bool secret = false;
  bool operator==(const PastedVariable&) const = default;
};

struct SkippedLine {
  int line = 0;
  std::string text;    // the line as pasted
  std::string reason;  // "Expected KEY=value or KEY: value" or "Missing variable name"
  bool operator==(const SkippedLine&) const = default;
};

struct BulkPasteResult {
  std::vector<PastedVariable> variables;
  std::vector<SkippedLine> skipped;
};

inline constexpr const char* kExpectedKeyValue = "Expected KEY=value or KEY: value";
inline constexpr const char* kMissingVariableName = "Missing variable name";

// Reads .env-style text: blank and comment lines ("#", "//") are ignored, a leading "export " is
// dropped, the line splits at "=" or ":" (whichever comes first), quotes around key and value go.
// A key repeated in another letter case only replaces the earlier value.
BulkPasteResult parseBulkPaste(std::string_view text);

// Whether a whole key names a credential (token, password, api_key, client-secret, …), ignoring case.
bool isSecretName(std::string_view key);

// The parsed variables as records: a new id each, enabled.
std::vector<records::Variable> pastedToVariables(const std::vector<PastedVariable>& pasted);

enum class PasteMode { Replace, Merge };

// The list to store after pasting into `existing`. Replace takes the pasted list; merge updates
// variables of the same key (ignoring case) in place, keeping their id and their secrecy, and
// appends new keys. Either way rows without key and value are dropped.
std::vector<records::Variable> applyBulkPaste(const std::vector<records::Variable>& existing,
                                              const std::vector<records::Variable>& pasted, PasteMode mode);

}  // namespace vexlo::core::environments
