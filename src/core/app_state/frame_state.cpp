// FrameState: frame fields, their stored preferences and the layout operations.
#include "core/app_state/frame_state.h"

#include "core/app_state/layout_prefs.h"
#include "core/local_storage.h"

namespace vexlo::core::app_state {

ThemeBroadcast& ThemeBroadcast::instance() {
  static ThemeBroadcast broadcast;
  return broadcast;
}

// A function-local static, so there is one broadcaster per process, made on first use; each
// FrameState connects to it in its constructor, which is how a toggle in one window reaches the
// others.
FrameState::FrameState(LocalStorage& storage, bool systemPrefersLight, QObject* parent)
    : QObject(parent),
      storage_(storage),
      systemPrefersLight_(systemPrefersLight),
      sidebarOpen_(flagOpenUnlessZero(storage.getItem(pref_keys::kSidebarOpen))),
      statusBarOpen_(flagOpenUnlessZero(storage.getItem(pref_keys::kStatusBarOpen))),
      sidebarsSwapped_(flagOnlyIfOne(storage.getItem(pref_keys::kSidebarsSwapped))) {
  // Also while this window is still loading: its hydration may already have read the old theme,
  // and would otherwise put the shared palette back to it once loaded.
  connect(&ThemeBroadcast::instance(), &ThemeBroadcast::themeToggled, this,
          [this](const QString& theme) { setTheme(theme); });
}

// Any other stored text, such as "blue" or an empty string, is ignored and the system preference
// decides.
QString FrameState::themeFromPreferences() const {
  const std::optional<QString> stored = storage_.getItem(pref_keys::kTheme);
  if (stored && (*stored == QLatin1String("light") || *stored == QLatin1String("dark"))) return *stored;
  return systemPrefersLight_ ? QStringLiteral("light") : QStringLiteral("dark");
}

// The flag is written before the equality check, so the stored text is rewritten even when nothing
// changes; only the signal waits for a real change. The status-bar and swap setters below follow
// the same order.
void FrameState::setSidebarOpen(bool open) {
  storage_.setItem(pref_keys::kSidebarOpen, flagText(open));
  if (sidebarOpen_ == open) return;
  sidebarOpen_ = open;
  Q_EMIT sidebarOpenChanged();
}

// History and the right panel are never stored, so every new FrameState starts with both closed.
void FrameState::setHistoryOpen(bool open) {
  if (historyOpen_ == open) return;
  historyOpen_ = open;
  Q_EMIT historyOpenChanged();
}

void FrameState::setEnvEditorOpen(bool open) {
  if (envEditorOpen_ == open) return;
  envEditorOpen_ = open;
  Q_EMIT envEditorOpenChanged();
}

// Tab names other than "variables" and "code" are dropped without a signal.
void FrameState::setRightSidebarTab(const QString& tab) {
  if (tab != QLatin1String("variables") && tab != QLatin1String("code")) return;
  if (rightSidebarTab_ == tab) return;
  rightSidebarTab_ = tab;
  Q_EMIT rightSidebarTabChanged();
}

// Example: open on "variables", calling with "code" switches to the code tab and keeps the panel
// open, and calling with "code" again closes it. The tab is set before opening, so by the time
// envEditorOpenChanged fires the tab is already the new one.
void FrameState::toggleRightSidebar(const QString& tab) {
  if (tab.isEmpty()) {
    setEnvEditorOpen(!envEditorOpen_);
    return;
  }
  if (envEditorOpen_ && rightSidebarTab_ == tab) {
    setEnvEditorOpen(false);
    return;
  }
  setRightSidebarTab(tab);
  setEnvEditorOpen(true);
}

void FrameState::setStatusBarOpen(bool open) {
  storage_.setItem(pref_keys::kStatusBarOpen, flagText(open));
  if (statusBarOpen_ == open) return;
  statusBarOpen_ = open;
  Q_EMIT statusBarOpenChanged();
}

void FrameState::setSidebarsSwapped(bool swapped) {
  storage_.setItem(pref_keys::kSidebarsSwapped, flagText(swapped));
  if (sidebarsSwapped_ == swapped) return;
  sidebarsSwapped_ = swapped;
  Q_EMIT sidebarsSwappedChanged();
}

// 240 and 300 equal the defaults in panes::kSidebar and panes::kHistory. Bumping layoutGeneration
// is what tells views to reread their pane sizes.
void FrameState::resetLayout() {
  storage_.setItem(pref_keys::kSidebarOpen, QStringLiteral("1"));
  storage_.setItem(pref_keys::kStatusBarOpen, QStringLiteral("1"));
  storage_.setItem(pref_keys::kSidebarsSwapped, QStringLiteral("0"));
  storage_.setItem(pref_keys::kSidebarWidth, QStringLiteral("240"));
  storage_.setItem(pref_keys::kRightPanelWidth, QStringLiteral("300"));
  setSidebarOpen(true);
  setHistoryOpen(false);
  setEnvEditorOpen(false);
  setStatusBarOpen(true);
  setSidebarsSwapped(false);
  ++layoutGeneration_;
  Q_EMIT layoutReset();
}

// The next theme comes from the shown theme, not from storage. This window also receives its own
// broadcast, but setTheme then returns early because the theme is already equal.
void FrameState::toggleTheme() {
  const QString next = theme_ == QLatin1String("dark") ? QStringLiteral("light") : QStringLiteral("dark");
  storage_.setItem(pref_keys::kTheme, next);
  setTheme(next);
  Q_EMIT ThemeBroadcast::instance().themeToggled(next);
}

void FrameState::setTheme(const QString& theme) {
  if (theme_ == theme) return;
  theme_ = theme;
  Q_EMIT themeChanged();
}

// Rereads the stored flag without writing it back, for when the stored value was changed outside
// this object.
void FrameState::reloadSidebarOpen() {
  const bool open = flagOpenUnlessZero(storage_.getItem(pref_keys::kSidebarOpen));
  if (open == sidebarOpen_) return;
  sidebarOpen_ = open;
  Q_EMIT sidebarOpenChanged();
}

// A null and an empty QString compare equal, yet only the null one means "no error" for
// hasInitError, so null-ness is compared separately. hydrated is set once and never cleared.
void FrameState::finishHydration(const QString& initError) {
  if (initError_ != initError || initError_.isNull() != initError.isNull()) {
    initError_ = initError;
    Q_EMIT initErrorChanged();
  }
  if (!hydrated_) {
    hydrated_ = true;
    Q_EMIT hydratedChanged();
  }
}

// Emits on every call, even when nothing changed; the label is dropped whenever switching ends.
void FrameState::setWorkspaceSwitching(bool switching, const QString& label) {
  workspaceSwitching_ = switching;
  workspaceSwitchLabel_ = switching ? label : QString();
  Q_EMIT workspaceSwitchingChanged();
}

QString FrameState::initErrorText() const { return QStringLiteral("Failed to load local data: ") + initError_; }

QString FrameState::workspaceSwitchTitle() const {
  const QString target = workspaceSwitchLabel_.isEmpty() ? QStringLiteral("workspace")
                                                         : QChar(0x201C) + workspaceSwitchLabel_ + QChar(0x201D);
  return QStringLiteral("Switching to ") + target + QChar(0x2026);
}

void FrameState::setSigningOut(bool signingOut) {
  if (signingOut_ == signingOut) return;
  signingOut_ = signingOut;
  Q_EMIT signingOutChanged();
}

}  // namespace vexlo::core::app_state
