// The main column: the tabs bar, and below it the request area or an empty state.
import QtQuick
import QtQuick.Layouts
import Vexlo

ColumnLayout {
    id: column
    required property AppState appState
    readonly property TabsStore tabs: appState.tabs
    readonly property FrameState frame: appState.frame
    spacing: 0
    clip: true

    RequestTabBar {
        Layout.fillWidth: true
        tabs: column.tabs
    }

    Item {
        id: requestArea
        Layout.fillWidth: true
        Layout.fillHeight: true
        readonly property bool hasTab: column.tabs.activeTabId !== ""
        // The editor is made (asynchronously) when a tab first becomes active, and kept.
        property bool editorWanted: false
        onHasTabChanged: if (hasTab) editorWanted = true
        Component.onCompleted: if (hasTab) editorWanted = true

        EmptyRequestPane {
            anchors.fill: parent
            visible: !requestArea.hasTab && column.appState.collectionCount > 0
            appState: column.appState
        }
        // Nothing to open at all: the welcome, made only while it is shown.
        ViewLoader {
            objectName: "welcomeLoader"
            anchors.fill: parent
            active: !requestArea.hasTab && column.appState.collectionCount === 0
            view: "../welcome/WelcomeScreen.qml"
            initial: ({ appState: column.appState })
        }

        ResizablePane { id: editorPane; pane: "requestEditor"; edge: "bottom" }
        Connections {
            target: column.frame
            function onLayoutReset() { editorPane.reload() }
        }

        ViewLoader {
            id: editorLoader
            objectName: "requestEditorLoader"
            visible: requestArea.hasTab
            active: requestArea.editorWanted
            // A tab restored at start-up must not hold up the first frame.
            asynchronous: true
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            // Never taller than the column leaves room for: 140 px stay for the response.
            height: Math.max(0, Math.min(editorPane.size, requestArea.height - 140))
            view: "../editor/RequestEditorPane.qml"
            initial: ({ appState: column.appState })
        }
        RequestSplitter {
            id: editorSplitter
            visible: requestArea.hasTab
            anchors.left: parent.left
            anchors.right: parent.right
            y: editorLoader.height
            pane: editorPane
            space: requestArea
        }
        // The response viewer's place: everything under the splitter.
        Item {
            id: responseArea
            objectName: "responseArea"
            visible: requestArea.hasTab
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: editorSplitter.bottom
            anchors.bottom: parent.bottom
            Rectangle { width: parent.width; height: 1; color: Theme.border }

            // Made asynchronously once a tab is first active, so it never holds up the first frame;
            // it stays made while no tab is open.
            ViewLoader {
                id: responseLoader
                objectName: "responseLoader"
                anchors.fill: parent
                anchors.topMargin: 1
                active: requestArea.editorWanted
                asynchronous: true
                view: "../viewer/ResponsePane.qml"
                initial: ({ appState: column.appState })
            }
        }
    }

    // The "Save changes?" prompt, made the first time a dirty tab is closed.
    // (A Loader makes items only: the dialog sits in one.)
    Loader {
        id: promptLoader
        Layout.preferredHeight: 0
        active: false
        sourceComponent: Item {
            property alias dialog: dialog
            ClosePromptDialog { id: dialog; tabs: column.tabs }
        }
    }
    function syncPrompt() {
        if (!tabs) return
        if (tabs.closePromptTabId !== "") {
            promptLoader.active = true
            promptLoader.item.dialog.open()
        } else if (promptLoader.item) {
            promptLoader.item.dialog.finish()
        }
    }
    Connections {
        target: column.tabs
        function onClosePromptChanged() { column.syncPrompt() }
    }
    onTabsChanged: syncPrompt()
}
