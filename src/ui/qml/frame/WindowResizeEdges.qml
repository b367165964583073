// Invisible 5 px borders that resize the frameless window through the system.
import QtQuick
import Vexlo

Item {
    id: edges
    required property WindowContext windowContext
    readonly property int grip: 5

    component Edge: MouseArea {
        property int edgeFlags: 0
        hoverEnabled: true
        onPressed: edges.windowContext.startSystemResize(edgeFlags)
    }

    Edge { x: 0; y: edges.grip; width: edges.grip; height: parent.height - 2 * edges.grip; edgeFlags: Qt.LeftEdge; cursorShape: Qt.SizeHorCursor }
    Edge { x: parent.width - edges.grip; y: edges.grip; width: edges.grip; height: parent.height - 2 * edges.grip; edgeFlags: Qt.RightEdge; cursorShape: Qt.SizeHorCursor }
    Edge { x: edges.grip; y: 0; width: parent.width - 2 * edges.grip; height: edges.grip; edgeFlags: Qt.TopEdge; cursorShape: Qt.SizeVerCursor }
    Edge { x: edges.grip; y: parent.height - edges.grip; width: parent.width - 2 * edges.grip; height: edges.grip; edgeFlags: Qt.BottomEdge; cursorShape: Qt.SizeVerCursor }
    Edge { x: 0; y: 0; width: edges.grip; height: edges.grip; edgeFlags: Qt.LeftEdge | Qt.TopEdge; cursorShape: Qt.SizeFDiagCursor }
    Edge { x: parent.width - edges.grip; y: 0; width: edges.grip; height: edges.grip; edgeFlags: Qt.RightEdge | Qt.TopEdge; cursorShape: Qt.SizeBDiagCursor }
    Edge { x: 0; y: parent.height - edges.grip; width: edges.grip; height: edges.grip; edgeFlags: Qt.LeftEdge | Qt.BottomEdge; cursorShape: Qt.SizeBDiagCursor }
    Edge { x: parent.width - edges.grip; y: parent.height - edges.grip; width: edges.grip; height: edges.grip; edgeFlags: Qt.RightEdge | Qt.BottomEdge; cursorShape: Qt.SizeFDiagCursor }
}
