// Colouring of snippet code one line at a time, by a small tokeniser per target family.
#pragma once

#include <QStringView>

#include <string_view>
#include <vector>

#include "core/syntax/highlight.h"

namespace vexlo::interop::snippets {

enum class CodeFamily {
  JavaScript,  // JavaScript and NodeJS, and any target without a family of its own
  Python,
  Dart,
  Jvm,  // Java and Kotlin
  CSharp,
  Php,
  Go,
  Ruby,
  Rust,
  Swift,
  Shell,  // curl, postman-cli, the Shell targets and c-libcurl (mostly a command line)
  Http,
  R,
  PowerShell,
  ObjectiveC,
  OCaml,
};

CodeFamily codeFamily(std::string_view targetId);

// Appends the spans of one line (without its line break): comments to the end of the line ("#"
// for Python; "#" at the line start or after white space for shell, R and PowerShell; "//" for
// every family but Python), strings in single, double or back quotes (a backslash escapes the next
// character; an unclosed one runs to the end of the line), numbers (a digit not preceded by a
// letter, digit, "_" or "$", then digits and dots) and the family's keywords. Kinds used:
// Comment, String, Number, Keyword.
void colourCodeLine(CodeFamily family, QStringView line, std::vector<core::syntax::SyntaxSpan>& out);

}  // namespace vexlo::interop::snippets
