// Registers the fonts compiled into the resources and sets the default application font.
#include "ui/theme/bundled_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace vexlo::ui {

bool installBundledFonts() {
  static const char* files[] = {":/fonts/Inter-roman.var.ttf", ":/fonts/JetBrainsMono-Regular.ttf",
                                ":/fonts/JetBrainsMono-Medium.ttf", ":/fonts/JetBrainsMono-Bold.ttf"};
  bool inter = false;
  bool mono = false;
  for (const char* file : files) {
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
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
