// A pane's text in blocks of lines (coloured with a line-number gutter, or plain and wrapped): the
// list lays out only the blocks on screen, and find's matches are drawn behind the text.
import QtQuick
import QtQuick.Controls.Basic
import Vexlo

ListView {
    id: view
    required property BlockListModel blocks
    // This view is the one find searches: the current match is kept in sight.
    property bool searched: false
    property int currentBlock: -1
    property int currentStart: -1

    readonly property bool styled: blocks.styled
    readonly property real charWidth: metrics.advanceWidth("0")
    readonly property real gutterWidth: styled ? String(Math.max(1, blocks.count * 200)).length * charWidth + 2 * Theme.spacingM : 0
    // A hidden pane makes no blocks: only the shown one pays for laying out its first screen.
    model: visible ? blocks : null
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: styled ? Flickable.HorizontalAndVerticalFlick : Flickable.VerticalFlick
    contentWidth: styled ? Math.max(width, gutterWidth + (blocks.longestLine + 2) * charWidth + Theme.spacingM) : width
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
    ScrollBar.horizontal: ScrollBar { policy: view.styled ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

    FontMetrics { id: metrics; font.family: Theme.monoFamily; font.pixelSize: Theme.fontSizeSmall }

    delegate: Item {
        id: block
        required property int index
        required property string blockText
        required property string lineNumbers
        required property string gutterText
        required property var matches
        width: view.contentWidth
        height: edit.height
        // Where a match lies in this block, in the block's coordinates.
        function matchRect(start) { return edit.positionToRectangle(start) }

        Rectangle {
            visible: view.styled
            width: view.gutterWidth
            height: parent.height
            color: Theme.codeBg
            // Laid out like the text beside it (the same styled format), so the numbers stay on
            // their lines.
            Text {
                anchors.right: parent.right
                anchors.rightMargin: Theme.spacingM
                text: block.gutterText
                textFormat: Text.RichText
                horizontalAlignment: Text.AlignRight
                color: Theme.codeLn
                font: metrics.font
            }
        }
        TextEdit {
            id: edit
            objectName: "block:" + block.index
            x: view.gutterWidth + Theme.spacingM
            width: view.styled ? undefined : Math.max(1, block.width - x - Theme.spacingM)
            readOnly: true
            selectByMouse: true
            textFormat: view.styled ? TextEdit.RichText : TextEdit.PlainText
            wrapMode: view.styled ? TextEdit.NoWrap : TextEdit.WrapAnywhere
            text: block.blockText
            color: Theme.codeText
            font: metrics.font
            selectionColor: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
            selectedTextColor: Theme.text
            Repeater {
                model: block.matches
                delegate: Rectangle {
                    required property var modelData
                    // Measured once the text is there and again when it is laid out anew (the
                    // list may make the marks before the text).
                    readonly property bool placed: edit.length >= modelData.start + modelData.length
                    readonly property rect from: edit.contentHeight, edit.contentWidth,
                                                 placed ? edit.positionToRectangle(modelData.start) : Qt.rect(0, 0, 0, 0)
                    readonly property rect to: edit.contentHeight, edit.contentWidth,
                                               placed ? edit.positionToRectangle(modelData.start + modelData.length)
                                                      : Qt.rect(0, 0, 0, 0)
                    visible: placed
                    objectName: modelData.current ? "currentMatch" : "match"
                    z: -1
                    x: from.x
                    y: from.y
                    width: Math.max(2, to.y === from.y ? to.x - from.x : edit.width - from.x)
                    height: from.height
                    radius: 2
                    color: Qt.rgba(Theme.warning.r, Theme.warning.g, Theme.warning.b, modelData.current ? 0.6 : 0.25)
                    border.color: modelData.current ? Theme.warning : "transparent"
                }
            }
        }
    }

    // Brings the current match to the middle of the view when it lies outside it.
    function revealCurrent() {
        if (!searched || currentBlock < 0 || currentBlock >= count) return
        let item = itemAtIndex(currentBlock)
        if (!item) {
            positionViewAtIndex(currentBlock, ListView.Center)
            forceLayout()
            item = itemAtIndex(currentBlock)
        }
        if (!item) return
        const r = item.matchRect(currentStart)
        const y = item.y + r.y
        if (y < contentY || y + r.height > contentY + height) contentY = y + r.height / 2 - height / 2
        if (styled) {
            const x = item.x + edit_x() + r.x
            if (x < contentX || x > contentX + width - 40) contentX = Math.max(0, x - width / 2)
        }
    }
    function edit_x() { return gutterWidth + Theme.spacingM }
    onCurrentBlockChanged: Qt.callLater(revealCurrent)
    onCurrentStartChanged: Qt.callLater(revealCurrent)
    onSearchedChanged: Qt.callLater(revealCurrent)
}
