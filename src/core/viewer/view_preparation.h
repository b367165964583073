// Preparing a response for the viewer's panes, off the UI thread: the shown text, its pretty and
// raw forms cut into blocks (coloured where that applies), and the Preview plan with its JSON tree.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

#include "core/records/records.h"
#include "core/viewer/body_text.h"
#include "core/viewer/json_tree.h"
#include "core/viewer/pretty_text.h"
#include "core/viewer/text_blocks.h"

namespace vexlo::core::viewer {

// Colour roles of the Pretty pane, the indexes of the palette the view hands over.
enum ColourRole : int {
  RoleKey = 0,
  RoleString,
  RoleNumber,
  RoleKeyword,  // true, false, null
  RoleComment,
  RoleTag,
  RoleAttributeName,
  RoleAttributeValue,
  RoleDeclaration,
  RoleCount
};

struct PrepareInput {
  std::shared_ptr<const records::ResponseRecord> response;
  BodyMode mode = BodyMode::Complete;
  // While browsing: the text read back from the spill file (nothing when the read failed, and the
  // body held is shown instead).
  std::optional<QString> browsedText;
  QString theme;        // "dark" or "light", for the HTML preview
  QStringList palette;  // colours by ColourRole
};

// One pane's text as the list view draws it.
struct PaneText {
  QString text;
  std::vector<TextBlock> blocks;
  std::vector<QString> styled;  // one styled text per block when coloured, else empty
  qsizetype longestLine = 0;
};

struct PreparedView {
  BodyMode mode = BodyMode::Complete;
  PaneText pretty;
  QString prettyNotice;  // above the plain text of a very long body
  PaneText raw;
  PreviewPlan preview;
  std::shared_ptr<JsonTree> tree;  // when the Preview pane shows a tree
};

PreparedView prepareView(const PrepareInput& input);

// The colour runs of a text by its kind (none for plain text).
std::vector<ColourRun> colourRuns(const QString& text, TextKind kind);

}  // namespace vexlo::core::viewer
