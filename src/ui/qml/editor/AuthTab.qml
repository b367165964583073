// The auth tab: type buttons, then the fields of the chosen type, or the collection's inherited type.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vexlo

ColumnLayout {
    id: tab
    required property AppState appState
    readonly property RequestEditor editor: appState.editor
    readonly property string type: editor.authType
    spacing: Theme.spacingM

    ChoiceGroup {
        objectName: "authType"
        accessibleName: "Authentication type"
        ids: tab.editor.authTypes
        labels: tab.editor.authTypeLabels
        current: tab.type
        onChosen: (id) => tab.editor.setAuthType(id)
    }

    Text {
        objectName: "inheritedAuth"
        visible: tab.type === "inherit"
        text: tab.editor.inheritedAuthText
        color: Theme.textMuted
        font.pixelSize: Theme.fontSizeBody
    }
    Text {
        visible: tab.type === "none"
        text: "This request sends no authentication."
        color: Theme.textMuted
        font.pixelSize: Theme.fontSizeBody
    }

    GridLayout {
        columns: 2
        columnSpacing: Theme.spacingM
        rowSpacing: Theme.spacingS
        Layout.fillWidth: true
        Layout.maximumWidth: 560

        Text { visible: tab.type === "bearer"; text: "Token"; color: Theme.text; font.pixelSize: Theme.fontSizeSmall }
        VariableField {
            objectName: "bearerToken"
            visible: tab.type === "bearer"
            Layout.fillWidth: true
            appState: tab.appState
            collectionId: tab.editor.collectionId
            text: tab.editor.bearerToken
            accessibleName: "Token"
            placeholderText: "{{token}}"
            onEdited: (text) => tab.editor.setAuthField("bearerToken", text)
        }

        Text { visible: tab.type === "basic"; text: "Username"; color: Theme.text; font.pixelSize: Theme.fontSizeSmall }
        VariableField {
            objectName: "basicUsername"
            visible: tab.type === "basic"
            Layout.fillWidth: true
            appState: tab.appState
            collectionId: tab.editor.collectionId
            text: tab.editor.basicUsername
            accessibleName: "Username"
            onEdited: (text) => tab.editor.setAuthField("basicUsername", text)
        }
        Text { visible: tab.type === "basic"; text: "Password"; color: Theme.text; font.pixelSize: Theme.fontSizeSmall }
        TextField {
            id: password
            objectName: "basicPassword"
            visible: tab.type === "basic"
            Layout.fillWidth: true
            echoMode: TextInput.Password
            text: tab.editor.basicPassword
            color: Theme.text
            font.pixelSize: Theme.fontSizeBody
            Accessible.name: "Password"
            background: Rectangle { radius: 6; color: Theme.bg; border.color: password.activeFocus ? Theme.accent : Theme.border }
            onTextEdited: tab.editor.setAuthField("basicPassword", text)
        }

        Text { visible: tab.type === "apikey"; text: "Key"; color: Theme.text; font.pixelSize: Theme.fontSizeSmall }
        VariableField {
            objectName: "apiKeyName"
            visible: tab.type === "apikey"
            Layout.fillWidth: true
            appState: tab.appState
            collectionId: tab.editor.collectionId
            text: tab.editor.apiKeyName
            accessibleName: "Key"
            onEdited: (text) => tab.editor.setAuthField("apiKeyName", text)
        }
        Text { visible: tab.type === "apikey"; text: "Value"; color: Theme.text; font.pixelSize: Theme.fontSizeSmall }
        VariableField {
            objectName: "apiKeyValue"
            visible: tab.type === "apikey"
            Layout.fillWidth: true
            appState: tab.appState
            collectionId: tab.editor.collectionId
            text: tab.editor.apiKeyValue
            accessibleName: "Value"
            placeholderText: "{{apiKey}}"
            onEdited: (text) => tab.editor.setAuthField("apiKeyValue", text)
        }
        Text { visible: tab.type === "apikey"; text: "Add to"; color: Theme.text; font.pixelSize: Theme.fontSizeSmall }
        ChoiceGroup {
            objectName: "apiKeyIn"
            visible: tab.type === "apikey"
            accessibleName: "Add to"
            ids: ["header", "query"]
            labels: ["Header", "Query"]
            current: tab.editor.apiKeyIn
            onChosen: (id) => tab.editor.setAuthField("apiKeyIn", id)
        }
    }

    Text {
        objectName: "editCollectionAuth"
        visible: tab.editor.collectionLoaded
        text: "Edit collection auth\u2026"
        color: linkArea.containsMouse ? Theme.linkHover : Theme.link
        font.pixelSize: Theme.fontSizeSmall
        font.underline: linkArea.containsMouse || activeFocus
        activeFocusOnTab: true
        Accessible.role: Accessible.Link
        Accessible.name: text
        Accessible.onPressAction: tab.editor.editCollectionAuth()
        Keys.onReturnPressed: tab.editor.editCollectionAuth()
        Keys.onSpacePressed: tab.editor.editCollectionAuth()
        MouseArea {
            id: linkArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: tab.editor.editCollectionAuth()
        }
    }
    Item { Layout.fillHeight: true }
}
