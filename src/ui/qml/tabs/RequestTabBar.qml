// The tabs bar above the request area: a tab per open draft, "+" after them, and the context menu.
import QtQuick
import QtQuick.Templates as T
import Vexlo

Rectangle {
    id: bar
    objectName: "tabBar"
    required property TabsStore tabs
    implicitHeight: Theme.tabStripHeight
    color: Theme.bg

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: Theme.border
    }

    ListView {
        id: strip
        objectName: "tabStrip"
        anchors.fill: parent
        orientation: ListView.Horizontal
        // Moved by the wheel and by keeping the active tab in view, never by dragging.
        interactive: false
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: bar.tabs.model
        Accessible.role: Accessible.PageTabList
        Accessible.name: "Request tabs"

        delegate: RequestTab {
            onActivated: bar.tabs.setActiveTab(tabId)
            onCloseRequested: bar.tabs.requestCloseTab(tabId)
            onContextMenuRequested: (scenePoint) => bar.openMenu(tabId, scenePoint)
        }

        footer: Item {
            width: plus.width + 2 * Theme.spacingS
            height: strip.height
            IconButton {
                id: plus
                objectName: "newTabButton"
                anchors.centerIn: parent
                icon: "plus"
                label: "New request tab"
                tip: TabTexts.newTabTip
                menuOpen: tabMenu.visible
                onClicked: bar.tabs.createNewRequest()
                // A right-click opens the menu for the active tab.
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.RightButton
                    onPressed: (mouse) => bar.openMenu(bar.tabs.activeTabId, plus.mapToItem(null, mouse.x, mouse.y))
                }
            }
        }

        // A vertical wheel scrolls the strip sideways.
        WheelHandler {
            target: null
            onWheel: (event) => {
                const delta = event.pixelDelta.y !== 0 ? event.pixelDelta.y
                            : event.angleDelta.y !== 0 ? event.angleDelta.y / 2 : event.angleDelta.x / 2
                strip.scrollBy(-delta)
            }
        }

        function scrollBy(distance) {
            const last = Math.max(originX, originX + contentWidth - width)
            contentX = Math.max(originX, Math.min(last, contentX + distance))
        }
        function showActive() {
            const index = bar.tabs.tabIndex(bar.tabs.activeTabId)
            if (index >= 0) positionViewAtIndex(index, ListView.Contain)
        }
    }

    // Shows just enough to see the active tab whenever it or the number of tabs changes.
    Connections {
        target: bar.tabs
        function onActiveTabChanged() { Qt.callLater(strip.showActive) }
        function onTabsChanged() { Qt.callLater(strip.showActive) }
    }

    property string menuTabId: ""
    function openMenu(tabId, scenePoint) {
        menuTabId = tabId
        tabMenu.entries = TabTexts.contextMenu(tabId !== "", tabs.count)
        const layer = tabMenu.parent
        const point = layer.mapFromItem(null, scenePoint.x, scenePoint.y)
        tabMenu.openAt(MenuPlacement.atPointer(point, Qt.size(layer.width, layer.height), Qt.size(220, 260)))
    }

    ActionMenu {
        id: tabMenu
        objectName: "tabMenu"
        menuWidth: 220
        onChosen: (id) => {
            const tabId = bar.menuTabId
            switch (id) {
            case "newRequest": bar.tabs.createNewRequest(); break
            case "duplicateTab": bar.tabs.duplicateTab(tabId); break
            case "closeTab": bar.tabs.requestCloseTab(tabId); break
            case "forceCloseTab": bar.tabs.forceCloseTab(tabId); break
            case "closeOtherTabs": bar.tabs.closeOtherTabs(tabId); break
            case "closeAllTabs": bar.tabs.closeAllTabs(); break
            case "forceCloseAllTabs": bar.tabs.forceCloseAllTabs(); break
            }
        }
        // A resized window closes the menu rather than leaving it away from its tab.
        Connections {
            target: tabMenu.parent
            function onWidthChanged() { tabMenu.close() }
            function onHeightChanged() { tabMenu.close() }
        }
    }
}
