// "Import cURL": how the command's request is added, opened in a tab or saved into a collection.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Vexlo

Popup {
    id: choice
    objectName: "curlChoice"
    required property ImportStore store
    readonly property var texts: store.texts

    parent: T.Overlay.overlay
    modal: true
    dim: false
    focus: true
    margins: -1
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: parent ? Math.min(440, parent.width - 32) : 440
    padding: Theme.spacingXxl
    visible: store.curlChoiceOpen
    closePolicy: store.busy ? Popup.NoAutoClose : Popup.CloseOnPressOutside
    onClosed: if (store.curlChoiceOpen) store.closeCurlChoice()

    Binding {
        target: choice.background
        property: "objectName"
        value: choice.objectName
    }

    background: Rectangle {
        color: Theme.bgElevated
        border.color: Theme.border
        radius: 10
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacingL
        focus: true
        Keys.onEscapePressed: choice.store.escapePressed()
        Accessible.role: Accessible.Dialog
        Accessible.name: choice.texts.choiceTitle

        Text {
            text: choice.texts.choiceTitle
            color: Theme.text
            font.pixelSize: Theme.fontSize(5)
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            text: choice.texts.choiceQuestion
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeBody
            wrapMode: Text.Wrap
        }
        Repeater {
            model: [
                { id: "open", label: choice.texts.choiceOpen, detail: choice.texts.choiceOpenDetail, persist: false },
                { id: "persist", label: choice.texts.choicePersist, detail: choice.store.curlPersistDetail, persist: true }
            ]
            Rectangle {
                id: option
                required property var modelData
                objectName: "curlChoice_" + modelData.id
                Layout.fillWidth: true
                implicitHeight: optionColumn.implicitHeight + 2 * Theme.spacingL
                radius: 8
                color: optionArea.containsMouse ? Theme.bgHover : "transparent"
                border.color: Theme.border
                enabled: !choice.store.busy
                opacity: enabled ? 1 : 0.55
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                Accessible.description: modelData.detail
                Accessible.onPressAction: choice.store.chooseCurlImport(modelData.persist)
                Keys.onReturnPressed: choice.store.chooseCurlImport(modelData.persist)
                Keys.onSpacePressed: choice.store.chooseCurlImport(modelData.persist)
                ColumnLayout {
                    id: optionColumn
                    anchors.fill: parent
                    anchors.margins: Theme.spacingL
                    spacing: Theme.spacingXxs
                    Text {
                        text: option.modelData.label
                        color: Theme.text
                        font.pixelSize: Theme.fontSizeBody
                        font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: "curlChoiceDetail_" + option.modelData.id
                        Layout.fillWidth: true
                        text: option.modelData.detail
                        color: Theme.textMuted
                        font.pixelSize: Theme.fontSizeSmall
                        wrapMode: Text.Wrap
                    }
                }
                MouseArea {
                    id: optionArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: choice.store.chooseCurlImport(option.modelData.persist)
                }
            }
        }
        SecondaryButton {
            objectName: "curlChoiceCancel"
            Layout.alignment: Qt.AlignRight
            text: choice.texts.cancel
            enabled: !choice.store.busy
            onClicked: choice.store.closeCurlChoice()
        }
    }
}
