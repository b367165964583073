// The main column: the tabs bar, and below it the request area or an empty state.
import QtQuick
import QtQuick.Layouts
import Vexlo

ColumnLayout {
    id: column
    required property AppState appState
    readonly property TabsStore tabs: appState.tabs
    spacing: 0
    clip: true

    RequestTabBar {
        Layout.fillWidth: true
        tabs: column.tabs
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        EmptyRequestPane {
            anchors.fill: parent
            visible: column.tabs.activeTabId === ""
            appState: column.appState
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
