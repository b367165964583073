// The snippet settings of the chosen target: six settings, each with a title and a description;
// every change is applied and stored at once.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vexlo

FrameDialog {
    id: dialog
    required property SnippetView snippet
    title: snippet.settingsTitle
    closeLabel: "Close settings"
    dialogWidth: 460

    Repeater {
        model: dialog.snippet.settingRows
        delegate: RowLayout {
            id: setting
            required property var modelData
            objectName: "snippetSetting:" + modelData.name
            Layout.fillWidth: true
            spacing: Theme.spacingL

            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs
                Text {
                    Layout.fillWidth: true
                    text: setting.modelData.title
                    color: Theme.text
                    font.pixelSize: Theme.fontSizeBody
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                }
                Text {
                    Layout.fillWidth: true
                    text: setting.modelData.description
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSizeSmall
                    wrapMode: Text.Wrap
                }
            }

            // Digits only, 0 to 16; while it shows 0, Backspace, Delete and 0 do nothing and a
            // digit replaces the 0.
            TextField {
                id: indentField
                // Every row holds each kind of control; only the shown one carries the name.
                objectName: visible ? "indentCountField" : ""
                visible: setting.modelData.kind === "indent"
                Layout.preferredWidth: 64
                text: String(dialog.snippet.indentCount)
                inputMethodHints: Qt.ImhDigitsOnly
                color: Theme.text
                Accessible.name: setting.modelData.title
                background: Rectangle {
                    radius: 6
                    color: Theme.bg
                    border.color: parent.activeFocus ? Theme.accent : Theme.border
                }
                Keys.onPressed: (event) => {
                    const answer = dialog.snippet.indentKey(dialog.snippet.indentCount, event.key, event.text)
                    if (answer === -1) return
                    event.accepted = true
                    if (answer > 0) dialog.snippet.setSetting("indentCount", answer)
                }
                onTextEdited: {
                    const value = dialog.snippet.indentFromText(text)
                    dialog.snippet.setSetting("indentCount", value)
                    text = String(value)
                }
                Connections {
                    target: dialog.snippet
                    function onSettingsChanged() { indentField.text = String(dialog.snippet.indentCount) }
                }
            }
            Row {
                visible: setting.modelData.kind === "choice"
                spacing: Theme.spacingXxs
                Repeater {
                    model: setting.modelData.choices || []
                    delegate: TabChip {
                        required property string modelData
                        objectName: "indentType:" + modelData
                        text: modelData
                        selected: dialog.snippet.indentType === modelData
                        onClicked: dialog.snippet.setSetting("indentType", modelData)
                    }
                }
            }
            TextField {
                id: timeoutField
                objectName: visible ? "requestTimeoutField" : ""
                visible: setting.modelData.kind === "number"
                Layout.preferredWidth: 96
                text: String(dialog.snippet.requestTimeout)
                color: Theme.text
                Accessible.name: setting.modelData.title
                background: Rectangle {
                    radius: 6
                    color: Theme.bg
                    border.color: parent.activeFocus ? Theme.accent : Theme.border
                }
                onEditingFinished: {
                    dialog.snippet.setSetting("requestTimeout", text)
                    text = String(dialog.snippet.requestTimeout)
                }
            }
            Switch {
                id: toggle
                objectName: visible ? "switch:" + setting.modelData.name : ""
                visible: setting.modelData.kind === "switch"
                checked: setting.modelData.kind === "switch" && dialog.snippet[setting.modelData.name] === true
                Accessible.name: setting.modelData.title
                onToggled: dialog.snippet.setSetting(setting.modelData.name, checked)
                indicator: Rectangle {
                    implicitWidth: 34
                    implicitHeight: 18
                    x: toggle.leftPadding
                    anchors.verticalCenter: parent.verticalCenter
                    radius: 9
                    color: toggle.checked ? Theme.accent : Theme.bgActive
                    border.color: toggle.checked ? Theme.accent : Theme.borderLight
                    Rectangle {
                        width: 14
                        height: 14
                        radius: 7
                        y: 2
                        x: toggle.checked ? parent.width - width - 2 : 2
                        color: toggle.checked ? Theme.accentFg : Theme.textMuted
                    }
                }
            }
        }
    }
}
