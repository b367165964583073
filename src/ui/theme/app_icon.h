// The application's icon, compiled into the resources at the sizes desktops ask for.
#pragma once

#include <QIcon>

namespace vexlo::ui {

// One icon with every bundled size (16 to 512 px), so each use picks a sharp one.
QIcon applicationIcon();

}  // namespace vexlo::ui
