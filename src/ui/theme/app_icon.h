// The window icon, compiled into the resources at the sizes window managers draw it at.
#pragma once

#include <QIcon>

namespace vexlo::ui {

// Task bars and window switchers draw a window's own icon at 16 to 128 px; launchers and docks
// take the larger installed theme icons through the desktop file. Every size here is decoded at
// start-up and sent to the window system with each window: 256 and 512 px cost 13 ms there.
inline constexpr int kWindowIconSizes[] = {16, 32, 48, 64, 128};

// One icon with every window size, so each use picks a sharp one.
QIcon applicationIcon();

}  // namespace vexlo::ui
