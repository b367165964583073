// The dialog of a FileChooser, in a file of its own: only loading it loads QtQuick.Dialogs.
import QtQuick
import QtQuick.Dialogs

Item {
    id: holder
    required property Item chooser
    readonly property alias dialog: fileDialog

    FileDialog {
        id: fileDialog
        objectName: holder.chooser.dialogName
        title: holder.chooser.title
        fileMode: holder.chooser.saving ? FileDialog.SaveFile : FileDialog.OpenFile
        defaultSuffix: holder.chooser.defaultSuffix
        onAccepted: holder.chooser.chosen(selectedFile)
    }
    // Without filters of its own the dialog keeps its "All Files (*)".
    Binding {
        target: fileDialog
        property: "nameFilters"
        value: holder.chooser.nameFilters
        when: holder.chooser.nameFilters.length > 0
    }
}
