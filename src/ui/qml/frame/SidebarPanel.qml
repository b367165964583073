// The left sidebar's frame: background, the border and resize handle facing the main column, and
// the collection tree inside.
import QtQuick
import Vexlo

Rectangle {
    id: panel
    required property AppState appState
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

    // The contents are made the first time the sidebar shows, after the frame's first picture
    // (asynchronously), and kept while it is hidden.
    property bool shownOnce: false
    onVisibleChanged: if (visible) shownOnce = true
    Component.onCompleted: shownOnce = visible
    Loader {
        objectName: "sidebarLoader"
        anchors.fill: parent
        anchors.leftMargin: panel.handleOnLeft ? 1 : 0
        anchors.rightMargin: panel.handleOnLeft ? 0 : 1
        active: panel.shownOnce
        asynchronous: true
        sourceComponent: SidebarContent { appState: panel.appState }
    }

    PaneHandle {
        objectName: "sidebarHandle"
        pane: panel.pane
        space: panel.space
        label: "Resize sidebar"
    }
}
