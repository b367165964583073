// DesktopApp: the host's start-up sequence and the second-launch hand-over.
#include "ui/shell/desktop_app.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQuickView>
#include <QTimer>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "core/app_paths.h"
#include "core/local_storage.h"
#include "core/scripts/loader/module_script_runner.h"
#include "core/secrets/secret_store.h"
#include "core/startup_trace.h"
#include "host/commands.h"
#include "host/http/bridge_http_exchange.h"
#include "host/http/bridge_response_files.h"
#include "host/import/import_converters.h"
#include "host/secrets/bridge_secret_store.h"
#include "interop/curl/curl_build.h"
#include "ui/shell/window_context.h"
#include "ui/shell/window_manager.h"

namespace vexlo::ui {

namespace {

// Milliseconds since this process started (from the kernel's start time of the process).
qint64 processUptimeMs() {
  QFile stat(QStringLiteral("/proc/self/stat"));
  QFile uptime(QStringLiteral("/proc/uptime"));
  if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly)) return -1;
  const QByteArray statText = stat.readAll();
  const QList<QByteArray> fields = statText.mid(statText.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 20) return -1;
  const double startTicks = fields.at(19).toDouble();  // field 22 of the whole line
  const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
  const double systemUptime = uptime.readAll().split(' ').value(0).toDouble();
  return static_cast<qint64>((systemUptime - startTicks / ticksPerSecond) * 1000.0);
}

long residentKilobytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  }
  return -1;
}

}  // namespace

DesktopApp::DesktopApp(QStringList arguments, Options options)
    : arguments_(std::move(arguments)), options_(options), deepLinks_(arguments_) {}

DesktopApp::~DesktopApp() {
  if (startupLinkThread_) {
    startupLinkThread_->requestInterruption();
    startupLinkThread_->wait();
  }
  windows_.reset();
}

DesktopApp::StartOutcome DesktopApp::start() {
  // Facilities. The per-user configuration directory (home of zantro.db) exists from here on.
  if (!options_.ephemeral) core::paths::appConfigDir();
  if (singleInstance_.listen() == host::SingleInstance::Listen::InstanceRunning) {
    // Someone else became the running instance between our check and now.
    switch (host::SingleInstance::handOver(arguments_)) {
      case host::SingleInstance::HandOver::Delivered: return StartOutcome::HandedOver;
      case host::SingleInstance::HandOver::Unresponsive:
        // Never a second instance over the same database and socket.
        failure_ = QString::fromLatin1(host::SingleInstance::kUnresponsiveMessage);
        return StartOutcome::InstanceUnresponsive;
      case host::SingleInstance::HandOver::NoInstance:
        // It ended meanwhile: its socket is stale now.
        if (singleInstance_.listen() == host::SingleInstance::Listen::InstanceRunning) {
          failure_ = QString::fromLatin1(host::SingleInstance::kUnresponsiveMessage);
          return StartOutcome::InstanceUnresponsive;
        }
        break;
    }
  }
  // Listen::Unavailable (for example an unusable runtime directory): run without the hand-over.
  connect(&singleInstance_, &host::SingleInstance::argumentsReceived, this, &DesktopApp::onSecondLaunch);

  // Commands (host state is a member, created with us).
  host::registerCommands(bridge_, state_);
  core::startupMark("commands registered");

  // Set-up before the event loop: the main window's state, start-up deep links, menu, main window
  // without decorations.
  core::app_state::AppState::Options appStateOptions;
  appStateOptions.ephemeral = options_.ephemeral;
  appStateOptions.systemPrefersLight = options_.systemPrefersLight;
  appStateOptions.reducedMotion = options_.reducedMotion;
  // Secret values go to the credential store through the secret commands; the keeps-nothing mode
  // keeps them in one memory map for all its windows.
  if (options_.ephemeral) {
    appStateOptions.secretStore = std::make_shared<core::secrets::MemorySecretStore>();
  } else {
    appStateOptions.secretStore = std::make_shared<host::secrets::BridgeSecretStore>(bridge_);
  }
  // Sends go to the HTTP engine through the bridge, in the keeps-nothing mode as well.
  appStateOptions.httpExchange = std::make_shared<host::http::BridgeHttpExchange>(bridge_);
  appStateOptions.responseFiles = std::make_shared<host::http::BridgeResponseFiles>(bridge_);
  // User scripts run in the process's script engine, started on the first script.
  appStateOptions.scriptRunner = core::scripts::moduleScriptRunner();
  appStateOptions.curlPasteBuilder = interop::curl::requestFromPastedCurl;
  appStateOptions.importConverters = host::import::importConverters(bridge_);
  // The main window's data starts loading on a worker now, not once the engine, the QML types and
  // the fonts are ready (about 20 ms later): until then the second core had nothing to do.
  auto mainState = std::make_unique<core::app_state::AppState>(core::LocalStorage::instance(), appStateOptions);
  mainState->hydrate();
  core::startupMark("main window state made, loading");
  windows_ = std::make_unique<WindowManager>(state_, deepLinks_);
  windows_->setAppStateOptions(appStateOptions);
  windows_->adoptStartedAppState(std::move(mainState));
  QString loadErrors;
  connect(windows_.get(), &WindowManager::loadFailed, this,
          [&loadErrors](const QString&, const QString& errors) { loadErrors = errors; });
  scheduleStartupDeepLinks(host::selectDeepLinkArguments(arguments_));
  core::startupMark("window manager made");
  if (options_.beforeFirstWindow) options_.beforeFirstWindow();
  core::startupMark("scene graph chosen");
  if (!windows_->openMainWindow()) {
    failure_ = loadErrors;
    return StartOutcome::Failed;
  }
  scheduleScreenshotIfAsked();
  traceFirstFramesIfAsked();
  reportReadyIfAsked();
  return StartOutcome::Running;
}

void DesktopApp::scheduleScreenshotIfAsked() {
  // VEXLO_SCREENSHOT=<file.png> saves what the main window shows once it has painted, then
  // quits: scripts/screenshot uses it to look at the real application under Xvfb.
  const QString path = qEnvironmentVariable("VEXLO_SCREENSHOT");
  if (path.isEmpty()) return;
  const int delayMs = qEnvironmentVariableIntValue("VEXLO_SCREENSHOT_DELAY_MS");
  QTimer::singleShot(delayMs > 0 ? delayMs : 1500, this, [this, path] {
    QQuickView* view = windows_->view(WindowManager::kMainLabel);
    const bool saved = view && view->grabWindow().save(path);
    QGuiApplication::exit(saved ? 0 : 1);
  });
}

void DesktopApp::reportReadyIfAsked() {
  // VEXLO_EXIT_WHEN_READY=<ms>: once the main window has drawn its first frame after loading the
  // local data, print the time and the resident memory, wait <ms>
  // (to measure memory at rest, print again), then quit. Used by the start-up benchmark.
  if (!qEnvironmentVariableIsSet("VEXLO_EXIT_WHEN_READY")) return;
  const int lingerMs = qEnvironmentVariableIntValue("VEXLO_EXIT_WHEN_READY");
  WindowContext* main = windows_->window(WindowManager::kMainLabel);
  QQuickView* view = windows_->view(WindowManager::kMainLabel);
  if (!main || !view) return;
  auto report = [lingerMs, view] {
    // The wall clock lets the benchmark measure from its own exec, finer than the process's start time.
    auto print = [] {
      const auto now = std::chrono::system_clock::now().time_since_epoch();
      std::fprintf(stderr, "ready at %lld us (%lld ms since start), rss %ld kB\n",
                   static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()),
                   static_cast<long long>(processUptimeMs()), residentKilobytes());
    };
    print();
    QTimer::singleShot(lingerMs, view, [print, lingerMs] {
      if (lingerMs > 0) print();
      QGuiApplication::exit(0);
    });
  };
  auto armed = std::make_shared<bool>(false);
  auto onFrame = [main, view, armed, report] {
    if (*armed || !main->appState()->frame()->hydrated()) return;
    *armed = true;
    QMetaObject::invokeMethod(view, report, Qt::QueuedConnection);
  };
  connect(view, &QQuickWindow::frameSwapped, this, onFrame);
}

void DesktopApp::traceFirstFramesIfAsked() {
  if (!qEnvironmentVariableIsSet("VEXLO_STARTUP_TRACE")) return;
  WindowContext* main = windows_->window(WindowManager::kMainLabel);
  QQuickView* view = windows_->view(WindowManager::kMainLabel);
  if (!main || !view) return;
  auto first = std::make_shared<bool>(true);
  connect(view, &QQuickWindow::frameSwapped, this, [first] {
    if (*first) core::startupMark("first frame");
    *first = false;
  });
  connect(
      main->appState()->frame(), &core::app_state::FrameState::hydratedChanged, this,
      [view, this] {
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(view, &QQuickWindow::frameSwapped, this, [once] {
          core::startupMark("first frame after loading");
          QObject::disconnect(*once);
        });
      },
      Qt::SingleShotConnection);
}

void DesktopApp::scheduleStartupDeepLinks(const QStringList& links) {
  if (links.isEmpty()) return;
  const int delayMs = options_.startupDeepLinkDelayMs;
  // Its own thread, as the host does it: the delay must not depend on the UI thread being idle.
  startupLinkThread_.reset(QThread::create([this, links, delayMs] {
    QDeadlineTimer deadline(delayMs);
    while (!deadline.hasExpired()) {
      if (QThread::currentThread()->isInterruptionRequested()) return;
      QThread::msleep(10);
    }
    QMetaObject::invokeMethod(
        this, [this, links] { windows_->broadcastDeepLinks(links); }, Qt::QueuedConnection);
  }));
  startupLinkThread_->start();
}

void DesktopApp::onSecondLaunch(const QStringList& arguments) {
  // The deep-link facility reports scheme URLs through its own notification…
  deepLinks_.handleArguments(arguments);
  // …and every link-looking argument goes out as "deep-link-received" at once.
  windows_->broadcastDeepLinks(host::selectDeepLinkArguments(arguments));
  if (WindowContext* main = windows_->window(WindowManager::kMainLabel)) main->bringForward();
}

}  // namespace vexlo::ui
