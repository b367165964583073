// "Paste environment variables": KEY=value lines, their preview as chips, where they go and how.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vexlo

FrameDialog {
    id: dialog
    objectName: "pasteVariablesDialog"
    required property AppState appState
    readonly property PasteVariables paste: appState.variablesPanel.paste
    readonly property var texts: paste.texts
    kicker: texts.kicker
    title: texts.title
    dialogWidth: 560

    Component.onCompleted: open()
    onOpened: pasteArea.forceActiveFocus()
    onDismissed: paste.setOpen(false)
    Connections {
        target: dialog.paste
        function onOpenChanged() { if (!dialog.paste.open) dialog.finish() }
    }

    Text {
        objectName: "pasteLead"
        Layout.fillWidth: true
        Layout.topMargin: -Theme.spacingS
        text: dialog.texts.lead
        textFormat: Text.RichText
        wrapMode: Text.Wrap
        color: Theme.textMuted
        font.pixelSize: Theme.fontSizeSmall
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 140
        radius: 6
        color: Theme.bg
        border.color: pasteArea.activeFocus ? Theme.accent : Theme.border
        ScrollView {
            anchors.fill: parent
            TextArea {
                id: pasteArea
                objectName: "pasteText"
                text: dialog.paste.text
                placeholderText: dialog.paste.sample
                font.family: Theme.monoFamily
                font.pixelSize: Theme.fontSizeSmall
                color: Theme.text
                placeholderTextColor: Theme.textMuted
                wrapMode: TextEdit.NoWrap
                selectByMouse: true
                background: null
                Accessible.name: dialog.texts.textLabel
                onTextChanged: if (text !== dialog.paste.text) dialog.paste.text = text
                Keys.onPressed: (event) => {
                    if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                            && (event.modifiers & Qt.ControlModifier)) {
                        dialog.paste.apply()
                        event.accepted = true
                    }
                }
            }
        }
        SecondaryButton {
            objectName: "trySamplePaste"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spacingS
            visible: dialog.paste.text === ""
            text: dialog.texts.trySample
            onClicked: { dialog.paste.fillSample(); pasteArea.forceActiveFocus() }
        }
    }

    Text {
        objectName: "pastePreview"
        visible: text !== ""
        text: dialog.paste.previewText
        color: Theme.text
        font.pixelSize: Theme.fontSizeSmall
        font.weight: Font.DemiBold
    }
    Flow {
        Layout.fillWidth: true
        visible: dialog.paste.parsedCount > 0
        spacing: Theme.spacingXs
        Repeater {
            model: dialog.paste.chips
            delegate: Rectangle {
                required property var modelData
                required property int index
                objectName: "pasteChip:" + index
                width: chipRow.implicitWidth + 2 * Theme.spacingS
                height: 22
                radius: 11
                color: Theme.bgActive
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: Theme.spacingXs
                    Text {
                        text: modelData.key
                        color: Theme.accent
                        font.family: Theme.monoFamily
                        font.pixelSize: Theme.fontSizeCaption
                    }
                    Text {
                        text: modelData.value
                        color: Theme.textMuted
                        font.family: Theme.monoFamily
                        font.pixelSize: Theme.fontSizeCaption
                    }
                }
            }
        }
    }
    Text {
        objectName: "pasteSkipped"
        Layout.fillWidth: true
        visible: text !== ""
        text: dialog.paste.skippedText
        wrapMode: Text.Wrap
        color: Theme.warning
        font.pixelSize: Theme.fontSizeSmall
    }

    Text {
        text: dialog.texts.destination
        color: Theme.textMuted
        font.pixelSize: Theme.fontSizeCaption
        font.weight: Font.DemiBold
    }
    ChoiceGroup {
        objectName: "pasteDestination"
        accessibleName: dialog.texts.destination
        ids: dialog.paste.destinations.map((d) => d.value)
        labels: dialog.paste.destinations.map((d) => d.label)
        current: dialog.paste.destination
        onChosen: (id) => dialog.paste.destination = id
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: dialog.paste.destination === "choose"
        spacing: Theme.spacingXs
        Text {
            text: dialog.texts.environment
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeCaption
            font.weight: Font.DemiBold
        }
        ChoiceGroup {
            objectName: "pasteEnvironment"
            Layout.fillWidth: true
            accessibleName: dialog.texts.environment
            ids: dialog.paste.environmentChoices.map((e) => e.id)
            labels: dialog.paste.environmentChoices.map((e) => e.name)
            current: dialog.paste.chosenEnvironmentId
            onChosen: (id) => dialog.paste.chosenEnvironmentId = id
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: dialog.paste.destination === "new"
        spacing: Theme.spacingXs
        Text {
            text: dialog.texts.name
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeCaption
            font.weight: Font.DemiBold
        }
        TextField {
            id: nameField
            objectName: "pasteNewName"
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.controlHeight
            text: dialog.paste.newName
            font.pixelSize: Theme.fontSizeBody
            color: Theme.text
            selectByMouse: true
            Accessible.name: dialog.texts.name
            background: Rectangle {
                radius: 6
                color: Theme.bg
                border.color: nameField.activeFocus ? Theme.accent : Theme.border
            }
            onTextEdited: dialog.paste.newName = text
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: dialog.paste.destination !== "new"
        spacing: Theme.spacingXs
        Text {
            text: dialog.texts.modeHeading
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeCaption
            font.weight: Font.DemiBold
        }
        ChoiceGroup {
            objectName: "pasteMode"
            accessibleName: dialog.texts.modeHeading
            ids: dialog.paste.modes.map((m) => m.value)
            labels: dialog.paste.modes.map((m) => m.label)
            current: dialog.paste.mode
            onChosen: (id) => dialog.paste.mode = id
        }
    }

    buttons: [
        SecondaryButton {
            objectName: "pasteCancel"
            text: dialog.texts.cancel
            onClicked: dialog.paste.setOpen(false)
        },
        PrimaryButton {
            objectName: "pasteApply"
            enabled: dialog.paste.canApply
            text: dialog.texts.apply
            onClicked: dialog.paste.apply()
        }
    ]
}
