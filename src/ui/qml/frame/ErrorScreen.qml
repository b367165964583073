// Shown instead of the frame's content when it cannot be rendered: the reason and "Try again".
import QtQuick
import QtQuick.Layouts
import Vexlo

Item {
    id: screen
    objectName: "errorScreen"
    property string message: ""
    signal retry()

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: Theme.spacingXl
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: "Something went wrong"
            color: Theme.text
            font.pixelSize: Theme.fontSizeTitle
            font.weight: Font.DemiBold
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: screen.message
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeSmall
            font.family: Theme.monoFamily
        }
        PrimaryButton {
            Layout.alignment: Qt.AlignHCenter
            objectName: "tryAgainButton"
            text: "Try again"
            onClicked: screen.retry()
        }
    }
}
