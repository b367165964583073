// One window caption button (46 px wide, the bar's height) with a drawn glyph.
import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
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

    Shape {
        anchors.centerIn: parent
        width: 10
        height: 10
        ShapePath {
            strokeColor: button.glyphColor
            strokeWidth: 1
            fillColor: "transparent"
            PathSvg {
                path: button.glyph === "close" ? "M 0 0 L 10 10 M 10 0 L 0 10"
                    : button.glyph === "minimize" ? "M 0 5 L 10 5"
                    : button.glyph === "restore" ? "M 2 0 L 10 0 L 10 8 M 0 2 L 8 2 L 8 10 L 0 10 Z"
                    : "M 0 0 L 10 0 L 10 10 L 0 10 Z"
            }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
