// A file dialog made the first time it opens: QtQuick.Dialogs (its plug-in and three libraries,
// about 1.3 MB) then loads with it, instead of with every window.
import QtQuick

Item {
    id: chooser
    visible: false

    // The dialog's objectName, for finding it once it exists.
    property string dialogName
    property string title
    // A save dialog; otherwise an open one.
    property bool saving: false
    property string defaultSuffix
    property var nameFilters: []
    signal chosen(url file)

    // Opens the dialog, in `folder` and offering `file` when they are given.
    function open(folder, file) {
        if (!loader.item) loader.setSource("FileChooserDialog.qml", { chooser: chooser })
        const dialog = loader.item.dialog
        if (folder) dialog.currentFolder = folder
        if (file) dialog.selectedFile = file
        dialog.open()
    }

    Loader {
        id: loader
    }
}
