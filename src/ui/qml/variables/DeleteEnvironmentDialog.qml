// "Delete environment?": "Delete" deletes the environment, anything else leaves it.
import QtQuick
import QtQuick.Layouts
import Vexlo

FrameDialog {
    id: dialog
    objectName: "deleteEnvironmentDialog"
    required property AppState appState
    readonly property VariablesPanel panel: appState.variablesPanel
    property string environmentId: ""
    title: panel.texts.deleteTitle

    function ask(id) {
        environmentId = id
        open()
    }

    Text {
        objectName: "deleteEnvironmentMessage"
        Layout.fillWidth: true
        text: dialog.panel.deleteEnvironmentText(dialog.environmentId)
        textFormat: Text.StyledText
        wrapMode: Text.Wrap
        color: Theme.textMuted
        font.pixelSize: Theme.fontSizeBody
    }

    buttons: [
        SecondaryButton {
            objectName: "deleteEnvironmentCancel"
            text: dialog.panel.texts.cancel
            onClicked: dialog.finish()
        },
        PrimaryButton {
            objectName: "deleteEnvironmentConfirm"
            text: dialog.panel.texts.delete
            onClicked: {
                const id = dialog.environmentId
                dialog.finish()
                dialog.appState.variables.deleteEnvironment(id)
            }
        }
    ]
}
