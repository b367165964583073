// The URL bar: method selector, the URL field (cURL paste, Ctrl+Enter), Copy URL, the code panel toggle, and
// Send/Cancel.
import QtQuick
import QtQuick.Layouts
import Vexlo

RowLayout {
    id: bar
    required property AppState appState
    readonly property RequestEditor editor: appState.editor
    readonly property bool sending: appState.send.activeSending
    readonly property string sendShortcut: ShortcutTexts.text(ShortcutTexts.Send)
    property bool copied: false
    spacing: Theme.spacingS

    Rectangle {
        id: methodButton
        objectName: "methodSelector"
        Layout.preferredWidth: 96
        Layout.preferredHeight: Theme.controlHeight
        radius: 6
        color: methodArea.containsMouse || activeFocus ? Theme.bgHover : Theme.bg
        border.color: activeFocus ? Theme.accent : Theme.border
        activeFocusOnTab: true
        Accessible.role: Accessible.ComboBox
        Accessible.name: "HTTP method"
        Accessible.description: bar.editor.method
        Keys.onSpacePressed: openMenu()
        Keys.onReturnPressed: openMenu()
        Keys.onDownPressed: openMenu()
        function openMenu() {
            methodMenu.openAt(methodButton.mapToItem(methodMenu.parent, 0, methodButton.height + 4))
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Theme.spacingM
            anchors.rightMargin: Theme.spacingS
            Text {
                Layout.fillWidth: true
                text: bar.editor.method
                color: Theme.methodColor(bar.editor.method, Theme.dark)
                font.family: Theme.monoFamily
                font.pixelSize: Theme.fontSizeBody
                font.weight: Font.Bold
            }
            Glyph { name: "chevron-down"; color: Theme.textMuted }
        }
        MouseArea {
            id: methodArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: { methodButton.forceActiveFocus(); methodButton.openMenu() }
        }
    }
    ActionMenu {
        id: methodMenu
        objectName: "methodMenu"
        menuWidth: 120
        entries: bar.editor.methods.map((m) => ({ id: m, label: m }))
        onChosen: (id) => { bar.editor.setMethod(id); methodButton.forceActiveFocus() }
    }

    VariableField {
        id: urlField
        objectName: "urlField"
        Layout.fillWidth: true
        appState: bar.appState
        collectionId: bar.editor.collectionId
        text: bar.editor.url
        accessibleName: "URL"
        placeholderText: EditorTexts.urlPlaceholder
        onEdited: (text) => bar.editor.setUrl(text)
        pasteHandler: (text) => bar.editor.takeUrlPaste(text)
        keyHandler: (event) => {
            const command = event.modifiers & (Qt.ControlModifier | Qt.MetaModifier)
            if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && command) {
                bar.editor.sendOrCancel()
                return true
            }
            return false
        }
    }

    IconButton {
        objectName: "copyUrl"
        icon: bar.copied ? "check" : "copy"
        label: bar.copied ? "Copied to clipboard" : "Copy URL"
        tip: label
        enabled: bar.editor.url.trim() !== ""
        opacity: enabled ? 1 : 0.45
        onClicked: {
            if (!enabled) return
            if (Clipboard.copy(bar.editor.url)) {
                bar.copied = true
                copiedTimer.restart()
            } else {
                bar.appState.toasts.toast("danger", "Could not copy URL")
            }
        }
        Timer { id: copiedTimer; interval: 1800; onTriggered: bar.copied = false }
    }

    IconButton {
        objectName: "codeToggle"
        icon: "code"
        label: "Code snippet"
        tip: "Code snippet"
        checkable: true
        checked: bar.appState.frame.envEditorOpen && bar.appState.frame.rightSidebarTab === "code"
        onClicked: bar.appState.frame.toggleRightSidebar("code")
    }

    PrimaryButton {
        objectName: "sendButton"
        Layout.preferredWidth: Math.max(implicitWidth, 104)
        text: bar.sending ? "Cancel" : "Send"
        hint: bar.sendShortcut
        Accessible.description: EditorTexts.sendTip(bar.sending, bar.sendShortcut)
        onClicked: bar.editor.sendOrCancel()
        Tip { target: parent; shown: sendHover.hovered; text: EditorTexts.sendTip(bar.sending, bar.sendShortcut) }
        HoverHandler { id: sendHover }
    }
}
