// The "Code snippet" panel: the target list, the settings and copy buttons, and the active draft's
// code with line numbers and colours (or a hint when no request is open).
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vexlo

Item {
    id: panel
    objectName: "snippetPanel"
    required property AppState appState

    SnippetView {
        id: snippet
        objectName: "snippetView"
        appState: panel.appState
        keywordColour: Theme.codeKw
        stringColour: Theme.codeStr
        numberColour: Theme.codeNum
        commentColour: Theme.codeCmt
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.spacingM
            spacing: Theme.spacingXs

            TargetPicker {
                Layout.fillWidth: true
                snippet: snippet
            }
            IconButton {
                objectName: "snippetSettingsButton"
                icon: "sliders"
                label: "Code settings"
                tip: "Code settings"
                onClicked: settingsDialog.open()
            }
            IconButton {
                objectName: "copySnippetButton"
                icon: snippet.copied ? "check" : "copy"
                label: "Copy snippet"
                tip: snippet.copyTip
                enabled: snippet.hasDraft
                onClicked: snippet.copy()
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.border }

        Text {
            objectName: "snippetEmpty"
            visible: !snippet.hasDraft
            Layout.fillWidth: true
            Layout.margins: Theme.spacingXl
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            text: snippet.emptyText
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeSmall
            Accessible.name: text
        }
        Item {
            visible: !snippet.hasDraft
            Layout.fillHeight: true
        }

        ListView {
            id: code
            objectName: "snippetCode"
            visible: snippet.hasDraft
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: snippet
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: Math.max(width, widest)
            flickableDirection: Flickable.AutoFlickIfNeeded
            property real widest: 0
            Accessible.role: Accessible.EditableText
            Accessible.name: "Code snippet"
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }
            Rectangle {
                parent: code
                z: -1
                anchors.fill: parent
                color: Theme.codeBg
            }
            delegate: Row {
                id: line
                required property int number
                required property string markup
                required property string lineText
                objectName: "snippetLine:" + number
                spacing: Theme.spacingM
                leftPadding: Theme.spacingS
                Component.onCompleted: code.widest = Math.max(code.widest, implicitWidth)
                Text {
                    width: 32
                    horizontalAlignment: Text.AlignRight
                    text: line.number
                    color: Theme.codeLn
                    font.family: Theme.monoFamily
                    font.pixelSize: Theme.fontSizeSmall
                }
                Text {
                    objectName: "snippetLineText"
                    textFormat: Text.StyledText
                    text: line.markup
                    color: Theme.codeText
                    font.family: Theme.monoFamily
                    font.pixelSize: Theme.fontSizeSmall
                    Accessible.name: line.lineText
                }
            }
        }
    }

    SnippetSettingsDialog {
        id: settingsDialog
        objectName: "snippetSettings"
        snippet: snippet
    }
}
