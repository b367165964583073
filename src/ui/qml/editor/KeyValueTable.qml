// A key-value table (query params or headers): enable box, key, value, delete; always one empty row at the end.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vexlo

ColumnLayout {
    id: table
    required property AppState appState
    required property int kind  // RequestEditor.Params or RequestEditor.Headers
    required property RowTableModel rows
    property string title: ""
    property string keyPlaceholder: "Key"
    readonly property RequestEditor editor: appState.editor
    readonly property bool headers: kind === RequestEditor.Headers
    spacing: Theme.spacingS

    Text {
        text: table.title
        color: Theme.textMuted
        font.pixelSize: Theme.fontSizeSmall
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    ListView {
        id: list
        objectName: table.headers ? "headersTable" : "paramsTable"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        spacing: Theme.spacingXs
        model: table.rows
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Accessible.role: Accessible.Table
        Accessible.name: table.title
        delegate: RowLayout {
            id: row
            required property int index
            required property string key
            required property string value
            required property bool rowEnabled
            required property bool trailing
            width: ListView.view.width - 10
            spacing: Theme.spacingS

            FrameCheckBox {
                objectName: "rowEnabled:" + row.index
                checked: row.rowEnabled
                Accessible.name: "Enabled"
                onToggled: table.editor.setRowField(table.kind, row.index, "enabled", checked)
            }
            VariableField {
                objectName: "rowKey:" + row.index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                appState: table.appState
                collectionId: table.editor.collectionId
                text: row.key
                accessibleName: table.keyPlaceholder
                placeholderText: table.keyPlaceholder
                suggestionsLabel: "Header names"
                plainSuggestions: table.headers ? (t) => table.editor.headerNameSuggestions(t) : null
                onEdited: (text) => table.editor.setRowField(table.kind, row.index, "key", text)
            }
            VariableField {
                objectName: "rowValue:" + row.index
                Layout.fillWidth: true
                Layout.preferredWidth: 1.4
                appState: table.appState
                collectionId: table.editor.collectionId
                text: row.value
                accessibleName: "Value"
                placeholderText: "Value"
                suggestionsLabel: "Header values"
                plainSuggestions: table.headers ? (t) => table.editor.headerValueSuggestions(row.key, t) : null
                onEdited: (text) => table.editor.setRowField(table.kind, row.index, "value", text)
            }
            Item {
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                IconButton {
                    objectName: "deleteRow:" + row.index
                    anchors.fill: parent
                    visible: !row.trailing
                    icon: "close"
                    label: "Delete row"
                    tip: "Delete row"
                    onClicked: table.editor.deleteRow(table.kind, row.index)
                }
            }
        }
    }
}
