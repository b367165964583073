// The JSON tree of the Preview pane: one row per visible node, toggles, and pages of members.
import QtQuick
import QtQuick.Controls.Basic
import Vexlo

ListView {
    id: view
    required property JsonTreeModel tree
    property int currentRow: -1
    model: visible ? tree : null
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    delegate: Rectangle {
        id: row
        required property int index
        required property string kind
        required property int node
        required property int depth
        required property string key
        required property bool isIndex
        required property string value
        required property string tooltip
        required property bool expanded
        required property bool hasMatch
        required property bool currentMatch
        readonly property bool container: kind === "object" || kind === "array"
        objectName: "treeRow:" + index
        width: view.width
        height: 22
        color: currentMatch ? Qt.rgba(Theme.warning.r, Theme.warning.g, Theme.warning.b, 0.35)
                            : hasMatch ? Qt.rgba(Theme.warning.r, Theme.warning.g, Theme.warning.b, 0.15) : "transparent"

        Row {
            x: Theme.spacingM + row.depth * 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacingXs

            IconButton {
                objectName: "treeToggle:" + row.index
                visible: row.container
                width: 18
                height: 18
                icon: row.expanded ? "chevron-down" : "chevron-right"
                label: row.expanded ? ViewerTexts.collapse : ViewerTexts.expand
                onClicked: view.tree.toggle(row.node)
            }
            Item { visible: !row.container && row.kind !== "more"; width: 18; height: 1 }
            Text {
                visible: row.key !== ""
                text: row.key + ": "
                color: row.isIndex ? Theme.textMuted : Theme.info
                font.family: Theme.monoFamily
                font.pixelSize: Theme.fontSizeSmall
                font.italic: row.isIndex
            }
            Text {
                objectName: "treeValue:" + row.index
                visible: row.kind !== "more"
                text: row.value
                color: row.kind === "string" ? Theme.codeStr
                     : row.kind === "number" ? Theme.codeNum
                     : row.kind === "boolean" || row.kind === "null" ? Theme.codeKw
                     : Theme.textMuted
                font.family: Theme.monoFamily
                font.pixelSize: Theme.fontSizeSmall
                HoverHandler { id: valueHover }
                Tip { text: row.tooltip; shown: valueHover.hovered }
            }
            Text {
                objectName: "treeMore:" + row.index
                visible: row.kind === "more"
                text: row.value
                color: Theme.link
                font.pixelSize: Theme.fontSizeSmall
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: view.tree.showMore(row.node)
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: view.tree.showMore(row.node)
                }
            }
        }
    }

    onCurrentRowChanged: if (currentRow >= 0) positionViewAtIndex(currentRow, ListView.Contain)
}
