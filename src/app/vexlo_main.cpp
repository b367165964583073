// main() of `vexlo`, the desktop application.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickStyle>

#include <cstdio>

#include "core/app_identity.h"
#include "core/app_state/local_data_load.h"
#include "core/local_storage.h"
#include "core/startup_trace.h"
#include "host/single_instance.h"
#include "ui/shell/desktop_app.h"
#include "ui/shell/scene_graph_choice.h"
#include "ui/theme/app_icon.h"
#include "ui/theme/system_preferences.h"

namespace {

// The exit status of a launch that found an instance that does not answer.
constexpr int kExitInstanceUnresponsive = 2;

void setIdentity() {
  // The application name is the identifier so per-user folders are named after it.
  QCoreApplication::setApplicationName(QString::fromLatin1(vexlo::core::identity::kIdentifier));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(vexlo::core::identity::kVersion));
  QCoreApplication::setOrganizationName(QString());
}

}  // namespace

int main(int argc, char** argv) {
  vexlo::core::startupMark("main");
  // First, while no thread exists: the OpenGL renderer is probed in a child process during our
  // start-up (its answer is needed only before the first window).
  vexlo::ui::RendererProbe rendererProbe = vexlo::ui::RendererProbe::startIfUseful(argc, argv);

  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));

  vexlo::ui::DesktopApp::Options options;
  options.ephemeral = arguments.removeAll(QStringLiteral("--ephemeral")) > 0;

  // A second launch hands its arguments to the running process and ends before it needs a
  // display or builds anything. An instance that never answers (paused, hung) is not joined by
  // a second one over the same database: this launch says so and ends.
  {
    QCoreApplication probe(argc, argv);
    setIdentity();
    switch (vexlo::host::SingleInstance::handOver(arguments)) {
      case vexlo::host::SingleInstance::HandOver::Delivered: return 0;
      case vexlo::host::SingleInstance::HandOver::Unresponsive:
        std::fprintf(stderr, "%s\n", vexlo::host::SingleInstance::kUnresponsiveMessage);
        return kExitInstanceUnresponsive;
      case vexlo::host::SingleInstance::HandOver::NoInstance: break;
    }
  }

  vexlo::core::startupMark("no running instance");
  // The main window's local data starts loading now, on a worker: the GUI application object,
  // the QML engine and the window's views are made meanwhile.
  if (!options.ephemeral) vexlo::core::app_state::startEarlyLocalDataLoad(vexlo::core::LocalStorage::instance());
  QGuiApplication app(argc, argv);
  vexlo::core::startupMark("gui application");
  setIdentity();
  QGuiApplication::setApplicationDisplayName(QString::fromLatin1(vexlo::core::identity::kProductName));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(vexlo::core::identity::kIdentifier));
  // The default for every window, dialogs included (each window also sets it itself).
  QGuiApplication::setWindowIcon(vexlo::ui::applicationIcon());
  QQuickStyle::setStyle(QStringLiteral("Basic"));
  const vexlo::ui::SystemPreferences system = vexlo::ui::SystemPreferences::read();
  options.systemPrefersLight = system.prefersLight;
  options.reducedMotion = system.reducedMotion;
  vexlo::core::startupMark("desktop preferences");

  // On a CPU-only OpenGL the software scene graph is the faster one; the probe's answer is
  // taken once the engine is built.
  options.beforeFirstWindow = [&rendererProbe] { vexlo::ui::applySceneGraphChoice(rendererProbe); };

  vexlo::ui::DesktopApp desktop(arguments, options);
  switch (desktop.start()) {
    case vexlo::ui::DesktopApp::StartOutcome::HandedOver: return 0;
    case vexlo::ui::DesktopApp::StartOutcome::Failed:
      std::fprintf(stderr, "error while running Vexlo\n%s\n", qPrintable(desktop.failure()));
      return 1;
    case vexlo::ui::DesktopApp::StartOutcome::InstanceUnresponsive:
      std::fprintf(stderr, "%s\n", qPrintable(desktop.failure()));
      return kExitInstanceUnresponsive;
    case vexlo::ui::DesktopApp::StartOutcome::Running: break;
  }
  return QGuiApplication::exec();
}
