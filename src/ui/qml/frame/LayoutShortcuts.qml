// The layout shortcuts, listened to on the whole window.
import QtQuick
import Vexlo

Item {
    id: shortcuts
    required property FrameState frame

    Shortcut {
        sequences: ShortcutTexts.sequences(ShortcutTexts.ToggleSidebar)
        context: Qt.WindowShortcut
        onActivated: shortcuts.frame.setSidebarOpen(!shortcuts.frame.sidebarOpen)
    }
    Shortcut {
        sequences: ShortcutTexts.sequences(ShortcutTexts.ToggleRightSidebar)
        context: Qt.WindowShortcut
        onActivated: shortcuts.frame.toggleRightSidebar("variables")
    }
    Shortcut {
        sequences: ShortcutTexts.sequences(ShortcutTexts.SwapSidebars)
        context: Qt.WindowShortcut
        onActivated: shortcuts.frame.setSidebarsSwapped(!shortcuts.frame.sidebarsSwapped)
    }
    Shortcut {
        sequences: ShortcutTexts.sequences(ShortcutTexts.ResetLayout)
        context: Qt.WindowShortcut
        onActivated: shortcuts.frame.resetLayout()
    }
    Shortcut {
        sequences: ShortcutTexts.sequences(ShortcutTexts.ToggleStatusBar)
        context: Qt.WindowShortcut
        onActivated: shortcuts.frame.setStatusBarOpen(!shortcuts.frame.statusBarOpen)
    }
}
