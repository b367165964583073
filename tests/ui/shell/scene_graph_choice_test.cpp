// The scene-graph decision: the user's variables, the platform and the OpenGL renderer's name.
#include <gtest/gtest.h>

#include "ui/shell/scene_graph_choice.h"

namespace vexlo::ui {
namespace {

// Gives each choice a name so EXPECT_STREQ's failure message is readable. The final "?" covers
// values outside the three enumerators.
const char* name(SceneGraph graph) {
  switch (graph) {
    case SceneGraph::QtDefault: return "QtDefault";
    case SceneGraph::Software: return "Software";
    case SceneGraph::OpenGL: return "OpenGL";
  }
  return "?";
}

TEST(SceneGraphChoice, DecidesFromTheEnvironmentAndProbesOnlyWhenNothingElseDoes) {
  const QString llvmpipe = QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");
  // The inputs are, in order: the forcing word, whether Qt's own variables are set, the platform
  // name and, where a case lists it, whether direct rendering is available.
  struct Case {
    const char* what;
    SceneGraphInputs inputs;
    // An empty optional stands for a machine with no OpenGL, which leaves Qt's default.
    std::optional<QString> renderer;  // what the probe would answer
    SceneGraph expected;
    bool probes;
  };
  // With nothing forced on xcb, the probe runs once. llvmpipe yields Software, an Intel name
  // yields QtDefault, and an AMD name containing LLVM still yields QtDefault. A known forcing
  // word, matched ignoring case and spaces ("OpenGL", " software "), decides without probing, even
  // offscreen. "vulkan" is unknown, so it falls back to the probe. Platforms such as offscreen,
  // minimal and windows never probe, and neither does X without direct rendering.
  const Case cases[] = {
      {"X11 on llvmpipe", {{}, false, "xcb"}, llvmpipe, SceneGraph::Software, true},
      {"Wayland on softpipe", {{}, false, "wayland"}, QStringLiteral("softpipe"), SceneGraph::Software, true},
      {"wayland-egl on llvmpipe", {{}, false, "wayland-egl"}, llvmpipe, SceneGraph::Software, true},
      {"classic swrast", {{}, false, "xcb"}, QStringLiteral("Software Rasterizer"), SceneGraph::Software, true},
      {"zink over lavapipe",
       {{}, false, "xcb"},
       QStringLiteral("zink (llvmpipe (LLVM 15.0.6, 256 bits))"),
       SceneGraph::Software,
       true},
      {"Intel GPU",
       {{}, false, "xcb"},
       QStringLiteral("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"),
       SceneGraph::QtDefault,
       true},
      // Mesa's hardware drivers name LLVM too: only the rasterizer's own name counts.
      {"AMD GPU built with LLVM",
       {{}, false, "xcb"},
       QStringLiteral("AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)"),
       SceneGraph::QtDefault,
       true},
      {"no OpenGL at all", {{}, false, "xcb"}, std::nullopt, SceneGraph::QtDefault, true},
      // An X server without DRI (Xvfb, VNC, forwarded X) decides without loading a driver.
      {"X11 without direct rendering", {{}, false, "xcb", false}, llvmpipe, SceneGraph::Software, false},
      {"forced OpenGL without direct rendering", {"opengl", false, "xcb", false}, llvmpipe, SceneGraph::OpenGL, false},
      {"Qt's variables without direct rendering", {{}, true, "xcb", false}, llvmpipe, SceneGraph::QtDefault, false},
      {"Wayland is not asked about X", {{}, false, "wayland", false}, llvmpipe, SceneGraph::Software, true},
      {"forced software",
       {"software", false, "xcb"},
       QStringLiteral("NVIDIA GeForce GTX 1080/PCIe/SSE2"),
       SceneGraph::Software,
       false},
      {"forced OpenGL on llvmpipe", {"OpenGL", false, "xcb"}, llvmpipe, SceneGraph::OpenGL, false},
      {"forced with spaces", {" software ", false, "xcb"}, llvmpipe, SceneGraph::Software, false},
      {"forcing beats Qt's variables", {"opengl", true, "xcb"}, llvmpipe, SceneGraph::OpenGL, false},
      {"forcing works offscreen", {"software", false, "offscreen"}, std::nullopt, SceneGraph::Software, false},
      {"unknown forcing word is ignored", {"vulkan", false, "xcb"}, llvmpipe, SceneGraph::Software, true},
      {"user chose through Qt", {{}, true, "xcb"}, llvmpipe, SceneGraph::QtDefault, false},
      {"offscreen", {{}, false, "offscreen"}, llvmpipe, SceneGraph::QtDefault, false},
      {"minimal", {{}, false, "minimal"}, llvmpipe, SceneGraph::QtDefault, false},
      {"Windows", {{}, false, "windows"}, llvmpipe, SceneGraph::QtDefault, false},
  };
  // The probe counts its calls and answers the case's renderer, so each case checks both the
  // choice and that chooseSceneGraph asked exactly once or never.
  for (const Case& c : cases) {
    int probes = 0;
    const SceneGraph chosen = chooseSceneGraph(c.inputs, [&] {
      ++probes;
      return c.renderer;
    });
    // The case's label is streamed into both checks so a failure names the case that broke.
    EXPECT_STREQ(name(chosen), name(c.expected)) << c.what;
    EXPECT_EQ(probes, c.probes ? 1 : 0) << c.what;
  }
}

}  // namespace
}  // namespace vexlo::ui
