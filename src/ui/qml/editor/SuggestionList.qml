// The suggestion list under the caret: variables (key, value, origin, and the create entry) or plain header
// suggestions. The field keeps the keyboard; the list follows its highlighted entry.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Vexlo

Popup {
    id: list
    required property Item field
    required property VariableFieldSupport support
    property string label: ""
    signal picked(int index)
    parent: T.Overlay.overlay
    visible: support.entries.length > 0 && field.editor.activeFocus
    closePolicy: Popup.NoAutoClose
    focus: false
    modal: false
    padding: Theme.spacingXxs
    margins: -1

    readonly property real rowHeight: 28
    readonly property real minimumWidth: support.variableList ? 240 : 220
    function place() {
        const layer = T.Overlay.overlay
        if (!layer) return
        const edit = field.editor
        const r = edit.cursorRectangle
        const at = edit.mapToItem(layer, r.x, r.y)
        const wanted = Math.max(field.width, rows.contentWidth + 2 * padding)
        const g = support.suggestionGeometry(Qt.rect(at.x, at.y, r.width, r.height), wanted, minimumWidth, 360,
                                             implicitHeight, layer.width)
        x = g.x
        y = g.y
        width = g.width
    }
    onVisibleChanged: if (visible) place()
    Connections {
        target: list.support
        function onEntriesChanged() { if (list.visible) list.place() }
    }

    background: Rectangle {
        color: Theme.bgElevated
        border.color: Theme.border
        radius: 6
    }
    contentItem: ListView {
        id: rows
        objectName: "suggestionRows"
        implicitHeight: Math.min(count, 8) * list.rowHeight
        clip: true
        model: list.support.entries
        currentIndex: list.support.currentIndex
        onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.List
        Accessible.name: list.label
        delegate: Rectangle {
            id: row
            required property var modelData
            required property int index
            readonly property bool current: index === list.support.currentIndex
            objectName: "suggestion:" + modelData.label
            width: ListView.view.width
            height: list.rowHeight
            radius: 4
            color: current ? Theme.bgActive : (rowArea.containsMouse ? Theme.bgHover : "transparent")
            Accessible.role: Accessible.ListItem
            Accessible.name: modelData.label
            Accessible.selected: current

            Row {
                anchors.fill: parent
                anchors.leftMargin: Theme.spacingS
                anchors.rightMargin: Theme.spacingS
                spacing: Theme.spacingM
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    // Plain and create entries have the row to themselves; a variable shares it with its value.
                    width: row.modelData.plain ? parent.width
                         : row.modelData.create ? parent.width - origin.width - Theme.spacingM
                         : Math.min(implicitWidth, parent.width * 0.5)
                    text: row.modelData.label
                    color: row.modelData.create ? Theme.accent : Theme.text
                    font.family: row.modelData.plain ? Theme.fontFamily : Theme.monoFamily
                    font.pixelSize: Theme.fontSizeSmall
                    elide: Text.ElideRight
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !row.modelData.plain && !row.modelData.create
                    width: Math.max(0, parent.width * 0.5 - origin.width - Theme.spacingM)
                    text: row.modelData.value === "" ? "(empty)" : (row.modelData.value || "")
                    color: Theme.textMuted
                    font.family: Theme.monoFamily
                    font.pixelSize: Theme.fontSizeCaption
                    elide: Text.ElideRight
                }
                Text {
                    id: origin
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !row.modelData.plain
                    text: row.modelData.origin || ""
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSizeCaption
                }
            }
            MouseArea {
                id: rowArea
                anchors.fill: parent
                hoverEnabled: true
                onPressed: list.support.currentIndex = row.index
                onClicked: list.picked(row.index)
            }
        }
    }
}
