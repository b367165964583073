// Colouring of snippet code one line at a time, by a small tokeniser per target family.
#include "interop/snippets/code_colouring.h"

#include <QSet>
#include <QString>

namespace vexlo::interop::snippets {
namespace {

using core::syntax::SyntaxKind;
using core::syntax::SyntaxSpan;

// Builds the set from ASCII literals; fromLatin1 suffices because every word listed below is plain
// ASCII.
QSet<QString> words(std::initializer_list<const char*> list) {
  QSet<QString> out;
  for (const char* word : list) out.insert(QString::fromLatin1(word));
  return out;
}

// The words each family's generators write that read as the language's own (declarations,
// control flow, literals), not every keyword the language has.
const QSet<QString>& keywords(CodeFamily family) {
  // Each set is a function-local static, built once on the first call and shared by every later
  // call. Lookups are case-sensitive, so Python's set holds "True" and R's holds "TRUE", and a
  // lower-case "true" stays uncoloured in those families.
  static const QSet<QString> javascript =
      words({"async",  "await", "break",    "catch", "class",  "const",  "else",      "export", "false",
             "for",    "from",  "function", "if",    "import", "let",    "new",       "null",   "require",
             "return", "this",  "throw",    "true",  "try",    "typeof", "undefined", "var",    "while"});
  static const QSet<QString> python =
      words({"and", "as",     "def",  "elif", "else", "except", "False", "for",    "from", "if",  "import", "in",
             "is",  "lambda", "None", "not",  "or",   "pass",   "raise", "return", "True", "try", "while",  "with"});
  static const QSet<QString> dart =
      words({"async", "await", "catch", "class", "const", "else", "false", "final", "Future", "if", "import", "main",
             "new", "null", "return", "true", "try", "var", "void"});
  static const QSet<QString> jvm =
      words({"catch",   "class",   "else",   "false",  "final",  "fun",    "if",   "import", "new", "null", "object",
             "package", "private", "public", "return", "static", "throws", "true", "try",    "val", "var",  "void"});
  static const QSet<QString> csharp =
      words({"async", "await", "class", "else", "false", "if", "namespace", "new", "null", "public", "return", "static",
             "string", "true", "using", "var", "void"});
  static const QSet<QString> php = words({"array", "catch", "echo", "else", "false", "function", "if", "new", "null",
                                          "php", "require", "require_once", "return", "true", "try", "use"});
  static const QSet<QString> go = words({"defer", "else", "err", "false", "for", "func", "if", "import", "nil",
                                         "package", "range", "return", "true", "var"});
  static const QSet<QString> ruby =
      words({"class", "def", "do", "else", "end", "false", "if", "new", "nil", "puts", "require", "return", "true"});
  static const QSet<QString> rust = words({"async", "await", "Err", "false", "fn", "impl", "let", "match", "mut",
                                           "None", "Ok", "pub", "return", "Some", "struct", "true", "use"});
  static const QSet<QString> swift =
      words({"await", "else", "false", "func", "guard", "if", "import", "let", "nil", "return", "true", "try", "var"});
  static const QSet<QString> shell = words({"curl", "echo", "export", "http", "then", "fi", "if", "wget"});
  // For the Http family only the upper-case method names and "HTTP" are keywords, so "get" or
  // "http" in lower case stays plain.
  static const QSet<QString> http = words({"DELETE", "GET", "HEAD", "HTTP", "OPTIONS", "PATCH", "POST", "PUT"});
  static const QSet<QString> r = words({"else", "FALSE", "function", "if", "library", "NULL", "return", "TRUE"});
  static const QSet<QString> powershell = words({"else", "false", "function", "if", "param", "return", "true", "null"});
  static const QSet<QString> objc =
      words({"else", "if", "int", "nil", "NO", "return", "self", "void", "YES", "import", "interface", "end"});
  static const QSet<QString> ocaml =
      words({"begin", "else", "end", "false", "fun", "if", "in", "let", "match", "open", "then", "true", "with"});
  // Every family but JavaScript has its own case; JavaScript breaks out to the shared return
  // below, as does a value outside the enum.
  switch (family) {
    case CodeFamily::Python: return python;
    case CodeFamily::Dart: return dart;
    case CodeFamily::Jvm: return jvm;
    case CodeFamily::CSharp: return csharp;
    case CodeFamily::Php: return php;
    case CodeFamily::Go: return go;
    case CodeFamily::Ruby: return ruby;
    case CodeFamily::Rust: return rust;
    case CodeFamily::Swift: return swift;
    case CodeFamily::Shell: return shell;
    case CodeFamily::Http: return http;
    case CodeFamily::R: return r;
    case CodeFamily::PowerShell: return powershell;
    case CodeFamily::ObjectiveC: return objc;
    case CodeFamily::OCaml: return ocaml;
    case CodeFamily::JavaScript: break;
  }
  return javascript;
}

// "$" counts as a word start, so "$x" is read as one word. Only ASCII letters count; a non-ASCII
// letter ends a word and is then skipped one code unit at a time by the main loop.
bool isWordStart(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isWordChar(QChar c) { return isWordStart(c) || isDigit(c); }
// Only space and tab count, because colourCodeLine receives a line without its line break.
bool isSpace(QChar c) { return c == u' ' || c == u'\t'; }

// In these families "#" also appears inside words, so only a "#" at the line start or after a
// space or tab opens a comment; Python treats any "#" reached outside a string as one.
bool hashStartsComment(CodeFamily family) {
  return family == CodeFamily::Shell || family == CodeFamily::R || family == CodeFamily::PowerShell;
}

}  // namespace

// Prefixes are tested in a fixed order and the first match wins; an id matching nothing, the empty
// id included, falls back to JavaScript. "ruby-…" cannot match the "r-" test because its second
// character is not "-".
CodeFamily codeFamily(std::string_view id) {
  const auto starts = [&](std::string_view prefix) { return id.starts_with(prefix); };
  if (starts("javascript-") || starts("nodejs-")) return CodeFamily::JavaScript;
  if (starts("python-")) return CodeFamily::Python;
  if (starts("dart-")) return CodeFamily::Dart;
  if (starts("java-") || starts("kotlin-")) return CodeFamily::Jvm;
  if (starts("csharp-")) return CodeFamily::CSharp;
  if (starts("php-")) return CodeFamily::Php;
  if (starts("go-")) return CodeFamily::Go;
  if (starts("ruby-")) return CodeFamily::Ruby;
  if (starts("rust-")) return CodeFamily::Rust;
  if (starts("swift-")) return CodeFamily::Swift;
  if (id == "curl" || id == "postman-cli" || starts("shell-") || id == "c-libcurl") return CodeFamily::Shell;
  if (id == "http") return CodeFamily::Http;
  if (starts("r-")) return CodeFamily::R;
  if (starts("powershell-")) return CodeFamily::PowerShell;
  if (starts("objc-")) return CodeFamily::ObjectiveC;
  if (starts("ocaml-")) return CodeFamily::OCaml;
  return CodeFamily::JavaScript;
}

// Offsets are QStringView indices (UTF-16 code units). Spans are appended left to right without
// clearing `out`, and they never overlap because each branch moves `i` past everything its span
// covers.
void colourCodeLine(CodeFamily family, QStringView line, std::vector<SyntaxSpan>& out) {
  const QSet<QString>& keywordSet = keywords(family);
  const int n = static_cast<int>(line.size());
  int i = 0;
  while (i < n) {
    const QChar c = line[i];
    // The comment test runs before the string test, but a "#" or "//" inside quotes is never
    // reached here, because the string branch jumps over the whole quoted text.
    const bool comment = (family == CodeFamily::Python && c == u'#') ||
                         (hashStartsComment(family) && c == u'#' && (i == 0 || isSpace(line[i - 1]))) ||
                         (family != CodeFamily::Python && c == u'/' && i + 1 < n && line[i + 1] == u'/');
    if (comment) {
      // The comment runs to the end of the line, so the function returns without tokenising
      // anything after it.
      out.push_back({i, n - i, SyntaxKind::Comment});
      return;
    }
    if (c == u'"' || c == u'\'' || c == u'`') {
      int j = i + 1;
      while (j < n && line[j] != c) j += line[j] == u'\\' ? 2 : 1;
      // Takes in the closing quote and clamps an unclosed string to the line end. Example: for
      // `'ab`, n = 3, j stops at 3, min(3, 4) = 3, and the span is {0, 3}.
      j = std::min(n, j + 1);
      out.push_back({i, j - i, SyntaxKind::String});
      i = j;
      continue;
    }
    // A number may start only at a digit whose left neighbour is not a word character; digits
    // inside identifiers are consumed by the word branch instead.
    if (isDigit(c) && (i == 0 || !isWordChar(line[i - 1]))) {
      int j = i + 1;
      while (j < n && (isDigit(line[j]) || line[j] == u'.')) ++j;
      out.push_back({i, j - i, SyntaxKind::Number});
      i = j;
      continue;
    }
    if (isWordStart(c)) {
      int j = i + 1;
      while (j < n && isWordChar(line[j])) ++j;
      // A word that is not in the family's set still advances `i` as a whole, but gets no span.
      if (keywordSet.contains(line.mid(i, j - i).toString())) out.push_back({i, j - i, SyntaxKind::Keyword});
      i = j;
      continue;
    }
    // Operators, brackets, white space and non-ASCII characters get no span.
    ++i;
  }
}

}  // namespace vexlo::interop::snippets
