// Registers the fonts compiled into the resources and sets the default application font.
#include "ui/theme/bundled_fonts.h"

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>

namespace vexlo::ui {

namespace {

// The font's bytes as the resource stores them, without a copy: the fonts are compiled in
// uncompressed, so the font engine reads the binary's own pages, and only those it needs.
// Reading the resource instead (what `addApplicationFont` does) copied about 1.8 MB onto the heap
// at every start and kept it there.
int registerFont(const QString& path) {
  const QResource resource(path);
  if (!resource.isValid()) return -1;
  if (resource.compressionAlgorithm() != QResource::NoCompression)
    return QFontDatabase::addApplicationFont(path);
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), static_cast<qsizetype>(resource.size()));
  return QFontDatabase::addApplicationFontFromData(bytes);
}

}  // namespace

bool installBundledFonts() {
  static const char* files[] = {":/fonts/Inter-roman.var.ttf", ":/fonts/JetBrainsMono-Regular.ttf",
                                ":/fonts/JetBrainsMono-Medium.ttf", ":/fonts/JetBrainsMono-Bold.ttf"};
  bool inter = false;
  bool mono = false;
  for (const char* file : files) {
    const int id = registerFont(QString::fromLatin1(file));
    if (id < 0) continue;
    for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
      inter = inter || family == QLatin1String("Inter");
      mono = mono || family == QLatin1String("JetBrains Mono");
    }
  }
  QFont font(QStringLiteral("Inter"));
  font.setPixelSize(13);
  QGuiApplication::setFont(font);
  return inter && mono;
}

}  // namespace vexlo::ui
