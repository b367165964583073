// Which Qt Quick scene graph the windows use: Qt's own choice, or the software one on software OpenGL.
#pragma once

#include <QString>

#include <functional>
#include <optional>

#include <sys/types.h>

namespace vexlo::ui {

enum class SceneGraph {
  QtDefault,  // whatever Qt picks (and the user's QT_QUICK_BACKEND / QSG_RHI_BACKEND)
  Software,   // Qt Quick's software renderer (QPainter on the CPU)
  OpenGL,     // the OpenGL scene graph, whatever renders it
};

// What decides the choice, read from the environment and the running application.
struct SceneGraphInputs {
  QString override;              // VEXLO_SCENE_GRAPH: "software" or "opengl", else ignored
  bool qtBackendChosen = false;  // QT_QUICK_BACKEND or QSG_RHI_BACKEND is set
  QString platform;              // the platform plugin's name ("xcb", "wayland", "offscreen", …)
  // On X11: whether the X server offers direct rendering (DRI3 or DRI2). Without it OpenGL can
  // only run on the CPU (Xvfb, VNC servers, forwarded X), and no driver needs loading to know.
  bool directRendering = true;
};

// "software" and "opengl" (any case); nothing for anything else.
std::optional<SceneGraph> parseSceneGraphOverride(const QString& value);

// llvmpipe, softpipe and the old swrast draw OpenGL on the CPU: there Qt Quick's own software
// renderer starts in half the time and without the rasterizer's memory.
bool isSoftwareRasterizer(const QString& glRenderer);

// The scene graph for these inputs. `probeRenderer` answers GL_RENDERER (nothing when OpenGL
// cannot be used); it is called only when nothing else decides, since it loads the OpenGL driver.
SceneGraph chooseSceneGraph(const SceneGraphInputs& inputs,
                            const std::function<std::optional<QString>()>& probeRenderer);

// Finds the OpenGL renderer's name in a child process. Loading the OpenGL driver costs about
// 55 ms and, for llvmpipe, 60 MB that would stay mapped in this process for nothing once the
// software scene graph is chosen; in a child it costs neither and overlaps our own start-up.
class RendererProbe {
 public:
  // Forks the child when the environment leaves the choice to the renderer (no variable decides,
  // a display is announced); otherwise an empty probe. Call first thing in main(), before any
  // thread exists. `argc`/`argv` are the program's, for the child's QGuiApplication.
  static RendererProbe startIfUseful(int argc, char** argv);

  RendererProbe() = default;
  RendererProbe(RendererProbe&& other) noexcept;
  RendererProbe& operator=(RendererProbe&&) = delete;
  RendererProbe(const RendererProbe&) = delete;
  RendererProbe& operator=(const RendererProbe&) = delete;
  // Ends a child whose answer was never read (a second launch that handed over, another platform).
  ~RendererProbe();

  // The child's answer, waiting at most `timeoutMs` for it; nothing without a child, without
  // OpenGL or when the child does not answer in time.
  std::optional<QString> result(int timeoutMs);
  // What the X server said about direct rendering when the probe was considered.
  bool directRendering() const { return directRendering_; }

 private:
  pid_t child_ = -1;
  bool directRendering_ = true;
  int fd_ = -1;  // the read end of the child's pipe
  void finish();
};

// Reads the environment, consults the probe when needed and applies the choice to every window
// to come. Call after the QGuiApplication exists and before the first window. The choice and the
// probe's answer are logged under "vexlo.scenegraph" (info, off unless QT_LOGGING_RULES enables it).
void applySceneGraphChoice(RendererProbe& probe);

}  // namespace vexlo::ui
