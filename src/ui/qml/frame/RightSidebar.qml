// The right sidebar: a tab list (Code snippet, Variables), a close button, and the chosen panel.
import QtQuick
import QtQuick.Layouts
import Vexlo

Rectangle {
    id: panel
    required property AppState appState
    readonly property FrameState frame: appState.frame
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

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: panel.handleOnLeft ? 1 : 0
        anchors.rightMargin: panel.handleOnLeft ? 0 : 1
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.tabStripHeight
            Layout.leftMargin: Theme.spacingM
            Layout.rightMargin: Theme.spacingXs
            spacing: Theme.spacingXs

            Row {
                objectName: "rightSidebarTabs"
                Accessible.role: Accessible.PageTabList
                Accessible.name: "Right sidebar"
                spacing: Theme.spacingXxs
                Repeater {
                    model: [{ label: "Code snippet", value: "code" }, { label: "Variables", value: "variables" }]
                    delegate: TabChip {
                        required property var modelData
                        objectName: "rightSidebarTab:" + modelData.value
                        text: modelData.label
                        selected: panel.frame.rightSidebarTab === modelData.value
                        onClicked: panel.frame.setRightSidebarTab(modelData.value)
                    }
                }
            }
            Item { Layout.fillWidth: true }
            IconButton {
                objectName: "closeRightSidebar"
                icon: "close"
                label: "Close sidebar"
                tip: "Close sidebar"
                onClicked: panel.frame.setEnvEditorOpen(false)
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.border }
        Item {
            objectName: "rightSidebarContent"
            Layout.fillWidth: true
            Layout.fillHeight: true
            // Made when shown: the snippet view reads its target and settings as it opens.
            Loader {
                anchors.fill: parent
                active: panel.visible && panel.frame.rightSidebarTab === "code"
                sourceComponent: SnippetPanel { appState: panel.appState }
            }
        }
    }

    PaneHandle {
        objectName: "rightSidebarHandle"
        pane: panel.pane
        space: panel.space
        label: "Resize right sidebar"
    }
}
