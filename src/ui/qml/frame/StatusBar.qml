// The status bar at the bottom of the window (its contents arrive with the full frame).
import QtQuick

Rectangle {
    objectName: "statusBar"
    height: 24
    color: "#16181d"
    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 1
        color: "#23262e"
    }
}
