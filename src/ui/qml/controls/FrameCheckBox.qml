// A check box in the frame's colours.
import QtQuick
import QtQuick.Templates as T
import Vexlo

T.CheckBox {
    id: box
    // The text item leaves room for the indicator itself (its left padding).
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(implicitIndicatorHeight, implicitContentHeight) + topPadding + bottomPadding
    padding: 0
    spacing: Theme.spacingM
    Accessible.name: text

    indicator: Rectangle {
        x: box.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 16
        implicitHeight: 16
        radius: 4
        color: box.checked ? Theme.accent : "transparent"
        border.color: box.checked ? Theme.accent : (box.visualFocus ? Theme.accent : Theme.borderLight)
        Glyph {
            anchors.centerIn: parent
            width: 12
            height: 12
            name: "check"
            color: Theme.accentFg
            visible: box.checked
        }
    }
    contentItem: Text {
        leftPadding: box.indicator.width + box.spacing
        text: box.text
        color: Theme.text
        font.pixelSize: Theme.fontSizeBody
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }
}
