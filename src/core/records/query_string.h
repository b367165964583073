// Keeping a URL's query string and a request's query rows in step: splitting, encoding, building, parsing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/records.h"

namespace vexlo::core::records {

struct UrlParts {
  std::string base;   // everything before the first "?" of the part before the hash
  std::string query;  // after that "?", without it
  std::string hash;   // from the first "#" on, "#" included
  bool operator==(const UrlParts&) const = default;
};

UrlParts splitUrl(std::string_view url);

// Percent-encodes every byte except A–Z a–z 0–9 - _ . ! ~ * ' ( ), upper-case hex; spaces become "+".
std::string encodeQueryComponent(std::string_view text);
// "+" becomes a space, then percent-decoding; a malformed escape or an escape sequence that is not
// valid UTF-8 leaves the text exactly as given (its "+" signs kept).
std::string decodeQueryComponent(std::string_view text);

// Percent-encoding and decoding as the URI component functions of scripts do: the same kept
// characters as encodeQueryComponent but a space as "%20"; decoding leaves "+" alone and fails
// (nothing) on a malformed escape or an escaped sequence that is not valid UTF-8.
std::string encodeUriComponent(std::string_view text);
std::optional<std::string> decodeUriComponent(std::string_view text);

// Enabled rows with a non-empty key as key=value pairs joined with "&".
std::string buildQueryString(const std::vector<KeyValueRow>& rows);
// Replaces whatever query the URL had by the one built from the rows (no "?" when it is empty).
std::string applyQueryRows(std::string_view url, const std::vector<KeyValueRow>& rows);

// Rows for a query string, keeping the identity of the previous rows where keys match.
// Only enabled previous rows are matched by key: disabled rows are not part of the URL, so they are
// all appended afterwards unchanged (when their key is not empty). A key typed into the URL that a
// disabled row also has becomes a new enabled row beside it. Every id therefore appears once.
std::vector<KeyValueRow> parseQueryRows(std::string_view query, const std::vector<KeyValueRow>& previous);
std::vector<KeyValueRow> rowsFromUrl(std::string_view url, const std::vector<KeyValueRow>& previous);

}  // namespace vexlo::core::records
