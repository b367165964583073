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
    // Names that the variables views do not shadow with properties of their own.
    readonly property Item sidebarItem: panel
    readonly property AppState sidebarState: appState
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
            Text {
                objectName: "pasteVariablesAction"
                visible: panel.frame.rightSidebarTab === "variables" && !panel.appState.variablesPanel.viewOnly
                text: panel.appState.variablesPanel.texts.pasteAction
                color: pasteArea.containsMouse || activeFocus ? Theme.text : Theme.textMuted
                font.pixelSize: Theme.fontSizeSmall
                font.weight: Font.DemiBold
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: panel.appState.variablesPanel.paste.setOpen(true)
                Keys.onReturnPressed: panel.appState.variablesPanel.paste.setOpen(true)
                Keys.onSpacePressed: panel.appState.variablesPanel.paste.setOpen(true)
                MouseArea {
                    id: pasteArea
                    anchors.fill: parent
                    anchors.margins: -4
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: panel.appState.variablesPanel.paste.setOpen(true)
                }
                Tip {
                    text: panel.appState.variablesPanel.texts.pasteTip
                    shown: pasteArea.containsMouse
                }
            }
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
            ViewLoader {
                anchors.fill: parent
                active: panel.visible && panel.frame.rightSidebarTab === "code"
                view: "../snippets/SnippetPanel.qml"
                initial: ({ appState: panel.appState })
            }
            ViewLoader {
                objectName: "variablesTabLoader"
                anchors.fill: parent
                active: panel.visible && panel.frame.rightSidebarTab === "variables"
                view: "../variables/VariablesTab.qml"
                initial: ({ appState: sidebarState, area: sidebarItem })
            }
        }
    }

    // The paste dialog is made while it is open.
    ViewLoader {
        active: !!panel.appState && panel.appState.variablesPanel.paste.open
        view: "../variables/PasteVariablesDialog.qml"
        initial: ({ appState: sidebarState })
    }

    PaneHandle {
        objectName: "rightSidebarHandle"
        pane: panel.pane
        space: panel.space
        label: "Resize right sidebar"
    }
}
