// One history entry: method, URL path, status and latency; Re-run and Save while hovered or focused.
import QtQuick
import QtQuick.Layouts
import Vexlo

Rectangle {
    id: row
    required property int index
    required property string entryId
    required property string method
    required property string url
    required property string pathText
    required property int status
    required property string statusClass
    required property string latency
    property HistoryStore history: null
    signal focusRequested(int row)

    readonly property bool current: ListView.isCurrentItem && ListView.view.activeFocus
    readonly property bool showActions: hover.hovered || current

    objectName: "historyRow:" + index
    ListView.onPooled: visible = false
    ListView.onReused: visible = true
    width: ListView.view ? ListView.view.width : implicitWidth
    height: 32
    color: showActions ? Theme.bgHover : "transparent"
    border.width: current ? 1 : 0
    border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.7)
    Accessible.role: Accessible.ListItem
    Accessible.name: method + " " + url

    HoverHandler { id: hover }
    MouseArea {
        anchors.fill: parent
        onClicked: {
            row.focusRequested(row.index)
            row.history.openHistory(row.entryId)
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingM
        anchors.rightMargin: Theme.spacingS
        spacing: Theme.spacingS

        Text {
            Layout.preferredWidth: 44
            text: row.method
            color: Theme.methodColor(row.method, Theme.dark)
            font.family: Theme.monoFamily
            font.pixelSize: Theme.fontSize(0) + 1
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
        Text {
            id: pathLabel
            objectName: "historyPath"
            Layout.fillWidth: true
            text: row.pathText
            color: Theme.text
            font.pixelSize: Theme.fontSizeSmall
            elide: Text.ElideRight
            HoverHandler { id: pathHover }
            Tip {
                target: pathLabel
                text: row.url
                shown: pathHover.hovered
            }
        }
        Text {
            objectName: "historyStatus"
            text: row.status
            color: Theme.statusColor(row.statusClass, Theme.dark)
            font.family: Theme.monoFamily
            font.pixelSize: Theme.fontSizeSmall
            font.weight: Font.DemiBold
        }
        Text {
            visible: !row.showActions
            text: row.latency
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeSmall
        }
        RowButton {
            objectName: "historyRerun"
            visible: row.showActions
            text: "Re-run"
            onClicked: row.history.rerunHistory(row.entryId)
        }
        RowButton {
            objectName: "historySave"
            visible: row.showActions
            text: "Save"
            onClicked: row.history.promoteHistory(row.entryId)
        }
    }

    component RowButton: Rectangle {
        id: button
        property string text
        signal clicked()
        implicitWidth: caption.implicitWidth + 12
        implicitHeight: 22
        radius: 4
        color: buttonArea.containsMouse ? Theme.bgActive : "transparent"
        border.color: activeFocus ? Theme.accent : Theme.border
        activeFocusOnTab: visible
        Keys.onReturnPressed: button.clicked()
        Keys.onSpacePressed: button.clicked()
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: button.clicked()
        Text {
            id: caption
            anchors.centerIn: parent
            text: button.text
            color: Theme.text
            font.pixelSize: Theme.fontSizeCaption
        }
        MouseArea {
            id: buttonArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: button.clicked()
        }
    }
}
