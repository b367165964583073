// Asks before a collection, folder or request is deleted; "Delete" deletes (with undo offered by
// the operation), anything else leaves it.
import QtQuick
import QtQuick.Layouts
import Vexlo

FrameDialog {
    id: dialog
    objectName: "deleteDialog"
    required property TreeStore tree
    property var target: ({ kind: "", id: "", name: "" })
    title: SidebarTexts.deleteTitle(target.name)

    function ask(item) {
        target = item
        open()
    }

    Text {
        objectName: "deleteMessage"
        Layout.fillWidth: true
        text: SidebarTexts.deleteMessage(dialog.target.name)
        wrapMode: Text.Wrap
        color: Theme.textMuted
        font.pixelSize: Theme.fontSizeBody
    }

    buttons: [
        SecondaryButton {
            objectName: "deleteCancel"
            text: "Cancel"
            onClicked: dialog.finish()
        },
        PrimaryButton {
            objectName: "deleteConfirm"
            text: "Delete"
            onClicked: {
                const t = dialog.target
                dialog.finish()
                if (t.kind === "collection") dialog.tree.deleteCollection(t.id)
                else if (t.kind === "folder") dialog.tree.deleteFolder(t.id)
                else if (t.kind === "request") dialog.tree.deleteRequest(t.id)
            }
        }
    ]
}
