// The main column with nothing open: "Ready when you are".
import QtQuick
import QtQuick.Layouts
import Vexlo

Item {
    id: pane
    objectName: "emptyRequestPane"
    required property AppState appState

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: Theme.spacingL

        Text {
            Layout.alignment: Qt.AlignHCenter
            text: "Ready when you are"
            color: Theme.text
            font.pixelSize: Theme.fontSizeHeading
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "emptyRequestText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.StyledText
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeBody
            text: pane.appState.emptyRequestText
        }
        PrimaryButton {
            objectName: "newRequestButton"
            Layout.alignment: Qt.AlignHCenter
            text: "New request"
            hint: ShortcutTexts.text(ShortcutTexts.NewRequest)
            onClicked: pane.appState.tabs.createNewRequest()
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            visible: pane.appState.signedIn
            text: "Signed in — changes in this workspace sync while you're online."
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeSmall
        }
    }
}
