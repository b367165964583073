// The main area while there are no collections and no open tabs: a welcome with the first steps, or
// (in a shared workspace) why it is empty.
import QtQuick
import QtQuick.Layouts
import Vexlo

Item {
    id: welcome
    objectName: "welcomeScreen"
    required property AppState appState
    // Re-read when the workspace, the role or the sign-in changes.
    readonly property var screen: (appState.workspaceName, appState.signedIn, appState.collectionCount,
                                   WelcomeTexts.screen(appState))

    function run(id) {
        if (id === "import") appState.imports.setImportOpen(true, "curl")
        else if (id === "swagger") appState.imports.setImportOpen(true, "swagger")
        else if (id === "newCollection") appState.tree.createCollection()
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 460)
        spacing: Theme.spacingL

        Image {
            objectName: "welcomeLogo"
            Layout.alignment: Qt.AlignHCenter
            visible: welcome.screen.logo
            source: "qrc:/icons/vexlo-64.png"
            sourceSize: Qt.size(48, 48)
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
        }
        Text {
            objectName: "welcomeTitle"
            Layout.alignment: Qt.AlignHCenter
            text: welcome.screen.title
            color: Theme.text
            font.pixelSize: Theme.fontSizeHeading
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "welcomeText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.StyledText
            text: welcome.screen.text
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeBody
        }
        Text {
            objectName: "welcomeNote"
            Layout.fillWidth: true
            visible: welcome.screen.note !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.StyledText
            text: welcome.screen.note
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeSmall
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingS
            spacing: Theme.spacingS
            Repeater {
                model: welcome.screen.actions
                delegate: Rectangle {
                    id: action
                    required property var modelData
                    objectName: "welcomeAction:" + modelData.id
                    readonly property bool primary: modelData.primary
                    // Pressed while held and for a moment after release, so a quick click is seen.
                    property bool lingering: false
                    readonly property bool pressedLook: area.pressed || lingering
                    Layout.fillWidth: true
                    Layout.preferredHeight: 56
                    radius: 8
                    color: primary ? (pressedLook ? Qt.darker(Theme.accent, 1.12) : Theme.accent)
                                   : (pressedLook ? Theme.bgActive : (area.containsMouse ? Theme.bgHover : Theme.bgElevated))
                    border.color: primary ? "transparent" : Theme.border
                    scale: pressedLook ? 0.99 : 1
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.label
                    Accessible.description: modelData.hint
                    Accessible.onPressAction: welcome.run(modelData.id)
                    Keys.onReturnPressed: welcome.run(modelData.id)
                    Keys.onSpacePressed: welcome.run(modelData.id)

                    Timer {
                        id: linger
                        interval: 160
                        onTriggered: action.lingering = false
                    }
                    ColumnLayout {
                        anchors.fill: parent
                        anchors.leftMargin: Theme.spacingL
                        anchors.rightMargin: Theme.spacingL
                        spacing: 2
                        Item { Layout.fillHeight: true }
                        Text {
                            text: action.modelData.label
                            color: action.primary ? Theme.accentFg : Theme.text
                            font.pixelSize: Theme.fontSizeBody
                            font.weight: Font.DemiBold
                        }
                        Text {
                            text: action.modelData.hint
                            color: action.primary ? Theme.accentFg : Theme.textMuted
                            opacity: action.primary ? 0.85 : 1
                            font.pixelSize: Theme.fontSizeSmall
                        }
                        Item { Layout.fillHeight: true }
                    }
                    MouseArea {
                        id: area
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onReleased: { action.lingering = true; linger.restart() }
                        onClicked: welcome.run(action.modelData.id)
                    }
                }
            }
        }
    }
}
