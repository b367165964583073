// The floor of the start-up benchmark: a bare Qt Quick Controls window (a list of 200 rows, a text
// field, a button and a text area). With VEXLO_EXIT_WHEN_READY=<ms> it behaves like the app: after
// its first frame it prints the time and its resident memory, waits <ms>, prints again and exits.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>

namespace {

long residentKilobytesFromStatm() {
  std::ifstream statm("/proc/self/statm");
  long sizePages = 0;
  long residentPages = 0;
  if (!(statm >> sizePages >> residentPages)) return -1;
  return residentPages * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QQmlApplicationEngine engine;
  engine.load(QUrl(QStringLiteral("qrc:/BareWindow/Bare.qml")));
  if (engine.rootObjects().isEmpty()) return 1;
  auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
  if (!window) return 1;
  if (qEnvironmentVariableIsSet("VEXLO_EXIT_WHEN_READY")) {
    const int lingerMs = qEnvironmentVariableIntValue("VEXLO_EXIT_WHEN_READY");
    bool armed = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&armed, lingerMs, window] {
      if (armed) return;
      armed = true;
      QMetaObject::invokeMethod(
          window,
          [lingerMs, window] {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::fprintf(stderr, "ready at %lld us, rss %ld kB\n",
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()),
                         residentKilobytesFromStatm());
            QTimer::singleShot(lingerMs, window, [lingerMs] {
              if (lingerMs > 0) std::fprintf(stderr, "ready rss %ld kB\n", residentKilobytesFromStatm());
              QGuiApplication::exit(0);
            });
          },
          Qt::QueuedConnection);
    });
  }
  return QGuiApplication::exec();
}
