// The form-data table: enable box, key, Text/File type, the value or the chosen file, delete.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vexlo

ListView {
    id: list
    required property AppState appState
    readonly property RequestEditor editor: appState.editor
    property int fileRow: -1
    objectName: "formDataTable"
    clip: true
    spacing: Theme.spacingXs
    model: editor.formData
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}
    Accessible.role: Accessible.Table
    Accessible.name: "Form data"

    FileChooser {
        id: fileDialog
        title: "Choose file"
        onChosen: (file) => list.editor.chooseFormFile(list.fileRow, file)
    }

    delegate: RowLayout {
        id: row
        required property int index
        required property string key
        required property string value
        required property bool rowEnabled
        required property bool trailing
        required property string rowType
        required property string fileName
        width: ListView.view.width - 10
        spacing: Theme.spacingS

        FrameCheckBox {
            objectName: "formEnabled:" + row.index
            checked: row.rowEnabled
            Accessible.name: "Enabled"
            onToggled: list.editor.setRowField(RequestEditor.FormData, row.index, "enabled", checked)
        }
        VariableField {
            objectName: "formKey:" + row.index
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            appState: list.appState
            collectionId: list.editor.collectionId
            text: row.key
            accessibleName: "Key"
            placeholderText: "Key"
            onEdited: (text) => list.editor.setRowField(RequestEditor.FormData, row.index, "key", text)
        }
        ChoiceGroup {
            objectName: "formType:" + row.index
            accessibleName: "Type"
            ids: ["text", "file"]
            labels: ["Text", "File"]
            current: row.rowType
            onChosen: (id) => list.editor.setRowField(RequestEditor.FormData, row.index, "type", id)
        }
        VariableField {
            objectName: "formValue:" + row.index
            visible: row.rowType !== "file"
            Layout.fillWidth: true
            Layout.preferredWidth: 1.4
            appState: list.appState
            collectionId: list.editor.collectionId
            text: row.value
            accessibleName: "Value"
            placeholderText: "Value"
            onEdited: (text) => list.editor.setRowField(RequestEditor.FormData, row.index, "value", text)
        }
        SecondaryButton {
            objectName: "chooseFile:" + row.index
            visible: row.rowType === "file"
            Layout.fillWidth: true
            Layout.preferredWidth: 1.4
            text: row.fileName !== "" ? row.fileName : "Choose file"
            onClicked: { list.fileRow = row.index; fileDialog.open() }
        }
        Item {
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            IconButton {
                objectName: "formDelete:" + row.index
                anchors.fill: parent
                visible: !row.trailing
                icon: "close"
                label: "Delete row"
                tip: "Delete row"
                onClicked: list.editor.deleteRow(RequestEditor.FormData, row.index)
            }
        }
    }
}
