// The hydrated frame between title bar and status bar: strips, then sidebar / main / right region.
import QtQuick
import QtQuick.Layouts
import Vexlo

ColumnLayout {
    id: body
    property AppState appState: null
    readonly property FrameState frame: appState ? appState.frame : null
    spacing: 0

    Rectangle {
        objectName: "initErrorStrip"
        Layout.fillWidth: true
        visible: body.frame !== null && body.frame.hasInitError
        implicitHeight: visible ? errorText.implicitHeight + 12 : 0
        color: Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.14)
        border.color: Theme.danger
        Text {
            id: errorText
            anchors.verticalCenter: parent.verticalCenter
            x: 12
            width: parent.width - 24
            wrapMode: Text.Wrap
            text: body.frame ? body.frame.initErrorText : ""
            color: Theme.danger
            font.pixelSize: Theme.fontSizeSmall
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }

    Rectangle {
        objectName: "ephemeralNotice"
        Layout.fillWidth: true
        visible: body.appState !== null && body.appState.isMemoryDb
        implicitHeight: visible ? 24 : 0
        color: Theme.bgSidebar
        Text {
            anchors.centerIn: parent
            text: "Data stays in memory for this session and is gone when you quit."
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeCaption
        }
    }

    BodyRow {
        Layout.fillWidth: true
        Layout.fillHeight: true
        appState: body.appState
    }
}
