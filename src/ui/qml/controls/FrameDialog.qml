// A modal dialog of the frame, centred in the window: title, close button, body and buttons.
// Escape, the close button and a press outside close it and report `dismissed`; after an answer
// the owner closes it with finish(), which reports nothing.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Vexlo

Popup {
    id: dialog
    property string title: ""
    // A short line above the title ("" for none).
    property string kicker: ""
    // The close button's accessible name.
    property string closeLabel: "Close"
    property real dialogWidth: 440
    // The body, below the title.
    default property alias body: bodyColumn.data
    // The buttons, right-aligned at the bottom.
    property alias buttons: buttonRow.data
    signal dismissed()

    parent: T.Overlay.overlay
    modal: true
    dim: true
    focus: true
    // Kept in the middle of the overlay (its units are the zoomed frame's); no margins, as for menus.
    margins: -1
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: parent ? Math.min(dialogWidth, parent.width - 32) : dialogWidth
    padding: Theme.spacingXxl
    closePolicy: Popup.CloseOnPressOutside

    // The popup's drawn item carries its name, so tests and tools find it in the scene.
    Binding {
        target: dialog.background
        property: "objectName"
        value: dialog.objectName
    }

    property bool answered: false
    function finish() {
        if (!visible) return
        answered = true
        close()
    }
    function dismiss() { close() }
    onClosed: {
        const report = !answered
        answered = false
        if (report) dismissed()
    }

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, Theme.dark ? 0.5 : 0.25)
    }

    background: Rectangle {
        color: Theme.bgElevated
        border.color: Theme.border
        radius: 10
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacingXl
        // Holds the keyboard while the dialog is open, so Escape reaches it from any control inside.
        focus: true
        Keys.onEscapePressed: dialog.dismiss()
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.title

        Text {
            objectName: "dialogKicker"
            visible: dialog.kicker !== ""
            Layout.bottomMargin: -Theme.spacingL
            text: dialog.kicker
            color: Theme.accent
            font.pixelSize: Theme.fontSizeCaption
            font.weight: Font.DemiBold
            font.capitalization: Font.AllUppercase
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            Text {
                objectName: "dialogTitle"
                Layout.fillWidth: true
                text: dialog.title
                color: Theme.text
                font.pixelSize: Theme.fontSize(5)
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            IconButton {
                objectName: "dialogClose"
                Layout.alignment: Qt.AlignTop
                icon: "close"
                label: dialog.closeLabel
                onClicked: dialog.dismiss()
            }
        }
        ColumnLayout {
            id: bodyColumn
            Layout.fillWidth: true
            spacing: Theme.spacingL
        }
        RowLayout {
            id: buttonRow
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: Theme.spacingXs
            spacing: Theme.spacingM
        }
    }
}
