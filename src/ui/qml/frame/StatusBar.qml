// The status bar: full (left sidebar toggle, actions) or compact (actions only, right-aligned).
import QtQuick
import QtQuick.Layouts
import Vexlo

Rectangle {
    id: bar
    objectName: "statusBar"
    required property FrameState frame
    readonly property bool full: frame.statusBarOpen

    implicitHeight: full ? 36 : 30
    color: full ? Theme.bgElevated : "transparent"

    Rectangle {
        visible: bar.full
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 1
        color: Theme.border
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingM
        anchors.rightMargin: Theme.spacingM
        spacing: Theme.spacingXs

        IconButton {
            objectName: "toggleLeftSidebar"
            visible: bar.full
            icon: "sidebar"
            label: "Toggle left sidebar"
            tip: ShortcutTexts.withShortcut("Left sidebar", ShortcutTexts.ToggleSidebar)
            tipAbove: true
            checkable: true
            checked: bar.frame.sidebarOpen
            onClicked: bar.frame.setSidebarOpen(!bar.frame.sidebarOpen)
        }

        Item { Layout.fillWidth: true }

        IconButton {
            id: layoutButton
            objectName: "layoutOptions"
            icon: "layout"
            label: "Layout options"
            tip: "Layout options"
            tipAbove: true
            // The menu is made the first time it opens, so start-up never builds it, and kept.
            property LayoutMenu menu: null
            checked: menu !== null && menu.opened
            menuOpen: menu !== null && menu.visible
            onClicked: {
                if (!menu) menu = layoutMenuComponent.createObject(layoutButton)
                menu.opened ? menu.close() : menu.open()
            }

            Component {
                id: layoutMenuComponent
                LayoutMenu {
                    frame: bar.frame
                    y: -implicitHeight - 6
                    x: layoutButton.width - implicitWidth
                }
            }
        }

        IconButton {
            objectName: "toggleVariablesPanel"
            icon: "variables"
            label: "Toggle variables panel"
            tip: ShortcutTexts.withShortcut("Variables", ShortcutTexts.ToggleRightSidebar)
            tipAbove: true
            checkable: true
            checked: bar.frame.envEditorOpen && bar.frame.rightSidebarTab === "variables"
            onClicked: bar.frame.toggleRightSidebar("variables")
        }
    }
}
