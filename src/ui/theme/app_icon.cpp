// The window icon from the bundled PNGs (rendered from packaging/icons/com.zantro.vexlo.svg).
#include "ui/theme/app_icon.h"

namespace vexlo::ui {

QIcon applicationIcon() {
  // Built once: every window sets it, and QIcon shares its data between copies.
  static const QIcon icon = [] {
    QIcon built;
    for (const int size : kWindowIconSizes) {
      built.addFile(QStringLiteral(":/icons/vexlo-%1.png").arg(size), QSize(size, size));
    }
    return built;
  }();
  return icon;
}

}  // namespace vexlo::ui
