// The window icon from the bundled PNGs (rendered from packaging/icons/com.zantro.vexlo.svg).
#include "ui/theme/app_icon.h"

#include <QImageReader>
#include <QPixmap>

namespace vexlo::ui {

QIcon applicationIcon() {
  // Built once: every window sets it, and QIcon shares its data between copies.
  static const QIcon icon = [] {
    QIcon built;
    for (const int size : kWindowIconSizes) {
      // Read as PNG and nothing else: a reader that may detect the format asks every image-format
      // plug-in first, which loaded all of them (GIF, ICO, JPEG with libjpeg) at start-up.
      QImageReader reader(QStringLiteral(":/icons/vexlo-%1.png").arg(size), "png");
      reader.setAutoDetectImageFormat(false);
      built.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return built;
  }();
  return icon;
}

}  // namespace vexlo::ui
