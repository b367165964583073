// The response viewer on the real main window (offscreen unless QT_QPA_PLATFORM says otherwise):
// real sends to a loopback server, then the time from the response's arrival to the first frame
// that shows it and the longest gap between ticks of a 5 ms UI timer. The floor, measured in the
// same run: the same window idle (longest gap) and one repaint (arrival to frame).
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app_state/app_state.h"
#include "core/local_storage.h"
#include "host/bridge.h"
#include "host/commands.h"
#include "host/deep_links.h"
#include "host/host_state.h"
#include "host/http/bridge_http_exchange.h"
#include "host/http/bridge_response_files.h"
#include "support/loopback_http_server.h"
#include "support/quick_items.h"
#include "ui/shell/window_context.h"
#include "ui/shell/window_manager.h"

namespace {

using namespace vexlo;

// Runs the event loop until `done` or the timeout; answers whether `done` held.
bool spin(const std::function<bool()>& done, int timeoutMs = 120'000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// The longest gap between ticks of a 5 ms timer while it runs.
class StallMeter {
 public:
  StallMeter() {
    timer_.setInterval(5);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.nsecsElapsed();
      longest_ = std::max(longest_, now - last_);
      last_ = now;
    });
  }
  void start() {
    clock_.start();
    last_ = 0;
    longest_ = 0;
    timer_.start();
  }
  double stopMs() {
    timer_.stop();
    return static_cast<double>(longest_) / 1e6;
  }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
};

std::string jsonArray(std::size_t bytes, bool minified) {
  std::string out = "[";
  out.reserve(bytes + 200);
  const char* sep = minified ? "," : ",\n  ";
  for (int i = 0; out.size() < bytes; ++i) {
    if (i) out += sep;
    out += R"({"id":)" + std::to_string(i) + R"(,"name":"item )" + std::to_string(i) +
           R"(","active":true,"score":12.5,"tags":["a","b"],"owner":null})";
  }
  return out + "]";
}

// A long article: headings, paragraphs with inline markup and links, and a table now and then.
std::string htmlPage(std::size_t bytes) {
  std::string out = "<!doctype html><html><head><title>Report</title></head><body>";
  out.reserve(bytes + 400);
  for (int i = 0; out.size() < bytes; ++i) {
    if (i % 20 == 0) out += "<h2>Section " + std::to_string(i / 20) + "</h2>";
    out += "<p>Entry <b>" + std::to_string(i) + "</b> was <i>updated</i> by <a href=\"/u/" + std::to_string(i) +
           "\">user " + std::to_string(i % 97) + "</a>; the value moved from 12.5 to 13.75 after review.</p>";
    if (i % 50 == 49) out += "<table><tr><th>key</th><th>value</th></tr><tr><td>id</td><td>" + std::to_string(i) +
                             "</td></tr></table>";
  }
  return out + "</body></html>";
}

std::string lines(int count) {
  std::string out;
  for (int i = 1; i <= count; ++i) out += "log line " + std::to_string(i) + ": something happened here\n";
  return out;
}

struct Case {
  const char* name;
  std::string contentType;
  std::function<std::string()> make;
  std::string body;       // made when the case runs
  bool showFull = false;  // measure "show full response" on the spilled body as well
  const char* pane = "pretty";
};

struct Figures {
  double toPaintMs = 0;
  double stallMs = 0;
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
    const QString path = home.filePath(QString::fromLatin1(name));
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv(name, path.toLocal8Bit());
  }
  QGuiApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  // An optional second argument keeps only the cases whose name contains it (for profiling one).
  const std::string only = argc > 2 ? argv[2] : "";

  std::atomic<const Case*> serving{nullptr};
  test::LoopbackHttpServer server([&serving](const test::ReceivedRequest&, test::ServerConnection& connection) {
    const Case* c = serving.load();
    connection.respond(200, "OK", {{"Content-Type", c->contentType}}, c->body);
  });

  host::HostState state;
  host::DeepLinkFacility deepLinks({});
  host::Bridge bridge;
  host::registerCommands(bridge, state);
  ui::WindowManager manager(state, deepLinks);
  core::app_state::AppState::Options options;
  options.ephemeral = true;
  options.httpExchange = std::make_shared<host::http::BridgeHttpExchange>(bridge);
  options.responseFiles = std::make_shared<host::http::BridgeResponseFiles>(bridge);
  manager.setAppStateOptions(options);
  ui::WindowContext* context = manager.openMainWindow();
  QQuickView* view = manager.view(QStringLiteral("main"));
  if (!context || !view) return 1;
  core::app_state::AppState* appState = context->appState();
  view->resize(1280, 800);
  view->show();
  if (!spin([&] { return appState->frame()->hydrated() && view->isExposed(); })) return 1;
  auto* viewer = appState->viewer();

  int frames = 0;
  QObject::connect(view, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
  // The first frame after `since` (frames counted), in ms since `clock` started.
  auto nextFrame = [&](const QElapsedTimer& clock) {
    const int before = frames;
    view->update();
    spin([&] { return frames > before; });
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
  };

  StallMeter meter;
  // Floor: the window idle for a second, and one repaint.
  std::vector<double> idleStalls;
  std::vector<double> repaints;
  for (int r = 0; r < runs; ++r) {
    meter.start();
    QElapsedTimer idle;
    idle.start();
    spin([&] { return idle.elapsed() >= 1000; });
    idleStalls.push_back(meter.stopMs());
    QElapsedTimer clock;
    clock.start();
    repaints.push_back(nextFrame(clock));
  }

  std::vector<Case> cases{
      {"2 MB JSON", "application/json", [] { return jsonArray(2'000'000, false); }, {}, false},
      {"1 MB minified JSON", "application/json", [] { return jsonArray(1'000'000, true); }, {}, false},
      {"10,000-line text", "text/plain", [] { return lines(10'000); }, {}, false},
      {"5 MB spilled JSON", "application/json", [] { return jsonArray(5'000'000, false); }, {}, true},
      {"100 MB JSON", "application/json", [] { return jsonArray(100'000'000, true); }, {}, true},
      // Waits for the page, which is laid out on a worker after the panes are prepared.
      {"2 MB HTML, Preview", "text/html", [] { return htmlPage(2'000'000); }, {}, false, "preview"},
  };

  std::printf("viewer_bench: %d runs, platform %s\n", runs, qPrintable(QGuiApplication::platformName()));
  std::printf("floor: idle longest gap %.1f ms median, %.1f ms max; one repaint %.1f ms median\n", median(idleStalls),
              *std::max_element(idleStalls.begin(), idleStalls.end()), median(repaints));
  std::printf("%-34s %18s %22s %18s\n", "case", "arrival→paint ms", "longest stall ms (med)", "(max)");
  for (Case& c : cases) {
    if (!only.empty() && std::string(c.name).find(only) == std::string::npos) continue;
    c.body = c.make();
    serving.store(&c);
    std::vector<double> paint, stall, fullPaint, fullStall;
    for (int r = 0; r < runs; ++r) {
      appState->tabs()->createNewRequest();
      appState->tabs()->patchDraft(QVariantMap{{QStringLiteral("url"), QString::fromStdString(server.url("/"))}});
      spin([&] { return viewer->viewState() == QLatin1String("idle"); });
      nextFrame(QElapsedTimer());

      QElapsedTimer clock;
      bool arrived = false;
      const auto connection = QObject::connect(appState->tabs(), &core::tabs::TabsStore::responseChanged, [&] {
        if (!arrived) clock.start();
        arrived = true;
      });
      const int prepared = viewer->preparedCount();
      meter.start();
      viewer->setResponsePane(QString::fromLatin1(c.pane));
      appState->send()->sendActive();
      spin([&] { return arrived && viewer->preparedCount() > prepared && !viewer->preparing(); });
      if (std::string(c.pane) == "preview") {
        QQuickItem* page = test::findItem(view->contentItem(), QStringLiteral("previewHtmlDocument"));
        spin([&] { return page && !page->property("busy").toBool() && page->property("documentHeight").toReal() > 0; });
      }
      QObject::disconnect(connection);
      paint.push_back(nextFrame(clock));
      // Keep measuring while the panes settle (the list lays out its first blocks).
      QElapsedTimer settle;
      settle.start();
      spin([&] { return settle.elapsed() >= 300; });
      stall.push_back(meter.stopMs());

      if (c.showFull) {
        const int before = viewer->preparedCount();
        meter.start();
        QElapsedTimer fullClock;
        fullClock.start();
        viewer->expandResponseBody(appState->tabs()->activeTabIdText());
        spin([&] { return viewer->preparedCount() > before && !viewer->preparing(); });
        fullPaint.push_back(nextFrame(fullClock));
        QElapsedTimer fullSettle;
        fullSettle.start();
        spin([&] { return fullSettle.elapsed() >= 300; });
        fullStall.push_back(meter.stopMs());
      }
      appState->tabs()->forceCloseTab(appState->tabs()->activeTabIdText());
    }
    std::printf("%-34s %18.1f %22.1f %18.1f\n", c.name, median(paint), median(stall),
                *std::max_element(stall.begin(), stall.end()));
    if (c.showFull) {
      const std::string label = std::string(c.name) + ", show full";
      std::printf("%-34s %18.1f %22.1f %18.1f\n", label.c_str(), median(fullPaint), median(fullStall),
                  *std::max_element(fullStall.begin(), fullStall.end()));
    }
    std::fflush(stdout);
    c.body = std::string();
  }
  return 0;
}
