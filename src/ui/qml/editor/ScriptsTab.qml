// The scripts tab: Pre-request / Post-response sub-tabs, the hint line, and a monospaced script editor.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vexlo

RowLayout {
    id: tab
    required property AppState appState
    readonly property RequestEditor editor: appState.editor
    readonly property bool pre: editor.scriptTab === "pre-request"
    spacing: Theme.spacingM

    Column {
        Layout.alignment: Qt.AlignTop
        Layout.preferredWidth: 120
        spacing: Theme.spacingXxs
        Accessible.role: Accessible.PageTabList
        Accessible.name: "Scripts"
        Repeater {
            model: [{ id: "pre-request", label: "Pre-request" }, { id: "post-response", label: "Post-response" }]
            delegate: TabChip {
                required property var modelData
                objectName: "scriptTab:" + modelData.id
                width: 120
                text: modelData.label
                selected: tab.editor.scriptTab === modelData.id
                onClicked: tab.editor.setScriptTab(modelData.id)
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.fillHeight: true
        spacing: Theme.spacingS
        Text {
            objectName: "scriptHint"
            Layout.fillWidth: true
            text: tab.pre ? EditorTexts.preRequestHint : EditorTexts.postResponseHint
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeSmall
            wrapMode: Text.Wrap
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            background: Rectangle { radius: 6; color: Theme.codeBg; border.color: script.activeFocus ? Theme.accent : Theme.border }
            TextArea {
                id: script
                objectName: "scriptEditor"
                text: tab.pre ? tab.editor.preRequestScript : tab.editor.postResponseScript
                placeholderText: tab.pre ? EditorTexts.preRequestExample : EditorTexts.postResponseExample
                placeholderTextColor: Theme.textMuted
                color: Theme.codeText
                font.family: Theme.monoFamily
                font.pixelSize: Theme.fontSizeBody
                selectByMouse: true
                wrapMode: TextEdit.NoWrap
                background: null
                Accessible.name: tab.pre ? "Pre-request script" : "Post-response script"
                onTextChanged: {
                    const stored = tab.pre ? tab.editor.preRequestScript : tab.editor.postResponseScript
                    if (text !== stored) tab.editor.setScript(tab.editor.scriptTab, text)
                }
            }
        }
    }
}
