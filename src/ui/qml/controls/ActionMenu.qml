// A menu built from a list of entries (maps with `id`, `label` and optionally `shortcut`,
// `enabled` and `danger`; an empty id is a separator), placed in the window's overlay at a point
// the caller computes. Choosing a row closes the menu first, then reports the row's id.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Vexlo

FrameMenu {
    id: menu
    property var entries: []
    property real menuWidth: 188
    signal chosen(string id)

    parent: T.Overlay.overlay
    policyWithoutEscape: Popup.CloseOnPressOutside
    implicitWidth: menuWidth

    // The popup's drawn item carries its name, so tests and tools find it in the scene.
    Binding {
        target: menu.background
        property: "objectName"
        value: menu.objectName
    }

    // Opens with the top left corner at `point` (overlay coordinates).
    function openAt(point) {
        x = point.x
        y = point.y
        open()
    }

    Repeater {
        model: menu.entries
        delegate: MenuItem {
            id: row
            required property var modelData
            readonly property bool separator: modelData.id === ""
            readonly property bool danger: modelData.danger === true
            objectName: separator ? "menuSeparator" : "menuItem:" + modelData.id
            enabled: !separator && modelData.enabled !== false
            text: separator ? "" : modelData.label
            implicitWidth: menu.menuWidth - menu.leftPadding - menu.rightPadding
            implicitHeight: separator ? 9 : 28
            padding: 0
            Accessible.role: separator ? Accessible.Separator : Accessible.MenuItem
            Accessible.name: text
            onTriggered: {
                const id = row.modelData.id
                menu.close()
                menu.chosen(id)
            }
            contentItem: Item {
                RowLayout {
                    visible: !row.separator
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    spacing: Theme.spacingM
                    Text {
                        Layout.fillWidth: true
                        text: row.text
                        elide: Text.ElideRight
                        color: row.danger ? Theme.danger : Theme.text
                        opacity: row.enabled ? 1 : 0.45
                        font.pixelSize: Theme.fontSizeBody
                    }
                    Text {
                        visible: text !== ""
                        text: row.separator ? "" : (row.modelData.shortcut || "")
                        color: Theme.textMuted
                        opacity: row.enabled ? 1 : 0.45
                        font.pixelSize: Theme.fontSizeSmall
                    }
                }
                Rectangle {
                    visible: row.separator
                    anchors.centerIn: parent
                    width: parent.width - 8
                    height: 1
                    color: Theme.border
                }
            }
            background: Rectangle {
                radius: 4
                color: !row.highlighted ? "transparent"
                       : row.danger ? Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.12) : Theme.bgHover
            }
        }
    }
}
