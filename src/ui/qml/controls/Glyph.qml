// A small line icon drawn as a path, coloured by the theme (names: close, sidebar, layout,
// variables, sun, moon, check, info).
import QtQuick
import QtQuick.Shapes

Shape {
    id: glyph
    property string name: "close"
    property color color: "white"
    width: 16
    height: 16
    layer.enabled: true
    layer.samples: 4

    readonly property var paths: ({
        "close": "M 4 4 L 12 12 M 12 4 L 4 12",
        "sidebar": "M 2.5 3.5 L 13.5 3.5 L 13.5 12.5 L 2.5 12.5 Z M 6.5 3.5 L 6.5 12.5",
        "layout": "M 2.5 3.5 L 13.5 3.5 L 13.5 12.5 L 2.5 12.5 Z M 2.5 9.5 L 13.5 9.5",
        "variables": "M 5 3 Q 3 3 3 5 L 3 7 Q 3 8 2 8 Q 3 8 3 9 L 3 11 Q 3 13 5 13 M 11 3 Q 13 3 13 5 L 13 7 Q 13 8 14 8 Q 13 8 13 9 L 13 11 Q 13 13 11 13",
        "sun": "M 8 5 A 3 3 0 1 1 7.99 5 M 8 1 L 8 2.5 M 8 13.5 L 8 15 M 1 8 L 2.5 8 M 13.5 8 L 15 8 M 3 3 L 4 4 M 12 12 L 13 13 M 3 13 L 4 12 M 12 4 L 13 3",
        "moon": "M 12.5 10 A 5.5 5.5 0 1 1 6 3.5 A 4.5 4.5 0 0 0 12.5 10 Z",
        "check": "M 3 8.5 L 6.5 12 L 13 4.5",
        "info": "M 8 1.5 A 6.5 6.5 0 1 1 7.99 1.5 M 8 7 L 8 11.5 M 8 4.6 L 8 4.9"
    })

    ShapePath {
        strokeColor: glyph.color
        strokeWidth: 1.4
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
        PathSvg { path: glyph.paths[glyph.name] || "" }
    }
}
