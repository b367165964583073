// FrameState: the window frame's fields (theme, open panels, overlays) and their operations.
#pragma once

#include <QObject>
#include <QString>

namespace vexlo::core {
class LocalStorage;
}

namespace vexlo::core::app_state {

// Every window shows the same theme: a toggle in one window is applied to all of them.
class ThemeBroadcast : public QObject {
  Q_OBJECT
 public:
  static ThemeBroadcast& instance();
 Q_SIGNALS:
  void themeToggled(const QString& theme);
};

class FrameState : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool hydrated READ hydrated NOTIFY hydratedChanged)
  Q_PROPERTY(QString initError READ initError NOTIFY initErrorChanged)
  Q_PROPERTY(bool hasInitError READ hasInitError NOTIFY initErrorChanged)
  // The failure strip's text: "Failed to load local data: <reason>".
  Q_PROPERTY(QString initErrorText READ initErrorText NOTIFY initErrorChanged)
  Q_PROPERTY(QString theme READ theme NOTIFY themeChanged)
  Q_PROPERTY(bool sidebarOpen READ sidebarOpen WRITE setSidebarOpen NOTIFY sidebarOpenChanged)
  Q_PROPERTY(bool historyOpen READ historyOpen WRITE setHistoryOpen NOTIFY historyOpenChanged)
  Q_PROPERTY(bool envEditorOpen READ envEditorOpen WRITE setEnvEditorOpen NOTIFY envEditorOpenChanged)
  Q_PROPERTY(QString rightSidebarTab READ rightSidebarTab WRITE setRightSidebarTab NOTIFY rightSidebarTabChanged)
  Q_PROPERTY(bool statusBarOpen READ statusBarOpen WRITE setStatusBarOpen NOTIFY statusBarOpenChanged)
  Q_PROPERTY(bool sidebarsSwapped READ sidebarsSwapped WRITE setSidebarsSwapped NOTIFY sidebarsSwappedChanged)
  Q_PROPERTY(bool workspaceSwitching READ workspaceSwitching NOTIFY workspaceSwitchingChanged)
  Q_PROPERTY(QString workspaceSwitchLabel READ workspaceSwitchLabel NOTIFY workspaceSwitchingChanged)
  // The switching overlay's title: "Switching to “<label>”…", or "Switching to workspace…" unnamed.
  Q_PROPERTY(QString workspaceSwitchTitle READ workspaceSwitchTitle NOTIFY workspaceSwitchingChanged)
  Q_PROPERTY(bool signingOut READ signingOut NOTIFY signingOutChanged)
  // Sizes the panes start from; "Reset layout" moves them back to their defaults.
  Q_PROPERTY(int layoutGeneration READ layoutGeneration NOTIFY layoutReset)

 public:
  // `systemPrefersLight`: the operating system's colour-scheme preference, read by the caller.
  FrameState(LocalStorage& storage, bool systemPrefersLight, QObject* parent = nullptr);

  bool hydrated() const { return hydrated_; }
  const QString& initError() const { return initError_; }
  bool hasInitError() const { return !initError_.isNull(); }
  QString initErrorText() const;
  const QString& theme() const { return theme_; }
  bool sidebarOpen() const { return sidebarOpen_; }
  bool historyOpen() const { return historyOpen_; }
  bool envEditorOpen() const { return envEditorOpen_; }
  const QString& rightSidebarTab() const { return rightSidebarTab_; }
  bool statusBarOpen() const { return statusBarOpen_; }
  bool sidebarsSwapped() const { return sidebarsSwapped_; }
  bool workspaceSwitching() const { return workspaceSwitching_; }
  const QString& workspaceSwitchLabel() const { return workspaceSwitchLabel_; }
  QString workspaceSwitchTitle() const;
  bool signingOut() const { return signingOut_; }
  int layoutGeneration() const { return layoutGeneration_; }

  // The theme the stored key or the system asks for ("dark" unless one of them says "light").
  Q_INVOKABLE QString themeFromPreferences() const;

  Q_INVOKABLE void setSidebarOpen(bool open);
  Q_INVOKABLE void setHistoryOpen(bool open);
  Q_INVOKABLE void setEnvEditorOpen(bool open);
  Q_INVOKABLE void setRightSidebarTab(const QString& tab);
  Q_INVOKABLE void toggleRightSidebar(const QString& tab = QString());
  Q_INVOKABLE void setStatusBarOpen(bool open);
  Q_INVOKABLE void setSidebarsSwapped(bool swapped);
  Q_INVOKABLE void resetLayout();
  Q_INVOKABLE void toggleTheme();

  // Start-up and the flows that drive overlays. setTheme shows a theme without storing it.
  void setTheme(const QString& theme);
  void reloadSidebarOpen();
  void finishHydration(const QString& initError);
  void setWorkspaceSwitching(bool switching, const QString& label = QString());
  void setSigningOut(bool signingOut);

 Q_SIGNALS:
  void hydratedChanged();
  void initErrorChanged();
  void themeChanged();
  void sidebarOpenChanged();
  void historyOpenChanged();
  void envEditorOpenChanged();
  void rightSidebarTabChanged();
  void statusBarOpenChanged();
  void sidebarsSwappedChanged();
  void workspaceSwitchingChanged();
  void signingOutChanged();
  void layoutReset();

 private:
  LocalStorage& storage_;
  bool systemPrefersLight_;
  bool hydrated_ = false;
  QString initError_;
  QString theme_ = QStringLiteral("dark");
  bool sidebarOpen_;
  bool historyOpen_ = false;
  bool envEditorOpen_ = false;
  QString rightSidebarTab_ = QStringLiteral("variables");
  bool statusBarOpen_;
  bool sidebarsSwapped_;
  bool workspaceSwitching_ = false;
  QString workspaceSwitchLabel_;
  bool signingOut_ = false;
  int layoutGeneration_ = 0;
};

}  // namespace vexlo::core::app_state
