// Stored preference texts: flags, pane sizes with clamping, and the drag direction per handle edge.
#include <gtest/gtest.h>

#include "core/app_state/layout_prefs.h"

namespace vexlo::core::app_state {
namespace {

// Each case turns one stored text into a sidebar width. Absent, unparseable, empty and non-finite
// texts all fall back to 240. Finite numbers outside the range are clamped: "-5" becomes 180 and
// "1e9" becomes 480. Fractions are kept as they are, and surrounding spaces are accepted.
TEST(LayoutPrefs, PaneSizesFromStoredText) {
  struct Case {
    std::optional<QString> stored;
    double expected;
  };
  const Case cases[] = {
      {std::nullopt, 240},   {QString("1000"), 480},    {QString("abc"), 240},   {QString("-5"), 180},
      {QString("312"), 312}, {QString("312.5"), 312.5}, {QString(""), 240},      {QString("NaN"), 240},
      {QString("inf"), 240}, {QString("1e9"), 480},     {QString(" 300 "), 300},
  };
  for (const Case& c : cases) {
    // The stream message names the stored text, or "<absent>" for nullopt, so a failing case can
    // be told apart from the others.
    EXPECT_DOUBLE_EQ(paneSizeFromStored(c.stored, panes::kSidebar), c.expected)
        << (c.stored ? c.stored->toStdString() : "<absent>");
  }
  // The request editor has its own bounds: 50 is raised to its minimum of 96, and 5000 is lowered
  // to its maximum of 900.
  EXPECT_DOUBLE_EQ(paneSizeFromStored(QString("50"), panes::kRequestEditor), 96);
  EXPECT_DOUBLE_EQ(paneSizeFromStored(QString("5000"), panes::kRequestEditor), 900);
}

// One stored text is read two ways. flagOpenUnlessZero is false only for exactly "0", so absent,
// empty, "false" and "true" all count as open. flagOnlyIfOne is true only for exactly "1".
TEST(LayoutPrefs, FlagRules) {
  struct Case {
    std::optional<QString> stored;
    bool openUnlessZero;
    bool onlyIfOne;
  };
  const Case cases[] = {
      {std::nullopt, true, false},     {QString("0"), false, false},   {QString("1"), true, true},
      {QString("false"), true, false}, {QString("true"), true, false}, {QString(""), true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(flagOpenUnlessZero(c.stored), c.openUnlessZero);
    EXPECT_EQ(flagOnlyIfOne(c.stored), c.onlyIfOne);
  }
}

// The pointer delta is current minus start, and its sign is flipped for Left and Top handles.
// Right 500→540 gives 300+40=340, while Left 500→460 gives 300−(−40)=340. Right 500→500.6 gives
// 300.6, rounded to 301. Right 500→2000 gives 1800, clamped to 480, and Left 500→2000 gives −1200,
// clamped to 180.
TEST(LayoutPrefs, DragDirectionFollowsTheHandleEdge) {
  struct Case {
    HandleEdge edge;
    double start, current;
    double expected;
  };
  // Start at 300; the pointer moves 40 px right/down (+) or left/up (−).
  const Case cases[] = {
      {HandleEdge::Right, 500, 540, 340},                                       // right handle: dragging right widens
      {HandleEdge::Right, 500, 460, 260},   {HandleEdge::Left, 500, 460, 340},  // left handle (sidebar when swapped):
                                                                                // dragging left widens
      {HandleEdge::Left, 500, 540, 260},    {HandleEdge::Bottom, 100, 140, 340}, {HandleEdge::Top, 100, 140, 260},
      {HandleEdge::Right, 500, 500.6, 301},  // whole pixels
      {HandleEdge::Right, 500, 2000, 480},   // clamped
      {HandleEdge::Left, 500, 2000, 180},
  };
  for (const Case& c : cases) {
    // Every case starts from a width of 300 and uses the sidebar's bounds of 180..480.
    EXPECT_DOUBLE_EQ(paneSizeAfterDrag(300, c.start, c.current, c.edge, panes::kSidebar), c.expected)
        << static_cast<int>(c.edge) << " " << c.start << "→" << c.current;
  }
}

}  // namespace
}  // namespace vexlo::core::app_state
