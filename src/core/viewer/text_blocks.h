// Splitting a pane's text into blocks that a list view lays out only while on screen, their styled
// form with colour runs, and find-in-response over the text.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace vexlo::core::viewer {

inline constexpr int kBlockLines = 200;
// A block never holds more characters than this (laying out a block is the one piece of a response
// the UI thread does, and it grows with the characters): a single long line (a minified body) is cut into
// several blocks, so no one block costs the layout engine much.
inline constexpr qsizetype kBlockChars = 4'000;

struct TextBlock {
  qsizetype start = 0;   // offset in the pane's text (UTF-16 units)
  qsizetype length = 0;  // without the line break that separates it from the next block
  int firstLine = 1;     // 1-based number of its first line
  int lines = 1;
  bool continuesLine = false;  // starts in the middle of a line cut by kBlockChars
  bool operator==(const TextBlock&) const = default;
};
// Blocks of at most `maxLines` lines and `maxChars` characters; every character of the text belongs
// to exactly one block except the line breaks between blocks.
std::vector<TextBlock> splitIntoBlocks(const QString& text, int maxLines = kBlockLines,
                                       qsizetype maxChars = kBlockChars);
// The gutter's numbers of a block, one per line.
QString lineNumbersOf(const TextBlock& block);
// The length in characters of the text's longest line (the width of an unwrapped pane).
qsizetype longestLine(const QString& text);

// A coloured stretch of the text; `role` indexes the palette the styled text is made with.
struct ColourRun {
  qsizetype start = 0;
  qsizetype length = 0;
  int role = 0;
};
// The block as styled text (HTML for a rich-text item): escaped, line breaks kept, each run of
// `runs` (sorted by start, over the whole text) in its palette colour.
QString styledBlock(const QString& text, const TextBlock& block, const std::vector<ColourRun>& runs,
                    const QStringList& palette);

// Case-insensitive, non-overlapping occurrences of the trimmed query, as (offset, length).
struct Match {
  qsizetype start = 0;
  qsizetype length = 0;
  bool operator==(const Match&) const = default;
};
std::vector<Match> findMatches(const QString& text, const QString& query);

}  // namespace vexlo::core::viewer
