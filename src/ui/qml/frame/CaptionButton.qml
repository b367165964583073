// One window caption button (46 px wide, the bar's height) with a drawn glyph.
import QtQuick
import QtQuick.Layouts
import Vexlo

Rectangle {
    id: button
    property string glyph: "close"
    property bool danger: false
    signal clicked()

    Layout.preferredWidth: 46
    Layout.fillHeight: true
    implicitWidth: 46
    color: mouse.containsMouse ? (danger ? Theme.captionCloseHover : Theme.bgHover) : "transparent"

    Accessible.role: Accessible.Button
    Accessible.onPressAction: button.clicked()

    readonly property color glyphColor: mouse.containsMouse && danger ? Theme.captionCloseGlyph : Theme.text

    // "close", "minimize", "maximize" or "restore".
    Glyph {
        anchors.centerIn: parent
        width: 14
        height: 14
        name: button.glyph
        color: button.glyphColor
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
