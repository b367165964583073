// Frame operations: what they change and what they store.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "core/app_state/frame_state.h"
#include "core/app_state/layout_prefs.h"
#include "core/local_storage.h"

namespace vexlo::core::app_state {
namespace {

// Each test gets a fresh temporary directory and a LocalStorage backed by a JSON file inside it,
// so stored preferences never carry over from one test to the next.
class FrameStateTest : public ::testing::Test {
 protected:
  // Declared before storage on purpose: members are initialized in declaration order, and
  // storage's initializer calls dir.filePath.
  QTemporaryDir dir;
  LocalStorage storage{dir.filePath("ls.json")};
};

// The three keys are read by different rules: "false" still leaves the sidebar open, "0" closes
// the status bar, and "true" does not count as swapped, as the assertions below require.
TEST_F(FrameStateTest, StoredFlagsAreReadWithTheirRules) {
  storage.setItem(pref_keys::kSidebarOpen, "false");
  storage.setItem(pref_keys::kStatusBarOpen, "0");
  storage.setItem(pref_keys::kSidebarsSwapped, "true");
  // The second argument decides the fallback theme when nothing valid is stored: false gives
  // "dark" and true gives "light", as the next test shows.
  FrameState frame(storage, false);
  EXPECT_TRUE(frame.sidebarOpen());
  EXPECT_FALSE(frame.statusBarOpen());
  EXPECT_FALSE(frame.sidebarsSwapped());
}

TEST_F(FrameStateTest, ThemeComesFromTheStoredKeyElseTheSystem) {
  EXPECT_EQ(FrameState(storage, false).themeFromPreferences(), "dark");
  EXPECT_EQ(FrameState(storage, true).themeFromPreferences(), "light");
  storage.setItem(pref_keys::kTheme, "dark");
  EXPECT_EQ(FrameState(storage, true).themeFromPreferences(), "dark");
  // A stored value that is not a known theme is treated as absent, so the system flag decides
  // again.
  storage.setItem(pref_keys::kTheme, "sepia");  // not a theme: the system decides
  EXPECT_EQ(FrameState(storage, true).themeFromPreferences(), "light");

  FrameState frame(storage, false);
  // theme() already reflects the stored or system choice before finishHydration has run.
  EXPECT_EQ(frame.theme(), "dark");  // before hydration
  frame.toggleTheme();
  EXPECT_EQ(frame.theme(), "light");
  // Each toggle flips the shown theme and writes the new name to the shared storage at once.
  EXPECT_EQ(storage.getItem(pref_keys::kTheme), std::optional<QString>("light"));
  frame.toggleTheme();
  EXPECT_EQ(storage.getItem(pref_keys::kTheme), std::optional<QString>("dark"));
}

// A window still loading when another window toggles the theme shows the new theme once it has
// loaded, rather than putting the shared palette back to the old one.
TEST_F(FrameStateTest, AToggleInAnotherWindowReachesAWindowStillLoading) {
  storage.setItem(pref_keys::kTheme, "dark");
  FrameState loaded(storage, false);
  loaded.setTheme(loaded.themeFromPreferences());
  loaded.finishHydration(QString());
  FrameState loading(storage, false);
  // This window read "dark" here, before the other window stores "light"; finishHydration must
  // pick up the newer stored value rather than keep the one read at the start.
  loading.setTheme(loading.themeFromPreferences());  // the first step of its hydration
  loaded.toggleTheme();
  loading.finishHydration(QString());
  EXPECT_EQ(loaded.theme(), "light");
  EXPECT_EQ(loading.theme(), "light");
}

TEST_F(FrameStateTest, ToggleRightSidebar) {
  FrameState frame(storage, false);
  // envEditorOpen is the flag this sidebar toggle drives; with no tab given, the call only flips
  // it.
  frame.toggleRightSidebar();  // without a tab: flips
  EXPECT_TRUE(frame.envEditorOpen());
  frame.toggleRightSidebar("code");  // open on another tab: switches, stays open
  EXPECT_TRUE(frame.envEditorOpen());
  EXPECT_EQ(frame.rightSidebarTab(), "code");
  frame.toggleRightSidebar("code");  // open on that tab: closes
  EXPECT_FALSE(frame.envEditorOpen());
  frame.toggleRightSidebar("variables");
  EXPECT_TRUE(frame.envEditorOpen());
  EXPECT_EQ(frame.rightSidebarTab(), "variables");
}

// The setters store "1" and "0", not "true" and "false".
TEST_F(FrameStateTest, FlagSettersStoreOneOrZero) {
  FrameState frame(storage, false);
  frame.setSidebarOpen(false);
  frame.setStatusBarOpen(false);
  frame.setSidebarsSwapped(true);
  EXPECT_EQ(storage.getItem(pref_keys::kSidebarOpen), std::optional<QString>("0"));
  EXPECT_EQ(storage.getItem(pref_keys::kStatusBarOpen), std::optional<QString>("0"));
  EXPECT_EQ(storage.getItem(pref_keys::kSidebarsSwapped), std::optional<QString>("1"));
  frame.setHistoryOpen(true);
  // Only the in-memory flag is checked for history; this test reads no stored key for it.
  EXPECT_TRUE(frame.historyOpen());
}

// The sidebar width of 400 goes back to 240 and the right panel width is written as 300, while the
// env panel width and editor height keep their stored values.
TEST_F(FrameStateTest, ResetLayoutStoresDefaultsButKeepsTheRightSidebarWidthAndEditorHeight) {
  storage.setItem(pref_keys::kEnvPanelWidth, "500");
  storage.setItem(pref_keys::kRequestEditorHeight, "400");
  storage.setItem(pref_keys::kSidebarWidth, "400");
  FrameState frame(storage, false);
  frame.setSidebarOpen(false);
  frame.setHistoryOpen(true);
  frame.setEnvEditorOpen(true);
  frame.setStatusBarOpen(false);
  frame.setSidebarsSwapped(true);

  frame.resetLayout();
  EXPECT_TRUE(frame.sidebarOpen());
  EXPECT_FALSE(frame.historyOpen());
  EXPECT_FALSE(frame.envEditorOpen());
  EXPECT_TRUE(frame.statusBarOpen());
  EXPECT_FALSE(frame.sidebarsSwapped());
  EXPECT_EQ(storage.getItem(pref_keys::kSidebarWidth), std::optional<QString>("240"));
  EXPECT_EQ(storage.getItem(pref_keys::kRightPanelWidth), std::optional<QString>("300"));
  EXPECT_EQ(storage.getItem(pref_keys::kSidebarsSwapped), std::optional<QString>("0"));
  EXPECT_EQ(storage.getItem(pref_keys::kEnvPanelWidth), std::optional<QString>("500"));
  EXPECT_EQ(storage.getItem(pref_keys::kRequestEditorHeight), std::optional<QString>("400"));
}

TEST_F(FrameStateTest, HydrationSetsTheErrorOnce) {
  FrameState frame(storage, false);
  QSignalSpy hydratedChanges(&frame, &FrameState::hydratedChanged);
  QSignalSpy errorChanges(&frame, &FrameState::initErrorChanged);
  EXPECT_FALSE(frame.hydrated());
  EXPECT_FALSE(frame.hasInitError());
  // A non-empty message means the load failed; hasInitError follows it, and initErrorText adds the
  // "Failed to load local data: " prefix.
  frame.finishHydration("disk I/O error");
  EXPECT_TRUE(frame.hydrated());
  EXPECT_TRUE(frame.hasInitError());
  EXPECT_EQ(frame.initError(), "disk I/O error");
  EXPECT_EQ(frame.initErrorText(), "Failed to load local data: disk I/O error");
  // Finishing again with the same outcome announces nothing: hydrated turns true once per start.
  frame.finishHydration("disk I/O error");
  EXPECT_TRUE(frame.hydrated());
  EXPECT_EQ(frame.initError(), "disk I/O error");
  // Both spies still count one, so a repeated finish with the same error emits neither signal.
  EXPECT_EQ(hydratedChanges.count(), 1);
  EXPECT_EQ(errorChanges.count(), 1);
}

TEST_F(FrameStateTest, WorkspaceSwitchTitleQuotesTheWorkspaceOrSaysWorkspace) {
  FrameState frame(storage, false);
  QSignalSpy changes(&frame, &FrameState::workspaceSwitchingChanged);
  // An empty label falls back to the word "workspace"; any other label is placed inside curly
  // quotes as given, even when it holds quotes or tags.
  const std::pair<QString, QString> cases[] = {
      {"Team API", QString::fromUtf8("Switching to \u201cTeam API\u201d\u2026")},
      {"", QString::fromUtf8("Switching to workspace\u2026")},
      {QString::fromUtf8("\u201cQ3\u201d & <b>"),
       QString::fromUtf8("Switching to \u201c\u201cQ3\u201d & <b>\u201d\u2026")},
  };
  for (const auto& [label, title] : cases) {
    frame.setWorkspaceSwitching(true, label);
    EXPECT_EQ(frame.workspaceSwitchTitle(), title) << label.toStdString();
  }
  // All three labels differ from the previous one, so each setWorkspaceSwitching call emits
  // exactly one change.
  EXPECT_EQ(changes.count(), 3);  // the title follows every change of the label
}

}  // namespace
}  // namespace vexlo::core::app_state
