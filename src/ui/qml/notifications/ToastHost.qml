// The notification column at the bottom right: newest below, each leaving on its own.
import QtQuick
import Vexlo

Item {
    id: host
    objectName: "toastHost"
    required property ToastList toasts

    Column {
        id: column
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 48
        spacing: 10
        width: Math.min(400, host.width - 32)

        Repeater {
            model: host.toasts
            delegate: ToastCard {
                anchors.right: parent ? parent.right : undefined
                maxWidth: column.width
                reducedMotion: host.toasts.reducedMotion
                onDismiss: host.toasts.dismissToast(toastId)
                onUndo: host.toasts.undo(toastId)
            }
        }
    }
}
