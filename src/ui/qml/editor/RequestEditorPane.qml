// The request editor: the URL bar, the six editor tabs, and the chosen tab's content (made when first shown).
import QtQuick
import QtQuick.Layouts
import Vexlo

ColumnLayout {
    id: pane
    objectName: "requestEditor"
    required property AppState appState
    readonly property RequestEditor editor: appState.editor
    spacing: Theme.spacingS

    UrlBar {
        Layout.fillWidth: true
        Layout.topMargin: Theme.spacingM
        Layout.leftMargin: Theme.spacingM
        Layout.rightMargin: Theme.spacingM
        appState: pane.appState
    }

    Row {
        objectName: "editorTabs"
        Layout.leftMargin: Theme.spacingM
        spacing: Theme.spacingXxs
        Accessible.role: Accessible.PageTabList
        Accessible.name: "Request editor"
        Repeater {
            model: pane.editor.editorTabs
            delegate: TabChip {
                required property string modelData
                required property int index
                objectName: "editorTab:" + modelData
                text: pane.editor.editorTabLabels[index]
                selected: pane.editor.editorTab === modelData
                onClicked: pane.editor.setEditorTab(modelData)
            }
        }
    }

    Loader {
        objectName: "editorTabContent"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.leftMargin: Theme.spacingM
        Layout.rightMargin: Theme.spacingM
        Layout.bottomMargin: Theme.spacingS
        sourceComponent: {
            switch (pane.editor.editorTab) {
            case "headers": return headersTab
            case "body": return bodyTab
            case "scripts": return scriptsTab
            case "auth": return authTab
            case "settings": return settingsTab
            default: return paramsTab
            }
        }
    }

    Component {
        id: paramsTab
        KeyValueTable {
            appState: pane.appState
            kind: RequestEditor.Params
            rows: pane.editor.params
            title: "Query Params"
        }
    }
    Component {
        id: headersTab
        KeyValueTable {
            appState: pane.appState
            kind: RequestEditor.Headers
            rows: pane.editor.headers
            title: "Headers"
            keyPlaceholder: "Header"
        }
    }
    Component { id: bodyTab; BodyTab { appState: pane.appState } }
    Component { id: scriptsTab; ScriptsTab { appState: pane.appState } }
    Component { id: authTab; AuthTab { appState: pane.appState } }
    Component { id: settingsTab; SettingsTab { appState: pane.appState } }
}
