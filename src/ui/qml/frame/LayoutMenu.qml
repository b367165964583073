// The layout menu above "Layout options": ticked rows with their shortcut texts.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vexlo

Popup {
    id: menu
    objectName: "layoutMenu"
    required property FrameState frame
    padding: 4
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    implicitWidth: 340

    background: Rectangle {
        color: Theme.bgElevated
        border.color: Theme.border
        radius: 8
    }

    component Row_: Rectangle {
        id: rowItem
        property string label: ""
        property string shortcut: ""
        property bool ticked: false
        signal activated()
        Layout.fillWidth: true
        implicitHeight: 30
        radius: 5
        color: rowArea.containsMouse ? Theme.bgHover : "transparent"
        Accessible.role: Accessible.CheckBox
        Accessible.name: label
        Accessible.checked: ticked
        Accessible.onPressAction: rowItem.activated()
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 10
            spacing: 8
            Item {
                implicitWidth: 16
                implicitHeight: 16
                Glyph { anchors.centerIn: parent; name: "check"; color: Theme.accent; visible: rowItem.ticked }
            }
            Text { Layout.fillWidth: true; text: rowItem.label; color: Theme.text; font.pixelSize: 13 }
            Text { text: rowItem.shortcut; color: Theme.textMuted; font.pixelSize: 12 }
        }
        MouseArea {
            id: rowArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: rowItem.activated()
        }
    }

    component Separator_: Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.bottomMargin: 4
        implicitHeight: 1
        color: Theme.border
    }

    contentItem: ColumnLayout {
        spacing: 0
        Row_ {
            objectName: "layoutRow:left"
            label: "Left sidebar"
            shortcut: ShortcutTexts.modifier + "\\"
            ticked: menu.frame.sidebarOpen
            onActivated: menu.frame.setSidebarOpen(!menu.frame.sidebarOpen)
        }
        Row_ {
            objectName: "layoutRow:right"
            label: "Right sidebar"
            shortcut: ShortcutTexts.alternateModifier + "\\"
            ticked: menu.frame.envEditorOpen
            onActivated: { menu.close(); menu.frame.setEnvEditorOpen(!menu.frame.envEditorOpen) }
        }
        Row_ {
            objectName: "layoutRow:bottom"
            label: "Bottom bar"
            shortcut: ShortcutTexts.controlModifier + "`"
            ticked: menu.frame.statusBarOpen
            onActivated: menu.frame.setStatusBarOpen(!menu.frame.statusBarOpen)
        }
        Separator_ {}
        Row_ {
            objectName: "layoutRow:swap"
            label: "Swap left and right sidebar"
            shortcut: ShortcutTexts.alternateModifier + "S"
            ticked: menu.frame.sidebarsSwapped
            onActivated: menu.frame.setSidebarsSwapped(!menu.frame.sidebarsSwapped)
        }
        Separator_ {}
        Row_ {
            objectName: "layoutRow:reset"
            label: "Reset layout"
            shortcut: ShortcutTexts.alternateModifier + "R"
            ticked: false
            onActivated: { menu.frame.resetLayout(); menu.close() }
        }
    }
}
