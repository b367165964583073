// The JSON check of a raw body: where the first fault is and what it is, with {{name}} placeholders read as values.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace vexlo::core::syntax {

struct JsonProblem {
  int line;    // 1-based
  int column;  // 1-based, in characters (code points) of the line
  std::string text;
  bool operator==(const JsonProblem&) const = default;
};

// Nothing for a blank text or valid JSON. Every placeholder counts as null (as it will hold a value
// once substituted), inside strings as well, and keeps its width so positions match the text shown.
// Lines end at "\n". A text that is not UTF-8 counts each broken sequence as one character.
std::optional<JsonProblem> checkJson(std::string_view utf8);

// "Line <line>, column <column>: <text>", for the status strip under the editor.
QString jsonProblemText(const JsonProblem& problem);

}  // namespace vexlo::core::syntax
