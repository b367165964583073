// Window shortcuts (layout and tabs): one table of actions and keys that gives both the key
// sequences and their texts.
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

 public:
  // The actions that have a shortcut: the layout's, then the tabs' (new request with N or T,
  // close and forced close of the active tab), then the request's (send, save, find in the response),
  // then the frame's (the palette, the title bar's request search).
  enum class Action {
    ToggleSidebar,
    ToggleRightSidebar,
    SwapSidebars,
    ResetLayout,
    ToggleStatusBar,
    NewRequest,
    NewTab,
    CloseTab,
    ForceCloseTab,
    Send,         // send or cancel the active request
    SendEnter,    // the same with the keypad's Enter (never shown)
    Save,         // save the active request
    Find,         // find in the response
    Palette,      // open the command palette
    FindRequest,  // expand the title bar's request search
  };
  Q_ENUM(Action)

  explicit ShortcutTexts(QObject* parent = nullptr);
  static QString osFor(const QString& productType);

  QString os() const { return os_; }

  // Key sequences (QKeySequence text) of an action. "Mod" accepts Command or Control on macOS.
  Q_INVOKABLE QStringList sequences(vexlo::ui::ShortcutTexts::Action action) const;
  static QStringList sequencesFor(Action action, const QString& os);
  // The shortcut as menus show it: "Ctrl+Alt+S" elsewhere, "⌥⌘S" on macOS.
  Q_INVOKABLE QString text(vexlo::ui::ShortcutTexts::Action action) const;
  static QString textFor(Action action, const QString& os);
  // A control's tooltip with its shortcut: "Left sidebar (Ctrl+\)".
  Q_INVOKABLE QString withShortcut(const QString& label, vexlo::ui::ShortcutTexts::Action action) const;

 private:
  QString os_;
};

}  // namespace vexlo::ui
