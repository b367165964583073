// Sidebar, main column and right region; swapping puts the right region first and the sidebar last.
import QtQuick
import QtQuick.Layouts
import Vexlo

GridLayout {
    id: row
    objectName: "bodyRow"
    required property AppState appState
    readonly property FrameState frame: appState.frame
    readonly property bool swapped: frame.sidebarsSwapped
    rows: 1
    columnSpacing: 0
    rowSpacing: 0

    ResizablePane { id: sidebarPane; pane: "sidebar"; edge: row.swapped ? "left" : "right" }
    ResizablePane { id: rightPane; pane: "rightSidebar"; edge: row.swapped ? "right" : "left" }

    Connections {
        target: row.frame
        function onLayoutReset() { sidebarPane.reload(); rightPane.reload() }
    }

    SidebarPanel {
        objectName: "sidebar"
        Layout.row: 0
        Layout.column: row.swapped ? 2 : 0
        Layout.fillHeight: true
        Layout.preferredWidth: sidebarPane.size
        visible: row.frame.sidebarOpen
        appState: row.appState
        pane: sidebarPane
        space: row
    }

    MainColumn {
        objectName: "mainColumn"
        Layout.row: 0
        Layout.column: 1
        Layout.fillWidth: true
        Layout.fillHeight: true
        appState: row.appState
    }

    RightSidebar {
        objectName: "rightSidebar"
        Layout.row: 0
        Layout.column: row.swapped ? 0 : 2
        Layout.fillHeight: true
        Layout.preferredWidth: rightPane.size
        visible: row.frame.envEditorOpen
        frame: row.frame
        pane: rightPane
        space: row
    }
}
