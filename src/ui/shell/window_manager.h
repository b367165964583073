// WindowManager: the application's windows ("main", "vexlo-1", …), menu events, zoom and host events.
#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

#include <vector>
#include "core/app_state/app_state.h"
#include "host/deep_links.h"
#include "host/host_state.h"

class QQmlEngine;
class QQuickView;

namespace vexlo::ui {

class Theme;
class WindowContext;

class WindowManager : public QObject {
  Q_OBJECT
 public:
  static inline const QString kMainLabel = QStringLiteral("main");
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 800;
  static constexpr int kMinWidth = 900;
  static constexpr int kMinHeight = 600;

  WindowManager(host::HostState& state, host::DeepLinkFacility& deepLinks, QObject* parent = nullptr);
  ~WindowManager() override;

  // The QML root every window loads (the frame).
  static QUrl rootUrl();

  // Opens the main window; null when its user interface cannot be built.
  WindowContext* openMainWindow();
  // Opens "vexlo-<n>" from the never-reused counter; null when it cannot be built.
  WindowContext* openExtraWindow();

  WindowContext* window(const QString& label) const;
  QList<WindowContext*> windows() const;
  QStringList labels() const;
  QQuickView* view(const QString& label) const;
  // The window a menu command acts on: the first focused one, else "main", else none.
  WindowContext* targetWindow() const;

  // Menu event handler: host items act on the target window, the rest go out as "app-menu".
  void handleMenuEvent(const QString& id);
  void broadcastAppMenu(const QString& id);
  void broadcastDeepLinks(const QStringList& urls);
  void broadcastOpenedUrls(const QStringList& urls);
  QStringList currentDeepLinkUrls() const;

  // "Clear Cache and Reload": empties local storage and rebuilds the window's user interface,
  // once control is back in the event loop (the caller may be a handler inside that interface).
  void clearCacheAndReload(WindowContext* context);

  QQmlEngine* engine() const { return engine_.get(); }

  // Options every new application state gets.
  void setAppStateOptions(core::app_state::AppState::Options options) { appStateOptions_ = options; }
  // The state the next window takes instead of making its own: the main window's, made (and its
  // data loading) before the engine and fonts exist.
  void adoptStartedAppState(std::unique_ptr<core::app_state::AppState> state) { startedAppState_ = std::move(state); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 Q_SIGNALS:
  void windowOpened(const QString& label);
  void windowClosed(const QString& label);
  void windowReloaded(const QString& label);
  // A deep link brought this window to the front (show, restore, raise, focus).
  void windowBroughtForward(const QString& label);
  // Errors of a window's QML root (what a developer needs to see when the UI cannot build).
  void loadFailed(const QString& label, const QString& errors);

 private:
  struct Entry {
    QString label;
    QQuickView* view = nullptr;
    WindowContext* context = nullptr;
  };

  WindowContext* openWindow(const QString& label);
  bool loadRoot(Entry& entry);
  void refreshMenus();
  // Keeps every window's clear colour on the shared palette's background.
  void followThemeSingleton();
  void connectDeepLinks(WindowContext* context);
  // Forward requests of one delivery are gathered and answered once (resolveForward).
  void requestForward(const QPointer<WindowContext>& requester, bool mainWindow);
  void resolveForward();
  void removeWindow(const QString& label);
  void runEditCommand(WindowContext* target, const QString& id);

  host::HostState& state_;
  host::DeepLinkFacility& deepLinks_;
  std::unique_ptr<QQmlEngine> engine_;
  std::vector<Entry> entries_;
  int windowCounter_ = 1;
  QPointer<Theme> theme_;
  bool startupLinksShown_ = false;  // the main window has been given the start-up links
  bool quietLinks_ = false;         // links being handled must not bring any window forward
  bool forwardScheduled_ = false;
  bool forwardMain_ = false;
  QList<QPointer<WindowContext>> forwardRequesters_;
  core::app_state::AppState::Options appStateOptions_;
  std::unique_ptr<core::app_state::AppState> startedAppState_;
};

}  // namespace vexlo::ui
