// The palette's shortcuts, listened to on the whole window: Mod+K opens the palette, Mod+F
// (without Alt) expands the title bar's request search, unless the user works in the response
// pane, whose own Mod+F finds in the response.
import QtQuick
import Vexlo

Item {
    id: shortcuts
    required property AppState appState
    readonly property PaletteStore store: appState.palette

    Shortcut {
        sequences: ShortcutTexts.sequences(ShortcutTexts.Palette)
        context: Qt.WindowShortcut
        enabled: shortcuts.enabled
        onActivated: shortcuts.store.setPaletteOpen(true)
    }
    Shortcut {
        sequences: ShortcutTexts.sequences(ShortcutTexts.FindRequest)
        context: Qt.WindowShortcut
        enabled: shortcuts.enabled
                 && !(shortcuts.store.findInResponse && shortcuts.appState.viewer.viewState === "response")
        onActivated: shortcuts.store.setSearchExpanded(true)
    }
}
