// The JSON check of a raw body.
#include "core/syntax/json_check.h"

#include <algorithm>

#include "core/syntax/internal/json_scanner.h"
#include "core/syntax/internal/placeholder_view.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"

namespace vexlo::core::syntax {
namespace {

using internal::JsonFailure;

// A scanJson sink that accepts every token, so the scan only looks for the first failure and
// builds nothing.
struct ValidateOnly {
  bool open(char) { return true; }
  bool close(char, bool) { return true; }
  bool key(std::size_t, std::size_t) { return true; }
  bool value(std::size_t, std::size_t) { return true; }
  bool comma() { return true; }
};

// Gives the message for a scanner failure. NotValid, Stopped and any kind not listed fall through
// to the generic "not valid JSON".
const char* failureText(JsonFailure kind) {
  switch (kind) {
    case JsonFailure::UnclosedString: return "string isn't closed";
    case JsonFailure::EndsEarly: return "JSON ends too early";
    case JsonFailure::ExpectedKey: return "expected a key in double quotes";
    case JsonFailure::MissingCommaOrBrace: return "missing comma or }";
    case JsonFailure::MissingCommaOrBracket: return "missing comma or ]";
    case JsonFailure::MissingColon: return "missing : after key";
    case JsonFailure::ExtraText: return "extra text after the JSON";
    case JsonFailure::ControlInString: return "line break or tab inside a string";
    case JsonFailure::BadEscape: return "bad escape in a string";
    case JsonFailure::UnexpectedCharacter: return "unexpected character";
    case JsonFailure::NotValid:
    case JsonFailure::Stopped: break;
  }
  return "not valid JSON";
}

// The 1-based line and column of a byte offset, the column counted in characters.
std::pair<int, int> lineAndColumn(std::string_view text, std::size_t offset) {
  const std::string_view before = text.substr(0, offset);
  const auto line = 1 + std::count(before.begin(), before.end(), '\n');
  const std::size_t lastBreak = before.rfind('\n');
  const std::size_t lineStart = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
  long long column = 1;
  // A length of zero marks a broken sequence. It is stepped over by its reported byte count, or by
  // one byte at least, so the loop always advances and each broken sequence counts as one column.
  for (std::size_t i = lineStart; i < offset; ++column) {
    std::size_t invalid = 0;
    const std::size_t length = text::utf8SequenceLength(text, i, invalid);
    i += length != 0 ? length : std::max<std::size_t>(invalid, 1);
  }
  return {static_cast<int>(line), static_cast<int>(column)};
}

}  // namespace

std::optional<JsonProblem> checkJson(std::string_view utf8) {
  // A blank text is not a fault, and it is checked before any scan.
  if (text::isJsBlank(utf8)) return std::nullopt;
  const std::vector<internal::PlaceholderSpan> spans = internal::placeholderSpans(utf8);
  ValidateOnly sink;
  std::optional<internal::JsonScanFailure> failure;
  // Without placeholders the text is scanned as it is, with no copy.
  if (spans.empty()) {
    failure = internal::scanJson(utf8, sink);
  } else {
    // The view keeps every byte offset, so the failure offset it reports also indexes the original
    // text.
    const std::string view = internal::nullPaddedView(utf8, spans);
    failure = internal::scanJson(view, sink);
  }
  if (!failure) return std::nullopt;
  // Line and column are counted in the original text, so a placeholder's own characters count as
  // shown, not as their padding.
  const auto [line, column] = lineAndColumn(utf8, failure->offset);
  return JsonProblem{line, column, failureText(failure->kind)};
}

QString jsonProblemText(const JsonProblem& problem) {
  return QStringLiteral("Line %1, column %2: %3")
      .arg(problem.line)
      .arg(problem.column)
      .arg(QString::fromStdString(problem.text));
}

}  // namespace vexlo::core::syntax
