// The splitter below the request editor: drag, arrows (16 px), Home, End, double-click to reset.
import QtQuick
import Vexlo

Rectangle {
    id: splitter
    objectName: "requestSplitter"
    required property ResizablePane pane
    required property Item space
    implicitHeight: 6
    color: activeFocus || area.containsMouse ? Theme.bgActive : "transparent"
    activeFocusOnTab: true

    Accessible.role: Accessible.Separator
    Accessible.name: "Resize request editor"
    Accessible.description: pane.sizeDescription

    Keys.onPressed: (event) => { event.accepted = splitter.pane.handleKey(event.key) }

    Rectangle { anchors.centerIn: parent; width: 32; height: 2; radius: 1; color: Theme.borderLight }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        cursorShape: Qt.SizeVerCursor
        function along(mouse) { return mapToItem(splitter.space, mouse.x, mouse.y).y }
        onPressed: (mouse) => { splitter.forceActiveFocus(); splitter.pane.beginDrag(along(mouse)) }
        onPositionChanged: (mouse) => { if (pressed) splitter.pane.dragTo(along(mouse)) }
        onReleased: splitter.pane.endDrag()
        onCanceled: splitter.pane.endDrag()
        onDoubleClicked: splitter.pane.reset()
    }
}
