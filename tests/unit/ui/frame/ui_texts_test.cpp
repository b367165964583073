// Texts the frame's C++ gives its views: layout shortcuts (the sequences Qt listens for and the texts
// menus and tooltips show, per platform) and a pane's size for assistive technology.
#include <gtest/gtest.h>

#include <QKeySequence>

#include "ui/frame/resizable_pane.h"
#include "ui/frame/shortcut_texts.h"

namespace vexlo::ui {
namespace {

using Action = ShortcutTexts::Action;

constexpr Action kActions[] = {Action::ToggleSidebar, Action::ToggleRightSidebar, Action::SwapSidebars,
                               Action::ResetLayout,   Action::ToggleStatusBar,    Action::NewRequest,
                               Action::NewTab,        Action::CloseTab,           Action::ForceCloseTab,
                               Action::Palette,       Action::FindRequest};

TEST(ShortcutTexts, SequencesAndTextsPerPlatform) {
  struct Case {
    Action action;
    const char* os;
    QStringList sequences;
    const char* text;
  };
  const Case cases[] = {
      {Action::ToggleSidebar, "linux", {"Ctrl+\\"}, "Ctrl+\\"},
      {Action::ToggleRightSidebar, "windows", {"Ctrl+Alt+\\"}, "Ctrl+Alt+\\"},
      {Action::SwapSidebars, "linux", {"Ctrl+Alt+S"}, "Ctrl+Alt+S"},
      {Action::ResetLayout, "linux", {"Ctrl+Alt+R"}, "Ctrl+Alt+R"},
      {Action::ToggleStatusBar, "linux", {"Ctrl+`"}, "Ctrl+`"},
      // Command or Control for the layout keys on macOS; the bottom bar takes the Control key only.
      {Action::ToggleSidebar, "macos", {"Ctrl+\\", "Meta+\\"}, "\u2318\\"},
      {Action::ToggleRightSidebar, "macos", {"Ctrl+Alt+\\", "Meta+Alt+\\"}, "\u2325\u2318\\"},
      {Action::SwapSidebars, "macos", {"Ctrl+Alt+S", "Meta+Alt+S"}, "\u2325\u2318S"},
      {Action::ResetLayout, "macos", {"Ctrl+Alt+R", "Meta+Alt+R"}, "\u2325\u2318R"},
      {Action::ToggleStatusBar, "macos", {"Meta+`"}, "\u2303`"},
      {Action::NewRequest, "linux", {"Ctrl+N"}, "Ctrl+N"},
      {Action::NewTab, "windows", {"Ctrl+T"}, "Ctrl+T"},
      {Action::CloseTab, "linux", {"Ctrl+W"}, "Ctrl+W"},
      {Action::ForceCloseTab, "linux", {"Ctrl+Alt+W"}, "Ctrl+Alt+W"},
      {Action::CloseTab, "macos", {"Ctrl+W", "Meta+W"}, "\u2318W"},
      {Action::ForceCloseTab, "macos", {"Ctrl+Alt+W", "Meta+Alt+W"}, "\u2325\u2318W"},
      {Action::Palette, "linux", {"Ctrl+K"}, "Ctrl+K"},
      {Action::Palette, "macos", {"Ctrl+K", "Meta+K"}, "\u2318K"},
      {Action::FindRequest, "windows", {"Ctrl+F"}, "Ctrl+F"},
      {Action::FindRequest, "macos", {"Ctrl+F", "Meta+F"}, "\u2318F"},
  };
  for (const Case& c : cases) {
    const std::string where = std::string(c.os) + " " + std::to_string(static_cast<int>(c.action));
    EXPECT_EQ(ShortcutTexts::sequencesFor(c.action, c.os), c.sequences) << where;
    EXPECT_EQ(ShortcutTexts::textFor(c.action, c.os), QString::fromUtf8(c.text)) << where;
  }
}

// Outside macOS the text shown is exactly the sequence listened for, so the two cannot drift apart,
// and every sequence is one Qt can parse.
TEST(ShortcutTexts, ShownTextIsTheSequenceListenedFor) {
  for (const char* os : {"linux", "windows", "macos"}) {
    for (Action action : kActions) {
      const QStringList sequences = ShortcutTexts::sequencesFor(action, os);
      ASSERT_FALSE(sequences.isEmpty()) << os << static_cast<int>(action);
      for (const QString& sequence : sequences) {
        EXPECT_EQ(QKeySequence(sequence, QKeySequence::PortableText).toString(QKeySequence::PortableText), sequence);
      }
      if (QLatin1String(os) != QLatin1String("macos")) {
        EXPECT_EQ(ShortcutTexts::textFor(action, os), sequences.first()) << os << static_cast<int>(action);
      }
    }
  }
}

TEST(ShortcutTexts, TooltipNamesTheControlAndItsShortcut) {
  ShortcutTexts texts;
  const QString shortcut = texts.text(Action::ToggleRightSidebar);
  EXPECT_EQ(texts.withShortcut("Variables", Action::ToggleRightSidebar), "Variables (" + shortcut + ")");
}

TEST(ResizablePaneText, DescribesTheRoundedSizeAndItsRange) {
  ResizablePane pane;
  pane.setPane("requestEditor");
  pane.componentComplete();
  const std::pair<double, const char*> cases[] = {
      {300.4, "300 (96\u2013900)"}, {312.5, "313 (96\u2013900)"}, {5000, "900 (96\u2013900)"}};
  for (const auto& [size, text] : cases) {
    pane.setSize(size);
    EXPECT_EQ(pane.sizeDescription(), QString::fromUtf8(text)) << size;
  }
  pane.setPane("sidebar");
  EXPECT_EQ(pane.sizeDescription(), QString::fromUtf8("240 (180\u2013480)"));  // its own size and range
}

}  // namespace
}  // namespace vexlo::ui
