// A square toolbar button with a glyph, an accessible name, an optional pressed state and a tooltip.
import QtQuick
import Vexlo

Rectangle {
    id: button
    property string icon: "close"
    property string label: ""
    property string tip: ""
    property bool checkable: false
    property bool checked: false
    property bool tipAbove: false
    // True while a menu this button opened is shown: its tooltip would cover the menu.
    property bool menuOpen: false
    signal clicked()

    implicitWidth: 28
    implicitHeight: 28
    radius: 6
    color: checked ? Theme.bgActive : (area.containsMouse || activeFocus ? Theme.bgHover : "transparent")
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checkable: checkable
    Accessible.checked: checked
    Accessible.onPressAction: button.clicked()
    Keys.onSpacePressed: button.clicked()
    Keys.onReturnPressed: button.clicked()

    Glyph {
        anchors.centerIn: parent
        name: button.icon
        color: button.checked ? Theme.text : Theme.textMuted
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }

    Tip {
        text: button.tip
        above: button.tipAbove
        shown: (area.containsMouse || button.activeFocus) && !button.menuOpen
    }
}
