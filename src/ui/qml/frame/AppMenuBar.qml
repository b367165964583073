// The application menu drawn in the title bar: Files, Edit, View, Help from the host's menu model.
import QtQuick
import QtQuick.Controls.Basic
import Vexlo

Row {
    id: menuBar
    objectName: "appMenuBar"
    required property WindowContext windowContext

    Repeater {
        model: menuBar.windowContext.menus

        delegate: Item {
            id: menuButton
            required property var modelData
            objectName: "menuButton:" + modelData.title
            property alias popup: popup
            width: title.implicitWidth + 16
            height: menuBar.height

            Rectangle {
                anchors.fill: parent
                anchors.topMargin: 8
                anchors.bottomMargin: 8
                radius: 4
                color: popup.opened || area.containsMouse ? Theme.bgHover : "transparent"
            }
            Text {
                id: title
                anchors.centerIn: parent
                text: menuButton.modelData.title
                color: Theme.textMuted
                font.pixelSize: 12
            }
            MouseArea {
                id: area
                anchors.fill: parent
                hoverEnabled: true
                onClicked: popup.opened ? popup.close() : popup.open()
            }
            Accessible.role: Accessible.MenuItem
            Accessible.name: menuButton.modelData.title

            Popup {
                id: popup
                objectName: "menu:" + menuButton.modelData.title
                y: menuButton.height
                padding: 4
                background: Rectangle {
                    color: Theme.bgElevated
                    border.color: Theme.border
                    radius: 6
                }
                contentItem: Column {
                    Repeater {
                        model: menuButton.modelData.items
                        delegate: Loader {
                            required property var modelData
                            sourceComponent: modelData.separator ? separatorRow : itemRow
                            property var entry: modelData
                        }
                    }
                }
            }

            Component {
                id: separatorRow
                Rectangle { width: 220; height: 9; color: "transparent"
                    Rectangle { anchors.centerIn: parent; width: parent.width - 8; height: 1; color: Theme.border } }
            }
            Component {
                id: itemRow
                Rectangle {
                    objectName: "menuItem:" + parent.entry.id
                    width: 220
                    height: 28
                    radius: 4
                    color: itemArea.containsMouse ? Theme.bgHover : "transparent"
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: parent.entry.label
                    Accessible.onPressAction: choose()
                    function choose() {
                        popup.close()
                        menuBar.windowContext.chooseMenuItem(parent.entry.id)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 10
                        text: parent.parent.entry.label
                        color: Theme.text
                        font.pixelSize: 13
                    }
                    MouseArea {
                        id: itemArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: parent.choose()
                    }
                }
            }
        }
    }
}
