// The Headers pane: one section per group, a fixed name column, wrapping values, a copy button per row.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vexlo

Flickable {
    id: view
    required property ResponseViewer viewer
    clip: true
    contentHeight: column.implicitHeight + 2 * Theme.spacingL
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    Text {
        objectName: "noHeaders"
        visible: view.viewer.headerGroups.length === 0
        anchors.centerIn: parent
        text: ViewerTexts.noHeaders
        color: Theme.textMuted
        font.pixelSize: Theme.fontSizeBody
    }

    Column {
        id: column
        x: Theme.spacingXl
        y: Theme.spacingL
        width: view.width - 2 * Theme.spacingXl
        spacing: Theme.spacingL

        Repeater {
            model: view.viewer.headerGroups
            delegate: Column {
                id: group
                required property var modelData
                objectName: "headerGroup:" + modelData.id
                width: column.width
                spacing: Theme.spacingXs
                Text {
                    text: group.modelData.label
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSizeCaption
                    font.weight: Font.DemiBold
                    font.capitalization: Font.AllUppercase
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Repeater {
                    model: group.modelData.headers
                    delegate: RowLayout {
                        id: header
                        required property var modelData
                        width: group.width
                        spacing: Theme.spacingM
                        Text {
                            Layout.preferredWidth: 200
                            Layout.maximumWidth: 200
                            Layout.alignment: Qt.AlignTop
                            text: header.modelData.name
                            elide: Text.ElideRight
                            color: Theme.text
                            font.family: Theme.monoFamily
                            font.pixelSize: Theme.fontSizeSmall
                        }
                        TextEdit {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                            readOnly: true
                            selectByMouse: true
                            text: header.modelData.value
                            wrapMode: TextEdit.WrapAnywhere
                            color: Theme.codeText
                            font.family: Theme.monoFamily
                            font.pixelSize: Theme.fontSizeSmall
                        }
                        IconButton {
                            id: copy
                            objectName: "copyHeader:" + header.modelData.name
                            Layout.alignment: Qt.AlignTop
                            Layout.preferredWidth: 22
                            Layout.preferredHeight: 22
                            property bool copied: false
                            icon: copied ? "check" : "copy"
                            label: header.modelData.copyLabel
                            tip: header.modelData.copyLabel
                            onClicked: if (view.viewer.copyHeaderValue(header.modelData.value)) { copied = true; copiedTimer.restart() }
                            Timer { id: copiedTimer; interval: 1800; onTriggered: copy.copied = false }
                        }
                    }
                }
            }
        }
    }
}
