// A bordered, quiet button beside a primary one.
import QtQuick
import Vexlo

Rectangle {
    id: button
    property string text: ""
    signal clicked()

    implicitWidth: label.implicitWidth + 28
    implicitHeight: Theme.controlHeight
    radius: 8
    color: area.containsMouse && enabled ? Theme.bgHover : "transparent"
    border.color: Theme.border
    opacity: enabled ? 1 : 0.55
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.clicked()
    Keys.onSpacePressed: button.clicked()
    Keys.onReturnPressed: button.clicked()

    Text {
        id: label
        anchors.centerIn: parent
        text: button.text
        color: Theme.text
        font.pixelSize: Theme.fontSizeBody
        font.weight: Font.Medium
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: -2
        radius: 10
        color: "transparent"
        border.color: Theme.accent
        visible: button.activeFocus
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
