// Picks the Qt Quick scene graph before the first window: software where OpenGL is a CPU rasterizer.
#include "ui/shell/scene_graph_choice.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QtDebug>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#ifdef VEXLO_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace vexlo::ui {

namespace {

Q_LOGGING_CATEGORY(lcSceneGraph, "vexlo.scenegraph", QtWarningMsg)

SceneGraphInputs inputsFromEnvironment() {
  SceneGraphInputs inputs;
  inputs.override = qEnvironmentVariable("VEXLO_SCENE_GRAPH");
  inputs.qtBackendChosen =
      !qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND");
  return inputs;
}

// The platform Qt will pick, before the application exists: the one asked for, else Wayland's
// or X11's when the session announces a display.
QString expectedPlatform() {
  const QString asked = qEnvironmentVariable("QT_QPA_PLATFORM");
  if (!asked.isEmpty()) return asked.section(QLatin1Char(':'), 0, 0).section(QLatin1Char(';'), 0, 0);
  if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return QStringLiteral("wayland");
  if (!qEnvironmentVariableIsEmpty("DISPLAY")) return QStringLiteral("xcb");
  return QString();
}

// The OpenGL renderer's name, from a context on an offscreen surface; nothing without OpenGL.
std::optional<QString> probeOpenGLRenderer() {
  QOffscreenSurface surface;
  surface.create();
  QOpenGLContext context;
  if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface)) return std::nullopt;
  const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
  std::optional<QString> renderer;
  if (name) renderer = QString::fromLatin1(name);
  context.doneCurrent();
  return renderer;
}

// Whether the X server of $DISPLAY offers DRI3 or DRI2. Unknown (no connection, no X support in
// this build) counts as offered: then the renderer decides, as without this check.
bool xServerOffersDirectRendering() {
#ifdef VEXLO_HAVE_XCB
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (!connection) return true;
  if (xcb_connection_has_error(connection) != 0) {
    xcb_disconnect(connection);
    return true;
  }
  static const char* const kExtensions[] = {"DRI3", "DRI2"};
  xcb_query_extension_cookie_t cookies[2];
  for (int i = 0; i < 2; ++i)
    cookies[i] = xcb_query_extension(connection, static_cast<uint16_t>(std::strlen(kExtensions[i])), kExtensions[i]);
  bool offered = false;
  bool answered = true;
  for (const xcb_query_extension_cookie_t& cookie : cookies) {
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(connection, cookie, nullptr);
    if (!reply) {
      answered = false;
      continue;
    }
    offered = offered || reply->present != 0;
    std::free(reply);
  }
  xcb_disconnect(connection);
  return offered || !answered;
#else
  return true;
#endif
}

// Whether the choice comes down to the OpenGL renderer: nothing else decides.
bool choiceNeedsRenderer(const SceneGraphInputs& inputs) {
  bool asked = false;
  const SceneGraph withoutRenderer = chooseSceneGraph(inputs, [&asked] {
    asked = true;
    return std::optional<QString>();
  });
  return asked && withoutRenderer == SceneGraph::QtDefault;
}

// The child's whole life: its own connection to the display, the probe, the answer, the end
// (_exit: nothing of the parent's must run twice).
[[noreturn]] void runProbeChild(int fd, int argc, char** argv) {
  int childArgc = argc;
  QGuiApplication app(childArgc, argv);
  const std::optional<QString> renderer = probeOpenGLRenderer();
  if (renderer) {
    // "=" marks an answer, so an empty pipe means "no OpenGL".
    const QByteArray answer = "=" + renderer->toUtf8();
    const char* data = answer.constData();
    qsizetype left = answer.size();
    while (left > 0) {
      const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) break;
      data += written;
      left -= written;
    }
  }
  ::_exit(0);
}

}  // namespace

std::optional<SceneGraph> parseSceneGraphOverride(const QString& value) {
  const QString word = value.trimmed().toLower();
  if (word == QLatin1String("software")) return SceneGraph::Software;
  if (word == QLatin1String("opengl")) return SceneGraph::OpenGL;
  return std::nullopt;
}

bool isSoftwareRasterizer(const QString& glRenderer) {
  // Mesa names them "llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer" (swrast);
  // zink running on lavapipe says "zink (llvmpipe …)".
  static const char* const kNames[] = {"llvmpipe", "softpipe", "swrast", "software rasterizer"};
  for (const char* name : kNames) {
    if (glRenderer.contains(QLatin1String(name), Qt::CaseInsensitive)) return true;
  }
  return false;
}

SceneGraph chooseSceneGraph(const SceneGraphInputs& inputs,
                            const std::function<std::optional<QString>()>& probeRenderer) {
  if (std::optional<SceneGraph> forced = parseSceneGraphOverride(inputs.override)) return *forced;
  // The user chose through Qt's own variables: theirs is the last word.
  if (inputs.qtBackendChosen) return SceneGraph::QtDefault;
  // Only X11 and Wayland draw Qt Quick with OpenGL by default; elsewhere (offscreen, other
  // systems' native APIs) there is nothing to find out.
  const bool openGLPlatform =
      inputs.platform == QLatin1String("xcb") || inputs.platform.startsWith(QLatin1String("wayland"));
  if (!openGLPlatform) return SceneGraph::QtDefault;
  if (inputs.platform == QLatin1String("xcb") && !inputs.directRendering) return SceneGraph::Software;
  const std::optional<QString> renderer = probeRenderer();
  return renderer && isSoftwareRasterizer(*renderer) ? SceneGraph::Software : SceneGraph::QtDefault;
}

RendererProbe RendererProbe::startIfUseful(int argc, char** argv) {
  SceneGraphInputs inputs = inputsFromEnvironment();
  inputs.platform = expectedPlatform();
  RendererProbe probe;
  if (!choiceNeedsRenderer(inputs)) return probe;
  // Asking the X server is a round trip; the probe child loads a driver and competes with our
  // start-up for the CPU (about 140 ms later first frame on a 2-core virtual machine).
  if (inputs.platform == QLatin1String("xcb")) {
    probe.directRendering_ = xServerOffersDirectRendering();
    inputs.directRendering = probe.directRendering_;
    if (!choiceNeedsRenderer(inputs)) return probe;
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return probe;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    runProbeChild(fds[1], argc, argv);
  }
  ::close(fds[1]);
  if (child < 0) {
    ::close(fds[0]);
    return probe;
  }
  probe.child_ = child;
  probe.fd_ = fds[0];
  return probe;
}

RendererProbe::RendererProbe(RendererProbe&& other) noexcept
    : child_(other.child_), directRendering_(other.directRendering_), fd_(other.fd_) {
  other.child_ = -1;
  other.fd_ = -1;
}

RendererProbe::~RendererProbe() {
  if (child_ > 0) ::kill(child_, SIGKILL);
  finish();
}

void RendererProbe::finish() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (child_ > 0) {
    while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  child_ = -1;
}

std::optional<QString> RendererProbe::result(int timeoutMs) {
  if (fd_ < 0) return std::nullopt;
  QByteArray answer;
  QElapsedTimer waited;
  waited.start();
  bool ended = false;
  while (!ended) {
    const qint64 left = timeoutMs - waited.elapsed();
    if (left <= 0) break;
    pollfd readable{fd_, POLLIN, 0};
    const int ready = ::poll(&readable, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[256];
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ended = got == 0;  // the child closed the pipe: its answer is complete
      break;
    }
    answer.append(buffer, got);
  }
  // A child that did not answer in time (a hung driver) is not waited for any longer.
  if (!ended) ::kill(child_, SIGKILL);
  finish();
  if (!ended || !answer.startsWith('=')) return std::nullopt;
  return QString::fromUtf8(answer.mid(1));
}

void applySceneGraphChoice(RendererProbe& probe) {
  SceneGraphInputs inputs = inputsFromEnvironment();
  inputs.platform = QGuiApplication::platformName();
  inputs.directRendering = probe.directRendering();
  if (!inputs.override.isEmpty() && !parseSceneGraphOverride(inputs.override)) {
    qWarning().noquote() << "VEXLO_SCENE_GRAPH must be \"software\" or \"opengl\"; ignoring" << inputs.override;
  }
  auto consultProbe = [&probe] {
    QElapsedTimer waited;
    waited.start();
    // A driver that takes longer than this is broken; Qt's default then meets it as it would.
    constexpr int kProbeTimeoutMs = 3000;
    std::optional<QString> renderer = probe.result(kProbeTimeoutMs);
    qCInfo(lcSceneGraph).noquote() << "OpenGL renderer" << renderer.value_or(QStringLiteral("(none)")) << "waited"
                                   << waited.elapsed() << "ms";
    return renderer;
  };
  switch (chooseSceneGraph(inputs, consultProbe)) {
    case SceneGraph::Software:
      qCInfo(lcSceneGraph) << "software scene graph";
      QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
      break;
    case SceneGraph::OpenGL:
      qCInfo(lcSceneGraph) << "OpenGL scene graph";
      QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
      break;
    case SceneGraph::QtDefault: qCInfo(lcSceneGraph) << "Qt's default scene graph"; break;
  }
}

}  // namespace vexlo::ui
