// Layout shortcuts: the key sequences per platform and the modifier texts shown in menus and tooltips.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>

namespace vexlo::ui {

class ShortcutTexts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // "macos", "windows" or "linux".
  Q_PROPERTY(QString os READ os CONSTANT)
  // "Ctrl+" elsewhere, "⌘" on macOS.
  Q_PROPERTY(QString modifier READ modifier CONSTANT)
  // "Ctrl+Alt+" elsewhere, "⌥⌘" on macOS.
  Q_PROPERTY(QString alternateModifier READ alternateModifier CONSTANT)
  // "Ctrl+" elsewhere, "⌃" on macOS (the Control key itself).
  Q_PROPERTY(QString controlModifier READ controlModifier CONSTANT)

 public:
  explicit ShortcutTexts(QObject* parent = nullptr);
  static QString osFor(const QString& productType);

  QString os() const { return os_; }
  QString modifier() const;
  QString alternateModifier() const;
  QString controlModifier() const;

  // Key sequences (QKeySequence text) of a layout action: "toggleSidebar", "toggleRightSidebar",
  // "swapSidebars", "resetLayout", "toggleStatusBar". "Mod" accepts Command or Control on macOS.
  Q_INVOKABLE QStringList sequences(const QString& action) const;
  static QStringList sequencesFor(const QString& action, const QString& os);

 private:
  QString os_;
};

}  // namespace vexlo::ui
