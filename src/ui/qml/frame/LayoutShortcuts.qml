// The layout shortcuts, listened to on the whole window.
import QtQuick
import Vexlo

Item {
    id: shortcuts
    required property FrameState frame

    Shortcut {
        sequences: ShortcutTexts.sequences("toggleSidebar")
        context: Qt.WindowShortcut
        onActivated: shortcuts.frame.setSidebarOpen(!shortcuts.frame.sidebarOpen)
    }
    Shortcut {
        sequences: ShortcutTexts.sequences("toggleRightSidebar")
        context: Qt.WindowShortcut
        onActivated: shortcuts.frame.toggleRightSidebar("variables")
    }
    Shortcut {
        sequences: ShortcutTexts.sequences("swapSidebars")
        context: Qt.WindowShortcut
        onActivated: shortcuts.frame.setSidebarsSwapped(!shortcuts.frame.sidebarsSwapped)
    }
    Shortcut {
        sequences: ShortcutTexts.sequences("resetLayout")
        context: Qt.WindowShortcut
        onActivated: shortcuts.frame.resetLayout()
    }
    Shortcut {
        sequences: ShortcutTexts.sequences("toggleStatusBar")
        context: Qt.WindowShortcut
        onActivated: shortcuts.frame.setStatusBarOpen(!shortcuts.frame.statusBarOpen)
    }
}
