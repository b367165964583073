// A 4 px resize strip on one edge of a pane: pointer drag with the resize cursor.
import QtQuick
import Vexlo

Item {
    id: handle
    required property ResizablePane pane
    // A steady item to measure the pointer in (the handle itself moves while dragging); its
    // coordinates are logical pixels, whatever the zoom.
    required property Item space
    property string label: ""
    readonly property bool vertical: pane.edge === "left" || pane.edge === "right"

    width: vertical ? 4 : parent.width
    height: vertical ? parent.height : 4
    x: pane.edge === "right" ? parent.width - width : 0
    y: pane.edge === "bottom" ? parent.height - height : 0
    z: 10

    Accessible.role: Accessible.Separator
    Accessible.name: label

    MouseArea {
        anchors.fill: parent
        anchors.margins: -2
        hoverEnabled: true
        preventStealing: true
        cursorShape: handle.vertical ? Qt.SizeHorCursor : Qt.SizeVerCursor
        function along(mouse) {
            const p = mapToItem(handle.space, mouse.x, mouse.y)
            return handle.vertical ? p.x : p.y
        }
        onPressed: (mouse) => handle.pane.beginDrag(along(mouse))
        onPositionChanged: (mouse) => { if (pressed) handle.pane.dragTo(along(mouse)) }
        onReleased: handle.pane.endDrag()
        onCanceled: handle.pane.endDrag()
    }
}
