// Sidebar, main column and right region (history panel, right sidebar); swapping puts the right region
// first and the sidebar last.
import QtQuick
import QtQuick.Layouts
import Vexlo

GridLayout {
    id: row
    objectName: "bodyRow"
    required property AppState appState
    readonly property FrameState frame: appState.frame
    readonly property bool swapped: frame.sidebarsSwapped
    // The history panel is made the first time it opens and kept while closed.
    readonly property bool historyOpen: frame.historyOpen
    property bool historyMade: false
    onHistoryOpenChanged: if (historyOpen) historyMade = true
    Component.onCompleted: historyMade = historyOpen
    rows: 1
    columnSpacing: 0
    rowSpacing: 0

    ResizablePane { id: sidebarPane; pane: "sidebar"; edge: row.swapped ? "left" : "right" }
    ResizablePane { id: historyPane; pane: "history"; edge: row.swapped ? "right" : "left" }
    ResizablePane { id: rightPane; pane: "rightSidebar"; edge: row.swapped ? "right" : "left" }

    Connections {
        target: row.frame
        function onLayoutReset() { sidebarPane.reload(); historyPane.reload(); rightPane.reload() }
    }

    SidebarPanel {
        objectName: "sidebar"
        Layout.row: 0
        Layout.column: row.swapped ? 3 : 0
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
        Layout.column: row.swapped ? 2 : 1
        Layout.fillWidth: true
        Layout.fillHeight: true
        appState: row.appState
    }

    // The right region: the history panel, then the right sidebar, in this order on either side.
    ViewLoader {
        objectName: "historyPanelLoader"
        Layout.row: 0
        Layout.column: row.swapped ? 0 : 2
        Layout.fillHeight: true
        Layout.preferredWidth: historyPane.size
        active: row.historyMade
        visible: row.historyOpen
        view: "../history/HistoryPanel.qml"
        initial: ({ objectName: "historyPanel", appState: row.appState, pane: historyPane, space: row })
    }

    RightSidebar {
        objectName: "rightSidebar"
        Layout.row: 0
        Layout.column: row.swapped ? 1 : 3
        Layout.fillHeight: true
        Layout.preferredWidth: rightPane.size
        visible: row.frame.envEditorOpen
        appState: row.appState
        pane: rightPane
        space: row
    }
}
