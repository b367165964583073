// Blocks of pane text, their styled form, and find over the text.
#include "core/viewer/text_blocks.h"

#include <algorithm>

namespace vexlo::core::viewer {

std::vector<TextBlock> splitIntoBlocks(const QString& text, int maxLines, qsizetype maxChars) {
  std::vector<TextBlock> blocks;
  const qsizetype n = text.size();
  qsizetype start = 0;
  int line = 1;
  bool continues = false;
  while (true) {
    // Only the start, the first line and the continuation flag are known here; length and lines
    // are filled in at whichever exit closes the block.
    TextBlock block{start, 0, line, 1, continues};
    qsizetype pos = start;
    int lines = 1;
    continues = false;
    while (true) {
      const qsizetype newline = text.indexOf(QLatin1Char('\n'), pos);
      const qsizetype lineEnd = newline < 0 ? n : newline;
      // The width is measured from the block's start, breaks included, so this tests the block so
      // far plus this line rather than the line alone.
      if (lineEnd - start > maxChars) {
        if (pos > start) {
          // Earlier lines are in the block: it ends at the break before this line.
          block.length = pos - 1 - start;
          block.lines = lines - 1;
          blocks.push_back(block);
          start = pos;
          // The rejected line starts the next block, so only the lines before it are counted here.
          line += lines - 1;
          break;
        }
        // The line alone is too long: cut it, never between the halves of a surrogate pair.
        qsizetype cut = start + maxChars;
        // If the last kept unit is a high surrogate, its low half would open the next block, so
        // the cut moves back by one unit.
        if (text.at(cut - 1).isHighSurrogate()) --cut;
        block.length = cut - start;
        block.lines = lines;
        blocks.push_back(block);
        start = cut;
        // Here lines is 1, so the number stays put and the next block goes on with the same line.
        line += lines - 1;
        continues = true;
        break;
      }
      if (newline < 0) {
        block.length = n - start;
        block.lines = lines;
        blocks.push_back(block);
        return blocks;
      }
      // The break after the last line belongs to no block, so the next block starts one past it.
      if (lines == maxLines) {
        block.length = newline - start;
        block.lines = lines;
        blocks.push_back(block);
        start = newline + 1;
        line += lines;
        break;
      }
      pos = newline + 1;
      ++lines;
    }
  }
}

QString lineNumbersOf(const TextBlock& block) {
  QString numbers;
  for (int i = 0; i < block.lines; ++i) {
    // The separator comes before every line but the first, so an unnumbered first line still takes
    // its row: firstLine 5, 3 lines and continuesLine give "\n6\n7".
    if (i > 0) numbers.append(QLatin1Char('\n'));
    // The first line of a block that continues a cut line has no number of its own.
    if (i == 0 && block.continuesLine) continue;
    numbers.append(QString::number(block.firstLine + i));
  }
  return numbers;
}

// Counts UTF-16 units between line breaks, so a '\r' before a break counts too; "ab\ncde" gives 3,
// and empty text gives 0.
qsizetype longestLine(const QString& text) {
  qsizetype longest = 0;
  qsizetype start = 0;
  while (true) {
    const qsizetype newline = text.indexOf(QLatin1Char('\n'), start);
    const qsizetype end = newline < 0 ? text.size() : newline;
    longest = std::max(longest, end - start);
    if (newline < 0) return longest;
    start = newline + 1;
  }
}

namespace {

void appendEscaped(QString& out, QStringView text) {
  for (QChar c : text) {
    switch (c.unicode()) {
      case '<': out.append(QLatin1String("&lt;")); break;
      case '>': out.append(QLatin1String("&gt;")); break;
      case '&': out.append(QLatin1String("&amp;")); break;
      case '\n': out.append(QLatin1String("<br>")); break;
      // Dropping '\r' makes a CRLF pair yield a single <br>.
      case '\r': break;
      default: out.append(c);
    }
  }
}

}  // namespace

QString styledBlock(const QString& text, const TextBlock& block, const std::vector<ColourRun>& runs,
                    const QStringList& palette) {
  QString out;
  // Reserves about one and a half times the block for markup, plus room for the <pre> tags.
  out.reserve(block.length + block.length / 2 + 16);
  out.append(QLatin1String("<pre>"));
  const qsizetype end = block.start + block.length;
  // Finds the first run that ends after the block's start. This relies on runs being sorted with
  // ends in the same order, so a run ending before the block is skipped.
  auto it = std::lower_bound(runs.begin(), runs.end(), block.start,
                             [](const ColourRun& run, qsizetype at) { return run.start + run.length <= at; });
  qsizetype pos = block.start;
  for (; it != runs.end() && it->start < end; ++it) {
    // Runs are clipped to the block. A run {5, 10} over a block {10, 20} colours only offsets 10
    // to 15, and pos moves to 15.
    const qsizetype runStart = std::max(it->start, block.start);
    const qsizetype runEnd = std::min(it->start + it->length, end);
    // A run with no part in the block, or with a role outside the palette, adds nothing itself;
    // its text comes out uncoloured with the next gap or the tail.
    if (runEnd <= runStart || it->role < 0 || it->role >= palette.size()) continue;
    if (runStart > pos) appendEscaped(out, QStringView(text).mid(pos, runStart - pos));
    out.append(QLatin1String("<span style=\"color:"));
    out.append(palette.at(it->role));
    out.append(QLatin1String("\">"));
    appendEscaped(out, QStringView(text).mid(runStart, runEnd - runStart));
    out.append(QLatin1String("</span>"));
    pos = runEnd;
  }
  if (end > pos) appendEscaped(out, QStringView(text).mid(pos, end - pos));
  out.append(QLatin1String("</pre>"));
  return out;
}

// Offsets are over the whole text. The search goes on after each match's end, so "aaa" with query
// "aa" gives one match at 0. A blank or all-space query gives none.
std::vector<Match> findMatches(const QString& text, const QString& query) {
  std::vector<Match> matches;
  const QString needle = query.trimmed();
  if (needle.isEmpty()) return matches;
  qsizetype from = 0;
  while (true) {
    const qsizetype at = text.indexOf(needle, from, Qt::CaseInsensitive);
    if (at < 0) return matches;
    matches.push_back({at, needle.size()});
    from = at + needle.size();
  }
}

}  // namespace vexlo::core::viewer
