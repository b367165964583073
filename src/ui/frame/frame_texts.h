// FrameTexts: the title bar's texts (controls, tooltips, the view-only badge, window buttons).
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vexlo::ui {

// Supplies the title bar's fixed English texts to QML as a singleton. Each text is a CONSTANT
// property read from a static getter, so QML bindings evaluate it once and never expect a change
// notification. The one text that varies, the theme toggle's tooltip, is an invokable that takes
// the current dark state instead of a property.
class FrameTexts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString history READ history CONSTANT)
  Q_PROPERTY(QString toggleTheme READ toggleTheme CONSTANT)
  Q_PROPERTY(QString viewOnly READ viewOnly CONSTANT)
  Q_PROPERTY(QString viewOnlyTip READ viewOnlyTip CONSTANT)
  Q_PROPERTY(QString minimize READ minimize CONSTANT)
  Q_PROPERTY(QString maximize READ maximize CONSTANT)
  Q_PROPERTY(QString close READ close CONSTANT)

 public:
  // The parent argument exists so the QML engine can construct the singleton; the object holds no
  // state of its own.
  explicit FrameTexts(QObject* parent = nullptr) : QObject(parent) {}

  static QString history() { return QStringLiteral("History"); }
  static QString toggleTheme() { return QStringLiteral("Toggle theme"); }
  static QString viewOnly() { return QStringLiteral("View only"); }
  static QString viewOnlyTip() {
    return QStringLiteral("You can send requests and explore, but changes are not saved to this shared workspace.");
  }
  static QString minimize() { return QStringLiteral("Minimize"); }
  static QString maximize() { return QStringLiteral("Maximize"); }
  static QString close() { return QStringLiteral("Close"); }
  // The theme toggle's tooltip names the theme it switches to.
  Q_INVOKABLE static QString themeTip(bool dark) {
    return dark ? QStringLiteral("Switch to light mode") : QStringLiteral("Switch to dark mode");
  }
};

}  // namespace vexlo::ui
