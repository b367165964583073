// The body tab: mode group, raw language and Beautify, and the body itself (none, raw code, form data).
import QtQuick
import QtQuick.Layouts
import Vexlo

ColumnLayout {
    id: tab
    required property AppState appState
    readonly property RequestEditor editor: appState.editor
    spacing: Theme.spacingS

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingM
        ChoiceGroup {
            objectName: "bodyType"
            accessibleName: "Body type"
            ids: tab.editor.bodyModes
            current: tab.editor.bodyMode
            onChosen: (id) => tab.editor.setBodyMode(id)
        }
        ChoiceGroup {
            objectName: "rawLanguage"
            visible: tab.editor.bodyMode === "raw"
            accessibleName: "Language"
            ids: tab.editor.rawLanguages
            labels: tab.editor.rawLanguageLabels
            current: tab.editor.rawLanguage
            onChosen: (id) => tab.editor.setRawLanguage(id)
        }
        Item { Layout.fillWidth: true }
        SecondaryButton {
            objectName: "beautify"
            visible: tab.editor.bodyMode === "raw"
            enabled: tab.editor.beautifyEnabled
            opacity: enabled ? 1 : 0.5
            text: "Beautify"
            Accessible.description: tab.editor.beautifyTip
            onClicked: if (enabled) tab.editor.beautify()
            HoverHandler { id: beautifyHover }
            Tip { target: parent; shown: beautifyHover.hovered; text: tab.editor.beautifyTip }
        }
    }

    Text {
        objectName: "noBody"
        visible: tab.editor.bodyMode === "none"
        Layout.fillWidth: true
        Layout.fillHeight: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: "This request has no body"
        color: Theme.textMuted
        font.pixelSize: Theme.fontSizeBody
    }

    VariableField {
        id: rawField
        objectName: "rawBody"
        visible: tab.editor.bodyMode === "raw"
        Layout.fillWidth: true
        Layout.fillHeight: true
        appState: tab.appState
        collectionId: tab.editor.collectionId
        multiLine: true
        code: true
        language: tab.editor.rawLanguage
        errorLine: tab.editor.jsonProblemLine
        text: tab.editor.rawText
        accessibleName: "Raw body"
        onEdited: (text) => tab.editor.setRawText(text)
    }
    Text {
        objectName: "jsonProblem"
        visible: tab.editor.bodyMode === "raw" && tab.editor.jsonProblem !== ""
        Layout.fillWidth: true
        text: tab.editor.jsonProblem
        color: Theme.danger
        font.family: Theme.monoFamily
        font.pixelSize: Theme.fontSizeSmall
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    FormDataTable {
        visible: tab.editor.bodyMode === "form-data"
        Layout.fillWidth: true
        Layout.fillHeight: true
        appState: tab.appState
    }
}
