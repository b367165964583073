// Layout shortcuts per platform and their modifier texts.
#include "frame/shortcut_texts.h"

#include <QSysInfo>

namespace vexlo::ui {

ShortcutTexts::ShortcutTexts(QObject* parent) : QObject(parent), os_(osFor(QSysInfo::productType())) {}

QString ShortcutTexts::osFor(const QString& productType) {
  if (productType == QLatin1String("macos") || productType == QLatin1String("osx")) return QStringLiteral("macos");
  if (productType == QLatin1String("windows")) return QStringLiteral("windows");
  return QStringLiteral("linux");
}

QString ShortcutTexts::modifier() const {
  return os_ == QLatin1String("macos") ? QString(QChar(0x2318)) : QStringLiteral("Ctrl+");
}

QString ShortcutTexts::alternateModifier() const {
  return os_ == QLatin1String("macos") ? QString(QChar(0x2325)) + QChar(0x2318) : QStringLiteral("Ctrl+Alt+");
}

QString ShortcutTexts::controlModifier() const {
  return os_ == QLatin1String("macos") ? QString(QChar(0x2303)) : QStringLiteral("Ctrl+");
}

QStringList ShortcutTexts::sequences(const QString& action) const { return sequencesFor(action, os_); }

QStringList ShortcutTexts::sequencesFor(const QString& action, const QString& os) {
  // Qt names Command "Ctrl" and the Control key "Meta" on macOS; elsewhere "Ctrl" is Control.
  const bool mac = os == QLatin1String("macos");
  auto mod = [mac](const QString& rest) {
    return mac ? QStringList{QStringLiteral("Ctrl+") + rest, QStringLiteral("Meta+") + rest}
               : QStringList{QStringLiteral("Ctrl+") + rest};
  };
  if (action == QLatin1String("toggleSidebar")) return mod(QStringLiteral("\\"));
  if (action == QLatin1String("toggleRightSidebar")) return mod(QStringLiteral("Alt+\\"));
  if (action == QLatin1String("swapSidebars")) return mod(QStringLiteral("Alt+S"));
  if (action == QLatin1String("resetLayout")) return mod(QStringLiteral("Alt+R"));
  // The Control key on every platform, never Command.
  if (action == QLatin1String("toggleStatusBar")) return {mac ? QStringLiteral("Meta+`") : QStringLiteral("Ctrl+`")};
  return {};
}

}  // namespace vexlo::ui
