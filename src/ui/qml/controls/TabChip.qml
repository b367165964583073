// A small text tab in a tab list.
import QtQuick
import Vexlo

Rectangle {
    id: chip
    property string text: ""
    property bool selected: false
    signal clicked()

    implicitWidth: label.implicitWidth + 20
    implicitHeight: 26
    radius: 6
    color: selected ? Theme.bgActive : (area.containsMouse ? Theme.bgHover : "transparent")
    // Reachable with Tab; Space or Enter picks it, as a click does.
    activeFocusOnTab: true
    border.color: activeFocus ? Theme.accent : "transparent"
    Keys.onSpacePressed: chip.clicked()
    Keys.onReturnPressed: chip.clicked()
    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.selected: selected
    Accessible.onPressAction: chip.clicked()

    Text {
        id: label
        anchors.centerIn: parent
        text: chip.text
        color: chip.selected ? Theme.text : Theme.textMuted
        font.pixelSize: Theme.fontSizeSmall
        font.weight: chip.selected ? Font.DemiBold : Font.Normal
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: chip.clicked()
    }
}
