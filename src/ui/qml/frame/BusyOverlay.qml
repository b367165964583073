// A full-window busy overlay with a card (workspace switching, signing out).
import QtQuick
import QtQuick.Layouts
import Vexlo

Rectangle {
    id: overlay
    property string title: ""
    property string detail: ""
    color: Qt.rgba(Theme.bg.r, Theme.bg.g, Theme.bg.b, 0.82)
    z: 100

    // Swallows the pointer so nothing underneath can be used meanwhile.
    MouseArea { anchors.fill: parent; hoverEnabled: true; acceptedButtons: Qt.AllButtons }

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 380)
        height: content.implicitHeight + 40
        radius: 10
        color: Theme.bgElevated
        border.color: Theme.border

        ColumnLayout {
            id: content
            anchors.fill: parent
            anchors.margins: Theme.spacingXxxl
            spacing: Theme.spacingM
            BusyIndicatorRing { Layout.alignment: Qt.AlignHCenter; running: overlay.visible }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: overlay.title
                color: Theme.text
                font.pixelSize: Theme.fontSizeSubtitle
                font.weight: Font.DemiBold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: overlay.detail
                color: Theme.textMuted
                font.pixelSize: Theme.fontSizeSmall
            }
        }
    }
}
