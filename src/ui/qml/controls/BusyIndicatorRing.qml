// A small spinning ring for busy states.
import QtQuick
import Vexlo

Glyph {
    id: ring
    property bool running: true
    width: 22
    height: 22
    name: "ring"
    color: Theme.accent
    RotationAnimation on rotation {
        running: ring.running && ring.visible
        from: 0; to: 360; duration: 900; loops: Animation.Infinite
    }
}
