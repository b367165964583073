// One tab of the tabs bar: method, name, a dot while dirty, and the close mark; at most 200 px wide.
import QtQuick
import QtQuick.Layouts
import Vexlo

Rectangle {
    id: tab
    required property int index
    required property string tabId
    required property string name
    required property string method
    required property bool dirty
    required property bool active
    signal activated()
    signal contextMenuRequested(point scenePoint)
    signal closeRequested()

    objectName: "tab:" + index
    implicitWidth: Math.min(200, content.implicitWidth + 2 * Theme.spacingL)
    implicitHeight: Theme.tabStripHeight
    color: active ? Theme.bgElevated : (area.containsMouse ? Theme.bgHover : "transparent")
    Accessible.role: Accessible.PageTab
    Accessible.name: name
    Accessible.selected: active
    Accessible.onPressAction: tab.activated()

    // The active tab's accent along its top edge; a hairline between tabs.
    Rectangle {
        visible: tab.active
        width: parent.width
        height: 2
        color: Theme.accent
    }
    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.border
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: (mouse) => {
            tab.activated()
            if (mouse.button === Qt.RightButton) tab.contextMenuRequested(tab.mapToItem(null, mouse.x, mouse.y))
        }
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingL
        anchors.rightMargin: Theme.spacingS
        spacing: Theme.spacingS

        Text {
            objectName: "tabMethod"
            text: tab.method
            color: Theme.methodColor(tab.method, Theme.dark)
            font.pixelSize: Theme.fontSizeCaption
            font.weight: Font.Bold
            font.family: Theme.monoFamily
        }
        Text {
            objectName: "tabName"
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            text: tab.name
            elide: Text.ElideRight
            color: tab.active ? Theme.text : Theme.textMuted
            font.pixelSize: Theme.fontSizeSmall
        }
        Rectangle {
            objectName: "tabDirtyDot"
            visible: tab.dirty
            implicitWidth: 6
            implicitHeight: 6
            radius: 3
            color: Theme.accent
        }
        Rectangle {
            id: closeMark
            objectName: "tabClose"
            implicitWidth: 18
            implicitHeight: 18
            radius: 4
            color: closeArea.containsMouse ? Theme.bgActive : "transparent"
            opacity: tab.active || area.containsMouse || closeArea.containsMouse ? 1 : 0.6
            Accessible.role: Accessible.Button
            Accessible.name: "Close tab"
            Accessible.onPressAction: tab.closeRequested()
            Glyph {
                anchors.centerIn: parent
                width: 12
                height: 12
                name: "close"
                color: closeArea.containsMouse ? Theme.text : Theme.textMuted
            }
            MouseArea {
                id: closeArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: tab.closeRequested()
            }
            Tip {
                text: TabTexts.closeTip
                shown: closeArea.containsMouse
            }
        }
    }
}
