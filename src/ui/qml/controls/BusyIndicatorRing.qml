// A small spinning ring for busy states.
import QtQuick
import QtQuick.Shapes
import Vexlo

Shape {
    id: ring
    property bool running: true
    width: 22
    height: 22
    layer.enabled: true
    layer.samples: 4
    ShapePath {
        strokeColor: Theme.accent
        strokeWidth: 2.5
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        PathAngleArc { centerX: 11; centerY: 11; radiusX: 9; radiusY: 9; startAngle: 0; sweepAngle: 270 }
    }
    RotationAnimation on rotation {
        running: ring.running && ring.visible
        from: 0; to: 360; duration: 900; loops: Animation.Infinite
    }
}
