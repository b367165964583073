// Pretty-printing of response text (JSON beautified, markup reflowed), the Raw pane's elision and
// the Preview pane's choice of rendering.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

#include "core/viewer/body_text.h"

namespace vexlo::core::viewer {

// Above this many characters no pretty-printing or colouring is tried.
inline constexpr qsizetype kHighlightLimit = 500'000;
// Above this many characters markup is not split into lines.
inline constexpr qsizetype kReflowLimit = 256'000;
// Above this many characters Preview shows no JSON tree.
inline constexpr qsizetype kJsonTreeLimit = 512 * 1024;
// Raw shows the first and last 2,000 lines of a text with this many lines or more.
inline constexpr qsizetype kElisionLines = 4'000;
inline constexpr qsizetype kElisionKeptLines = 2'000;
// Raw shows the first and last characters of a long text on few lines (minified).
inline constexpr qsizetype kMinifiedKeptChars = 120'000;
inline constexpr qsizetype kMinifiedMaxLines = 8;

// The text without a leading byte-order mark.
QString withoutBom(const QString& text);

// How a text is coloured.
enum class TextKind { Json, Markup, Plain };

struct PrettyText {
  QString text;
  bool jsonPrinted = false;  // the text was JSON and was beautified
  bool markup = false;       // the markup rule applied (reflowed or not)
};
PrettyText prettyPrint(const QString& text, std::string_view contentType);

// The JSON text re-indented with two spaces through a parse, or nothing when it does not parse.
std::optional<std::string> reindentJson(std::string_view json);

// How the Pretty pane colours a pretty-printed text (only below kHighlightLimit and outside the
// truncated and browsing views).
TextKind colourKind(const PrettyText& pretty, std::string_view contentType);

// Every ">", white space, "<" becomes ">", line break, "<"; then runs of three or more line breaks
// become one. Texts above kReflowLimit stay as they are.
QString reflowMarkup(const QString& text);

// The Raw pane's text: long texts keep their first and last lines (or characters, for a minified
// text) around a line saying what was left out.
QString elideForRaw(const QString& text);

// What the Preview pane shows.
struct PreviewPlan {
  enum class Kind {
    Notice,    // only `notice`
    Image,     // `imageUrl`
    JsonTree,  // a tree of the parsed text
    Pretty,    // the Pretty rendering, headed by `notice` when it is not empty
    Html,      // `html` in a renderer without scripts or network
  };
  Kind kind = Kind::Pretty;
  QString notice;
  QString imageUrl;
  QString html;
};
// `shown` is the body text on screen, `pretty` its pretty-printed form; `theme` "dark" or "light".
PreviewPlan planPreview(BodyMode mode, const records::ResponseRecord& response, const QString& shown,
                        const PrettyText& pretty, const QString& theme);

// Inserts `<meta name="color-scheme" content="<theme>">` after the opening head tag, else after a
// leading doctype, else at the start.
QString insertColorSchemeMeta(const QString& html, const QString& theme);
// The HTML with every resource that would come from elsewhere (image sources, CSS urls that are not
// data URLs) disarmed, so the preview never reaches the network or the disk.
QString withoutRemoteResources(const QString& html);

}  // namespace vexlo::core::viewer
