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

    // Opens the dialog, in `folder` and offering `file` when they are given. The first time, the
    // dialog may be made only after this returns (the engine can finish loading its module later):
    // it opens as soon as it exists.
    function open(folder, file) {
        pending = { folder: folder, file: file }
        if (loader.item)
            showPending()
        else if (loader.status !== Loader.Loading)
            loader.setSource("FileChooserDialog.qml", { chooser: chooser })
    }

    property var pending: null
    function showPending() {
        const dialog = loader.item.dialog
        if (pending.folder) dialog.currentFolder = pending.folder
        if (pending.file) dialog.selectedFile = pending.file
        pending = null
        dialog.open()
    }

    Loader {
        id: loader
        onLoaded: if (chooser.pending) chooser.showPending()
    }
}
