// DesktopApp: host start-up in order (facilities, state, commands, menu, deep links, main window).
#pragma once

#include <QObject>
#include <QStringList>
#include <QThread>

#include <functional>
#include <memory>

#include "host/bridge.h"
#include "host/deep_links.h"
#include "host/host_state.h"
#include "host/single_instance.h"

namespace vexlo::ui {

class WindowManager;

class DesktopApp : public QObject {
  Q_OBJECT
 public:
  struct Options {
    // The keeps-nothing mode: in-memory database and secrets, for trying things out.
    bool ephemeral = false;
    // Delay before the start-up deep links go out (the user interface subscribes first).
    int startupDeepLinkDelayMs = 900;
    // The desktop's appearance preferences (read once at start).
    bool systemPrefersLight = false;
    bool reducedMotion = false;
    // Runs once the shared QML engine exists, right before the first window is created: the
    // last moment to choose the scene graph, as late as possible so that a probe running
    // meanwhile is not waited for.
    std::function<void()> beforeFirstWindow;
  };

  // InstanceUnresponsive: another instance holds the socket but does not answer; this one
  // must end rather than run beside it (failure() says so).
  enum class StartOutcome { Running, HandedOver, Failed, InstanceUnresponsive };

  // `arguments` are the command-line arguments without the program name.
  DesktopApp(QStringList arguments, Options options);
  ~DesktopApp() override;

  StartOutcome start();
  // Why start() failed (for the message after "error while running Vexlo"), or the message
  // for InstanceUnresponsive.
  const QString& failure() const { return failure_; }

  host::Bridge& bridge() { return bridge_; }
  host::HostState& state() { return state_; }
  WindowManager& windows() { return *windows_; }
  const Options& options() const { return options_; }

 private:
  void onSecondLaunch(const QStringList& arguments);
  void scheduleStartupDeepLinks(const QStringList& links);
  void scheduleScreenshotIfAsked();
  // VEXLO_STARTUP_TRACE: marks the first frame, and the first after loading the local data.
  void traceFirstFramesIfAsked();
  void reportReadyIfAsked();

  QStringList arguments_;
  Options options_;
  QString failure_;
  host::HostState state_;
  host::Bridge bridge_;
  host::DeepLinkFacility deepLinks_;
  host::SingleInstance singleInstance_;
  std::unique_ptr<WindowManager> windows_;
  std::unique_ptr<QThread> startupLinkThread_;
};

}  // namespace vexlo::ui
