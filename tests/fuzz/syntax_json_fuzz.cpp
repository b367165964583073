// Fuzz target: the JSON check, the beautifier and the colouring scanners on any bytes. The check must
// agree with the full JSON parser where placeholders, lone-surrogate escapes (which the full parser
// refuses and JavaScript accepts), a leading byte-order mark (which it skips) and NUL bytes (where it
// stops reading) are out of play, and numbers beyond a double's range (which JSON allows) aside; the beautifier must
// lay out exactly what the check accepts, keep every token and be stable; the colouring spans must stay in order inside
// the text.
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/json.h"
#include "core/syntax/highlight.h"
#include "core/syntax/json_beautify.h"
#include "core/syntax/json_check.h"
#include "core/text/white_space.h"

namespace {

using namespace vexlo::core::syntax;

// The text without JSON white space outside strings: what the beautifier may not change.
std::string tokensOnly(std::string_view text) {
  std::string out;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      out += c;
      if (c == '\\' && i + 1 < text.size())
        out += text[++i];
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
      out += c;
    } else if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
      out += c;
    }
  }
  return out;
}

// The full parser refuses a number that overflows a double; JSON itself has no such limit.
bool numberOutOfRange(std::string_view text) {
  try {
    const vexlo::core::Json parsed = vexlo::core::Json::parse(text);
    (void)parsed;
  } catch (const vexlo::core::Json::out_of_range&) {
    return true;
  } catch (const vexlo::core::Json::exception&) {
  }
  return false;
}

void checkSpans(const QString& text, const std::vector<SyntaxSpan>& spans) {
  int end = 0;
  for (const SyntaxSpan& span : spans)
    if (span.start < end || span.length <= 0 || span.start + span.length > text.size())
      std::abort();
    else
      end = span.start + span.length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto problem = checkJson(text);
  const bool blank = vexlo::core::text::isJsBlank(text);
  const bool bom = text.starts_with("\xEF\xBB\xBF");
  const bool plain = !bom && text.find("{{") == std::string_view::npos && text.find("\\u") == std::string_view::npos &&
                     text.find('\0') == std::string_view::npos;
  if (plain && !blank && problem.has_value() == vexlo::core::Json::accept(text) && !numberOutOfRange(text))
    std::abort();
  if (problem && (problem->line < 1 || problem->column < 1)) std::abort();

  const auto beautified = beautifyJson(text);
  if (!bom && beautified.has_value() != (!problem && !blank)) std::abort();
  if (beautified) {
    if (checkJson(*beautified) || beautifyJson(*beautified) != *beautified) std::abort();
    if (text.find("{{") == std::string_view::npos && tokensOnly(bom ? text.substr(3) : text) != tokensOnly(*beautified))
      std::abort();
  }

  const QString unicode = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  checkSpans(unicode, highlightJson(unicode));
  checkSpans(unicode, highlightXml(unicode));
  return 0;
}
