// The accent-coloured main action of a panel.
import QtQuick
import Vexlo

Rectangle {
    id: button
    property string text: ""
    property string hint: ""
    signal clicked()

    implicitWidth: row.implicitWidth + 28
    implicitHeight: Theme.controlHeight
    radius: 8
    color: area.containsMouse && enabled ? Qt.lighter(Theme.accent, 1.08) : Theme.accent
    opacity: enabled ? 1 : 0.55
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.clicked()
    Keys.onSpacePressed: button.clicked()
    Keys.onReturnPressed: button.clicked()

    Row {
        id: row
        anchors.centerIn: parent
        spacing: Theme.spacingM
        Text { text: button.text; color: Theme.accentFg; font.pixelSize: Theme.fontSizeBody; font.weight: Font.DemiBold }
        Text { visible: button.hint !== ""; text: button.hint; color: Theme.accentFg; opacity: 0.7; font.pixelSize: Theme.fontSizeSmall }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
