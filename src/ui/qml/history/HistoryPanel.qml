// The history panel of the right region: header with the count, search, and the virtualised list of sent requests.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vexlo

Rectangle {
    id: panel
    required property AppState appState
    required property ResizablePane pane
    required property Item space
    readonly property HistoryStore history: appState.history
    readonly property bool handleOnLeft: pane.edge === "left"
    color: Theme.bgSidebar
    implicitWidth: pane.size

    Rectangle {
        width: 1
        height: parent.height
        x: panel.handleOnLeft ? 0 : parent.width - 1
        color: Theme.border
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: panel.handleOnLeft ? 1 : 0
        anchors.rightMargin: panel.handleOnLeft ? 0 : 1
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.tabStripHeight
            Layout.leftMargin: Theme.spacingM
            Layout.rightMargin: Theme.spacingXs
            spacing: Theme.spacingS

            Text {
                text: "History"
                color: Theme.text
                font.pixelSize: Theme.fontSizeBody
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                objectName: "historyCount"
                text: panel.history.count
                color: Theme.textMuted
                font.pixelSize: Theme.fontSizeSmall
                Accessible.role: Accessible.StaticText
                Accessible.name: panel.history.countLabel
            }
            Item { Layout.fillWidth: true }
            IconButton {
                objectName: "closeHistory"
                icon: "close"
                label: "Close history"
                tip: "Close history"
                onClicked: panel.appState.frame.setHistoryOpen(false)
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.border }

        TextField {
            id: search
            objectName: "historySearch"
            Layout.fillWidth: true
            Layout.margins: Theme.spacingS
            Layout.preferredHeight: Theme.controlHeight
            placeholderText: "Search URL or method"
            placeholderTextColor: Theme.textMuted
            color: Theme.text
            font.pixelSize: Theme.fontSizeBody
            selectionColor: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
            selectedTextColor: Theme.text
            leftPadding: Theme.spacingS
            Accessible.name: "Search history"
            text: panel.history.search
            onTextEdited: panel.history.search = text
            // Down moves into the list.
            Keys.onDownPressed: if (list.count > 0) { list.currentIndex = 0; list.forceActiveFocus() }
            background: Rectangle {
                radius: 6
                color: Theme.bg
                border.color: search.activeFocus ? Theme.accent : Theme.border
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Text {
                objectName: "historyEmpty"
                anchors.centerIn: parent
                width: parent.width - 2 * Theme.spacingL
                visible: panel.history.emptyText !== ""
                text: panel.history.emptyText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: Theme.textMuted
                font.pixelSize: Theme.fontSizeSmall
            }

            // Only the rows in view and 8 above and below (8 × 32 px of cache) exist at a time.
            ListView {
                id: list
                objectName: "historyList"
                anchors.fill: parent
                clip: true
                model: panel.history.model
                cacheBuffer: 8 * 32
                reuseItems: true
                boundsBehavior: Flickable.StopAtBounds
                keyNavigationEnabled: true
                activeFocusOnTab: true
                Accessible.role: Accessible.List
                Accessible.name: "History"
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                // A search can leave the current row past the end of the shorter list: focus coming
                // in (Tab) starts at the first entry then.
                onActiveFocusChanged: if (activeFocus && count > 0 && (currentIndex < 0 || currentIndex >= count)) currentIndex = 0
                // Enter or Space on the focused row opens the entry.
                function openCurrent() { if (currentItem) panel.history.openHistory(currentItem.entryId) }
                Keys.onReturnPressed: openCurrent()
                Keys.onEnterPressed: openCurrent()
                Keys.onSpacePressed: openCurrent()
                delegate: HistoryRow {
                    history: panel.history
                    onFocusRequested: (row) => { list.currentIndex = row; list.forceActiveFocus() }
                }
            }
        }
    }

    PaneHandle {
        objectName: "historyHandle"
        pane: panel.pane
        space: panel.space
        label: "Resize history panel"
    }
}
