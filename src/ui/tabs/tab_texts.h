// TabTexts: the tab bar's tooltips and context menu, and the "Save changes?" prompt's text.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

namespace vexlo::ui {

class TabTexts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // "Close tab (Ctrl+W)", "New request tab (Ctrl+N)" (with "⌘" on macOS).
  Q_PROPERTY(QString closeTip READ closeTip CONSTANT)
  Q_PROPERTY(QString newTabTip READ newTabTip CONSTANT)

 public:
  explicit TabTexts(QObject* parent = nullptr);

  QString closeTip() const { return closeTipFor(os_); }
  QString newTabTip() const { return newTabTipFor(os_); }
  static QString closeTipFor(const QString& os);
  static QString newTabTipFor(const QString& os);

  // The tab bar's context menu, in order: maps with `id` (empty for a separator), `label`,
  // `shortcut` (the text shown) and `enabled`. With `forTab` false (opened on "+" without a tab)
  // only the items that need no tab are listed.
  Q_INVOKABLE QVariantList contextMenu(bool forTab, int tabCount) const {
    return contextMenuFor(forTab, tabCount, os_);
  }
  static QVariantList contextMenuFor(bool forTab, int tabCount, const QString& os);

  // The prompt's text (styled): the draft's name in bold, "New request" when blank.
  Q_INVOKABLE static QString promptText(const QString& draftName);

 private:
  QString os_;
};

}  // namespace vexlo::ui
