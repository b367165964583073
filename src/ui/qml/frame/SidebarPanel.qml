// The left sidebar's frame: background, the border and resize handle facing the main column.
import QtQuick
import Vexlo

Rectangle {
    id: panel
    required property ResizablePane pane
    required property Item space
    readonly property bool handleOnLeft: pane.edge === "left"
    color: Theme.bgSidebar
    implicitWidth: pane.size

    Rectangle {
        width: 1
        height: parent.height
        x: panel.handleOnLeft ? 0 : parent.width - 1
        color: Theme.border
    }

    PaneHandle {
        objectName: "sidebarHandle"
        pane: panel.pane
        space: panel.space
        label: "Resize sidebar"
    }
}
