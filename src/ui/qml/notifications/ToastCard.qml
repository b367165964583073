// One notification: a banner (icon tile, bold title, message, "Dismiss") or a compact card.
import QtQuick
import QtQuick.Layouts
import Vexlo

Rectangle {
    id: card
    objectName: "toast:" + kind
    required property string toastId
    required property string kind
    required property string title
    required property string message
    required property bool leaving
    required property bool hasUndo
    required property bool banner
    required property string spokenText
    property real maxWidth: 400
    property bool reducedMotion: false
    property int leaveMs: 0
    signal dismiss()
    signal undo()

    readonly property color accentColour: kind === "successBanner" || kind === "success" ? Theme.success
                                          : kind === "danger" ? Theme.danger : Theme.accent
    width: Math.min(maxWidth, content.implicitWidth + 24)
    implicitHeight: content.implicitHeight + 20
    radius: 8
    color: Theme.bgElevated
    border.color: kind === "danger" ? Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.6) : Theme.border
    enabled: !leaving

    // Enter and leave with a short rise and fade. A card is created already showing; `entered`
    // turns true once it exists, so that the change animates.
    property bool entered: false
    Component.onCompleted: entered = true
    readonly property bool showing: entered && !leaving
    opacity: showing ? 1 : 0
    transform: Translate { y: card.showing ? 0 : 6; Behavior on y { enabled: !card.reducedMotion; NumberAnimation { duration: card.leaveMs } } }
    Behavior on opacity { enabled: !card.reducedMotion; NumberAnimation { duration: card.leaveMs } }

    // Not an alert: the host announces every notification politely through its status text.
    Accessible.role: Accessible.Pane
    Accessible.name: spokenText

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: Theme.spacingL
        anchors.leftMargin: Theme.spacingXl
        spacing: Theme.spacingL

        Rectangle {
            visible: card.banner
            Layout.alignment: Qt.AlignTop
            implicitWidth: 28
            implicitHeight: 28
            radius: 7
            color: Qt.rgba(card.accentColour.r, card.accentColour.g, card.accentColour.b, 0.16)
            Glyph { anchors.centerIn: parent; name: card.kind === "successBanner" ? "check" : "info"; color: card.accentColour }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.maximumWidth: card.maxWidth - 140
            spacing: Theme.spacingXxs
            Text {
                visible: card.banner || card.title !== ""
                Layout.fillWidth: true
                text: card.title
                color: Theme.text
                font.pixelSize: Theme.fontSizeBody
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
            }
            Text {
                Layout.fillWidth: true
                text: card.message
                color: card.banner ? Theme.textMuted : Theme.text
                font.pixelSize: Theme.fontSizeBody
                wrapMode: Text.Wrap
            }
        }

        Text {
            objectName: "toastUndo"
            visible: card.hasUndo
            text: "Undo"
            color: Theme.accent
            font.pixelSize: Theme.fontSizeBody
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: card.undo()
            MouseArea { anchors.fill: parent; anchors.margins: -4; onClicked: card.undo() }
        }

        Item {
            implicitWidth: card.banner ? dismissText.implicitWidth : 20
            implicitHeight: 20
            Layout.alignment: card.banner ? Qt.AlignBottom : Qt.AlignVCenter
            Accessible.role: Accessible.Button
            Accessible.name: "Dismiss"
            Accessible.onPressAction: card.dismiss()
            Text {
                id: dismissText
                visible: card.banner
                anchors.centerIn: parent
                text: "Dismiss"
                color: Theme.textMuted
                font.pixelSize: Theme.fontSizeSmall
            }
            Glyph { visible: !card.banner; anchors.centerIn: parent; name: "close"; color: Theme.textMuted }
            MouseArea { anchors.fill: parent; anchors.margins: -4; onClicked: card.dismiss() }
        }
    }
}
