// A row of exclusive choices (radio group): click, or arrows (wrapping), Home and End on the focused group.
import QtQuick
import Vexlo

FocusScope {
    id: group
    property var ids: []
    property var labels: []
    property string current: ""
    property string accessibleName: ""
    signal chosen(string id)
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.Grouping
    Accessible.name: accessibleName

    function step(delta) {
        const n = ids.length
        if (n === 0) return
        const at = Math.max(0, ids.indexOf(current))
        chosen(ids[((at + delta) % n + n) % n])
    }
    Keys.onPressed: (event) => {
        switch (event.key) {
        case Qt.Key_Right: case Qt.Key_Down: step(1); break
        case Qt.Key_Left: case Qt.Key_Up: step(-1); break
        case Qt.Key_Home: if (ids.length) chosen(ids[0]); break
        case Qt.Key_End: if (ids.length) chosen(ids[ids.length - 1]); break
        default: return
        }
        event.accepted = true
    }

    Row {
        id: row
        spacing: Theme.spacingXxs
        Repeater {
            model: group.ids
            delegate: Rectangle {
                id: choice
                required property string modelData
                required property int index
                readonly property bool selected: modelData === group.current
                objectName: "choice:" + modelData
                width: choiceText.implicitWidth + 2 * Theme.spacingM
                height: 26
                radius: 5
                color: selected ? Theme.bgActive : (choiceArea.containsMouse ? Theme.bgHover : "transparent")
                border.color: selected && group.activeFocus ? Theme.accent : (selected ? Theme.borderLight : "transparent")
                Accessible.role: Accessible.RadioButton
                Accessible.name: choiceText.text
                Accessible.checked: selected
                Accessible.checkable: true
                Text {
                    id: choiceText
                    anchors.centerIn: parent
                    text: group.labels.length > choice.index ? group.labels[choice.index] : choice.modelData
                    color: choice.selected ? Theme.text : Theme.textMuted
                    font.pixelSize: Theme.fontSizeSmall
                    font.weight: choice.selected ? Font.DemiBold : Font.Normal
                }
                MouseArea {
                    id: choiceArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: { group.forceActiveFocus(); group.chosen(choice.modelData) }
                }
            }
        }
    }
}
