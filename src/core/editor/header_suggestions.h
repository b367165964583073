// Suggestions for header names and values as the user types them in the headers table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vexlo::core::editor {

inline constexpr int kPlainSuggestionLimit = 12;

// The rank of a candidate against typed text (both compared lower-cased): equal 0, starts with it 1,
// starts with it once hyphens are dropped from both 2, contains it 3, contains it without hyphens 4;
// -1 when none of these holds.
int suggestionRank(std::string_view candidate, std::string_view typed);

// The default names for an empty key; otherwise the known names ranked against it, by rank then
// name, at most twelve.
std::vector<std::string> headerNameSuggestions(std::string_view typed);

// The values known for the header (name trimmed, case ignored) ranked against the typed value; an
// empty value ranks every value 10. By rank then value, at most twelve; none for unknown headers.
std::vector<std::string> headerValueSuggestions(std::string_view headerName, std::string_view typed);

}  // namespace vexlo::core::editor
