// The tab shortcuts, listened to on the whole window: Mod+N and Mod+T open a new request tab,
// Mod+W asks to close the active tab, Mod+Alt+W closes it without asking.
import QtQuick
import Vexlo

Item {
    id: shortcuts
    required property TabsStore tabs

    Shortcut {
        sequences: ShortcutTexts.sequences(ShortcutTexts.NewRequest).concat(ShortcutTexts.sequences(ShortcutTexts.NewTab))
        context: Qt.WindowShortcut
        enabled: shortcuts.enabled
        onActivated: shortcuts.tabs.createNewRequest()
    }
    Shortcut {
        sequences: ShortcutTexts.sequences(ShortcutTexts.CloseTab)
        context: Qt.WindowShortcut
        enabled: shortcuts.enabled
        onActivated: if (shortcuts.tabs.activeTabId !== "") shortcuts.tabs.requestCloseTab(shortcuts.tabs.activeTabId)
    }
    Shortcut {
        sequences: ShortcutTexts.sequences(ShortcutTexts.ForceCloseTab)
        context: Qt.WindowShortcut
        enabled: shortcuts.enabled
        onActivated: if (shortcuts.tabs.activeTabId !== "") shortcuts.tabs.forceCloseTab(shortcuts.tabs.activeTabId)
    }
}
