// "Save changes?": asked before a dirty tab closes. Don't save, Cancel or Save changes; the check
// box stops the question for good. Dismissing the dialog cancels.
import QtQuick
import QtQuick.Layouts
import Vexlo

FrameDialog {
    id: prompt
    objectName: "closePrompt"
    required property TabsStore tabs
    // True from "Save changes" until the save has run: the buttons wait meanwhile.
    property bool saving: false
    title: "Save changes?"
    dialogWidth: 460

    onDismissed: if (!saving) tabs.cancelClosePrompt()

    Text {
        objectName: "closePromptText"
        Layout.fillWidth: true
        text: TabTexts.promptText(prompt.tabs.closePromptName)
        textFormat: Text.StyledText
        wrapMode: Text.Wrap
        color: Theme.textMuted
        font.pixelSize: Theme.fontSizeBody
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingXs
        FrameCheckBox {
            objectName: "alwaysDiscardCheck"
            text: "Always discard unsaved changes when closing a tab"
            checked: prompt.tabs.alwaysDiscardUnsaved
            onToggled: prompt.tabs.setAlwaysDiscardUnsaved(checked)
        }
        IconButton {
            objectName: "alwaysDiscardInfo"
            implicitWidth: 22
            implicitHeight: 22
            icon: "info"
            label: "About always discarding unsaved changes"
            tip: "You'll no longer be prompted to save changes when closing a tab. You can change this anytime from your Settings."
        }
        Item { Layout.fillWidth: true }
    }

    buttons: [
        SecondaryButton {
            objectName: "promptDontSave"
            text: "Don't save"
            enabled: !prompt.saving
            onClicked: prompt.tabs.discardAndClosePrompt()
        },
        SecondaryButton {
            objectName: "promptCancel"
            text: "Cancel"
            enabled: !prompt.saving
            onClicked: prompt.tabs.cancelClosePrompt()
        },
        PrimaryButton {
            objectName: "promptSave"
            text: prompt.saving ? "Saving…" : "Save changes"
            enabled: !prompt.saving
            // The label turns to "Saving…" before the save runs, on the next turn of the event loop.
            onClicked: {
                prompt.saving = true
                Qt.callLater(() => {
                    prompt.tabs.saveAndClosePrompt()
                    prompt.saving = false
                })
            }
        }
    ]
}
