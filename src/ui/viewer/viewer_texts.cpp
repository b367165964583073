// The response pane's fixed texts and the find shortcut per platform.
#include "ui/viewer/viewer_texts.h"

#include <QSysInfo>
#include <QVariantMap>

#include "ui/controls/save_location.h"
#include "ui/frame/shortcut_texts.h"

namespace vexlo::ui {

QUrl ViewerTexts::saveFolder() { return defaultSaveFolder(); }

ViewerTexts::ViewerTexts(QObject* parent) : QObject(parent), os_(ShortcutTexts::osFor(QSysInfo::productType())) {}

QVariantList ViewerTexts::panes() {
  QVariantList out;
  const std::pair<const char*, const char*> panes[]{
      {"pretty", "Pretty"}, {"raw", "Raw"}, {"preview", "Preview"}, {"headers", "Headers"}, {"tests", "Test results"}};
  for (const auto& [id, label] : panes) {
    out.push_back(QVariantMap{{QStringLiteral("id"), QString::fromLatin1(id)},
                              {QStringLiteral("label"), QString::fromLatin1(label)}});
  }
  return out;
}

QString ViewerTexts::idleHintFor(const QString& os) {
  return QStringLiteral("Click Send or press %1 to send the request")
      .arg(os == QLatin1String("macos") ? QStringLiteral("⌘↵") : QStringLiteral("Ctrl+↵"));
}

QString ViewerTexts::findTipFor(const QString& os) {
  return QStringLiteral("Find in response (%1)")
      .arg(os == QLatin1String("macos") ? QStringLiteral("⌘F") : QStringLiteral("Ctrl+F"));
}

QStringList ViewerTexts::findSequences() const {
  // On macOS Qt's "Ctrl" is the Command key; the Control key ("Meta") is accepted as well.
  if (os_ == QLatin1String("macos")) return {QStringLiteral("Ctrl+F"), QStringLiteral("Meta+F")};
  return {QStringLiteral("Ctrl+F")};
}

}  // namespace vexlo::ui
