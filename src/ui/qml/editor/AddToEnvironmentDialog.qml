// "Add to environment": creates the placeholder just inserted as a variable of the active environment.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Vexlo

Popup {
    id: dialog
    required property Item field
    required property VariableFieldSupport support
    property string key: ""
    readonly property bool hasEnvironment: support.activeEnvironmentName !== ""
    parent: T.Overlay.overlay
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: Theme.spacingL
    width: 320

    function openFor(name) {
        key = name
        valueField.text = ""
        const layer = T.Overlay.overlay
        const at = field.mapToItem(layer, 0, field.height + 6)
        x = Math.max(8, Math.min(at.x, layer.width - width - 8))
        y = Math.min(at.y, layer.height - implicitHeight - 8)
        open()
        if (hasEnvironment) valueField.forceActiveFocus()
    }
    function submit() {
        if (!hasEnvironment || support.adding) return
        support.addToEnvironment(key, valueField.text)
    }
    Connections {
        target: dialog.support
        function onAdded(ok) { if (ok) dialog.close() }
    }

    background: Rectangle {
        color: Theme.bgElevated
        border.color: Theme.border
        radius: 8
    }
    contentItem: ColumnLayout {
        objectName: "addToEnvironmentDialog"
        spacing: Theme.spacingM
        Accessible.role: Accessible.Dialog
        Accessible.name: "Add to environment"
        Text {
            text: "Add to environment"
            color: Theme.text
            font.pixelSize: Theme.fontSizeBody
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "addToEnvironmentText"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: dialog.hasEnvironment
                  ? EditorTexts.createInEnvironment(dialog.key, dialog.support.activeEnvironmentName)
                  : "No environment selected. Create or activate one, then add this variable."
            color: dialog.hasEnvironment ? Theme.text : Theme.textMuted
            font.pixelSize: Theme.fontSizeSmall
        }
        TextField {
            id: valueField
            objectName: "addToEnvironmentValue"
            Layout.fillWidth: true
            enabled: dialog.hasEnvironment
            opacity: enabled ? 1 : 0.5
            placeholderText: "Paste token or leave empty"
            font.pixelSize: Theme.fontSizeBody
            color: Theme.text
            placeholderTextColor: Theme.textMuted
            Accessible.name: "Value"
            background: Rectangle {
                radius: 6
                color: Theme.bg
                border.color: valueField.activeFocus ? Theme.accent : Theme.border
            }
            Keys.onReturnPressed: dialog.submit()
            Keys.onEnterPressed: dialog.submit()
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: Theme.spacingS
            SecondaryButton {
                objectName: "addToEnvironmentCancel"
                text: "Cancel"
                onClicked: dialog.close()
            }
            PrimaryButton {
                objectName: "addToEnvironmentSubmit"
                visible: dialog.hasEnvironment
                enabled: !dialog.support.adding
                text: dialog.support.adding ? "Adding\u2026" : "Add to env"
                onClicked: dialog.submit()
            }
            PrimaryButton {
                objectName: "openEnvironments"
                visible: !dialog.hasEnvironment
                text: "Open environments"
                onClicked: {
                    dialog.close()
                    dialog.field.appState.frame.setRightSidebarTab("variables")
                    dialog.field.appState.frame.setEnvEditorOpen(true)
                }
            }
        }
    }
}
