// The notification column at the bottom right: newest below, each leaving on its own.
import QtQuick
import Vexlo

Item {
    id: host
    objectName: "toastHost"
    required property ToastList toasts

    // The polite announcement: a status text whose accessible name changes tells assistive
    // technology about each notification without interrupting (Qt has no live-region property;
    // the name change is sent as a NameChanged accessibility event). It is cleared first so that
    // the same text twice is announced twice.
    Text {
        id: announcer
        objectName: "toastAnnouncer"
        // Present for assistive technology (an invisible item is left out of its tree), drawn
        // as nothing.
        width: 1
        height: 1
        clip: true
        color: "transparent"
        Accessible.role: Accessible.StatusBar
        Accessible.name: text
    }
    Connections {
        target: host.toasts
        function onAnnounced(text) {
            announcer.text = ""
            announcer.text = text
        }
    }

    Column {
        id: column
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingXxl
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 48
        spacing: Theme.spacingL
        width: Math.min(400, host.width - 32)

        Repeater {
            model: host.toasts
            delegate: ToastCard {
                anchors.right: parent ? parent.right : undefined
                maxWidth: column.width
                reducedMotion: host.toasts.reducedMotion
                leaveMs: host.toasts.leaveMs
                onDismiss: host.toasts.dismissToast(toastId)
                onUndo: host.toasts.undo(toastId)
            }
        }
    }
}
