// The settings tab: redirects, TLS verification and the timeout (only a valid timeout reaches the draft).
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vexlo

ColumnLayout {
    id: tab
    required property AppState appState
    readonly property RequestEditor editor: appState.editor
    spacing: Theme.spacingM

    FrameCheckBox {
        objectName: "followRedirects"
        text: "Follow redirects"
        checked: tab.editor.followRedirects
        onToggled: tab.editor.setFollowRedirects(checked)
    }
    FrameCheckBox {
        objectName: "verifyTls"
        text: "Verify TLS"
        checked: tab.editor.verifyTls
        onToggled: tab.editor.setVerifyTls(checked)
    }
    Text { text: "Timeout (ms)"; color: Theme.text; font.pixelSize: Theme.fontSizeSmall }
    TextField {
        id: timeout
        objectName: "timeoutField"
        Layout.preferredWidth: 180
        text: tab.editor.timeoutText
        color: Theme.text
        font.pixelSize: Theme.fontSizeBody
        inputMethodHints: Qt.ImhDigitsOnly
        Accessible.name: "Timeout (ms)"
        Accessible.description: tab.editor.timeoutError
        background: Rectangle {
            radius: 6
            color: Theme.bg
            border.color: tab.editor.timeoutError !== "" ? Theme.danger : (timeout.activeFocus ? Theme.accent : Theme.border)
        }
        onTextEdited: tab.editor.setTimeoutText(text)
    }
    Text {
        objectName: "timeoutError"
        visible: tab.editor.timeoutError !== ""
        text: tab.editor.timeoutError
        color: Theme.danger
        font.pixelSize: Theme.fontSizeSmall
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Item { Layout.fillHeight: true }
}
