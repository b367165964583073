// The request shortcuts, listened to on the whole window before any control: Mod+Enter sends the active request (or
// cancels it while it is sending), Mod+S saves it. While the palette or the import dialog is open,
// Mod+Enter is theirs.
import QtQuick
import Vexlo

Item {
    id: shortcuts
    required property AppState appState

    Shortcut {
        sequences: ShortcutTexts.sequences(ShortcutTexts.Send).concat(ShortcutTexts.sequences(ShortcutTexts.SendEnter))
        context: Qt.WindowShortcut
        enabled: shortcuts.enabled && shortcuts.appState.tabs.activeTabId !== ""
                 && !shortcuts.appState.palette.paletteOpen && !shortcuts.appState.imports.importOpen
        onActivated: shortcuts.appState.editor.sendOrCancel()
    }
    Shortcut {
        sequences: ShortcutTexts.sequences(ShortcutTexts.Save)
        context: Qt.WindowShortcut
        enabled: shortcuts.enabled && shortcuts.appState.tabs.activeTabId !== ""
        onActivated: shortcuts.appState.tabs.saveActive()
    }
}
