// The layout menu above "Layout options": ticked rows with their shortcut texts. Most rows keep the
// menu open so that several changes can be made in a row.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Vexlo

FrameMenu {
    id: menu
    objectName: "layoutMenu"
    required property FrameState frame
    implicitWidth: 340

    background: Rectangle {
        color: Theme.bgElevated
        border.color: Theme.border
        radius: 8
    }

    // Not a MenuItem: a menu closes whenever one of its MenuItems is chosen.
    component Row_: T.AbstractButton {
        id: rowItem
        property string label: ""
        property string shortcut: ""
        property bool ticked: false
        signal activated()
        width: ListView.view ? ListView.view.width : implicitWidth
        implicitWidth: 332
        implicitHeight: 30
        hoverEnabled: true
        // The pointer makes the row under it the current one, as in a desktop menu.
        onHoveredChanged: if (hovered) forceActiveFocus(Qt.MouseFocusReason)
        onClicked: activated()
        Keys.onReturnPressed: activated()
        Keys.onEnterPressed: activated()
        Accessible.role: Accessible.MenuItem
        Accessible.name: label
        Accessible.checkable: true
        Accessible.checked: ticked
        Accessible.onPressAction: rowItem.activated()
        background: Rectangle {
            radius: 5
            color: rowItem.activeFocus ? Theme.bgHover : "transparent"
        }
        contentItem: RowLayout {
            spacing: Theme.spacingM
            Item {
                Layout.leftMargin: Theme.spacingM
                implicitWidth: 16
                implicitHeight: 16
                Glyph { anchors.centerIn: parent; name: "check"; color: Theme.accent; visible: rowItem.ticked }
            }
            Text { Layout.fillWidth: true; text: rowItem.label; color: Theme.text; font.pixelSize: Theme.fontSizeBody }
            Text { Layout.rightMargin: Theme.spacingL; text: rowItem.shortcut; color: Theme.textMuted; font.pixelSize: Theme.fontSizeSmall }
        }
    }

    component Separator_: MenuSeparator {
        width: ListView.view ? ListView.view.width : implicitWidth
        padding: 0
        topPadding: Theme.spacingXs
        bottomPadding: Theme.spacingXs
        contentItem: Rectangle {
            implicitWidth: 332
            implicitHeight: 1
            color: Theme.border
        }
    }

    Row_ {
        objectName: "layoutRow:left"
        label: "Left sidebar"
        shortcut: ShortcutTexts.text(ShortcutTexts.ToggleSidebar)
        ticked: menu.frame.sidebarOpen
        onActivated: menu.frame.setSidebarOpen(!menu.frame.sidebarOpen)
    }
    Row_ {
        objectName: "layoutRow:right"
        label: "Right sidebar"
        shortcut: ShortcutTexts.text(ShortcutTexts.ToggleRightSidebar)
        ticked: menu.frame.envEditorOpen
        onActivated: { menu.close(); menu.frame.setEnvEditorOpen(!menu.frame.envEditorOpen) }
    }
    Row_ {
        objectName: "layoutRow:bottom"
        label: "Bottom bar"
        shortcut: ShortcutTexts.text(ShortcutTexts.ToggleStatusBar)
        ticked: menu.frame.statusBarOpen
        onActivated: menu.frame.setStatusBarOpen(!menu.frame.statusBarOpen)
    }
    Separator_ {}
    Row_ {
        objectName: "layoutRow:swap"
        label: "Swap left and right sidebar"
        shortcut: ShortcutTexts.text(ShortcutTexts.SwapSidebars)
        ticked: menu.frame.sidebarsSwapped
        onActivated: menu.frame.setSidebarsSwapped(!menu.frame.sidebarsSwapped)
    }
    Separator_ {}
    Row_ {
        objectName: "layoutRow:reset"
        label: "Reset layout"
        shortcut: ShortcutTexts.text(ShortcutTexts.ResetLayout)
        ticked: false
        onActivated: { menu.frame.resetLayout(); menu.close() }
    }
}
