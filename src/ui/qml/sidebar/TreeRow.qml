// One row of the collection tree: a collection, folder or request, indented by depth, with its
// chevron, icon or method badge, name, star and "More" button; a drop target, and for folders and
// requests a drag source.
import QtQuick
import QtQuick.Layouts
import Vexlo

Rectangle {
    id: row
    required property int index
    required property string itemId
    required property string kind
    required property string name
    required property string method
    required property bool favorite
    required property int depth
    required property bool expanded
    required property bool active
    required property string collectionId
    // The sidebar around the rows: its state (inline edit, menus) and the operations.
    property Item sidebar: null

    readonly property bool isCollection: kind === "collection"
    readonly property bool isFolder: kind === "folder"
    readonly property bool isRequest: kind === "request"
    readonly property bool editing: sidebar !== null && sidebar.editingKey === kind + ":" + itemId
    readonly property bool inActiveBlock: sidebar !== null && sidebar.tree.activeCollectionId === collectionId
    readonly property bool hovered: rowHover.hovered
    readonly property bool draggable: !isCollection && !editing

    objectName: kind + "Row:" + name
    // A row waiting in the list's pool for reuse is not shown (the list only culls it).
    ListView.onPooled: visible = false
    ListView.onReused: visible = true
    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: 30
    color: dropArea.containsDrag ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.16)
         : isRequest && active ? Theme.bgActive
         : hovered ? Theme.bgHover
         : inActiveBlock ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, Theme.dark ? 0.05 : 0.06)
         : "transparent"
    activeFocusOnTab: true
    Accessible.role: isRequest ? Accessible.ListItem : Accessible.TreeItem
    Accessible.name: name
    Accessible.selected: active

    // A row with the keyboard (reached with Tab) is outlined.
    border.width: activeFocus ? 1 : 0
    border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.7)

    // The request of the active tab is marked on its left edge.
    Rectangle {
        visible: row.isRequest && row.active
        width: 2
        height: parent.height
        color: Theme.accent
    }

    Keys.onReturnPressed: row.primaryAction()
    Keys.onEnterPressed: row.primaryAction()
    Keys.onSpacePressed: row.primaryAction()

    function primaryAction() {
        if (editing || !sidebar) return
        if (isCollection) sidebar.toggleCollection(itemId)
        else if (isFolder) sidebar.tree.model.toggleFolderExpanded(itemId)
        else sidebar.tabs.openRequest(itemId)
    }

    // The drag carries the row's kind and id as "application/x-zantro". The platform's drag runs
    // its own event loop until the drop; the move the drop asks for is made after it has returned
    // (a move during it could take this row away while its handlers still run). The drag also took
    // the mouse release: the mouse area is reset.
    Drag.dragType: Drag.Automatic
    Drag.supportedActions: Qt.MoveAction
    Drag.mimeData: ({ [SidebarTexts.dragType]: SidebarTexts.dragPayload(row.kind, row.itemId) })
    property point pressPoint
    function startDrag() {
        const sidebar = row.sidebar
        row.Drag.active = true
        row.Drag.active = false
        area.enabled = false
        area.enabled = true
        if (sidebar.pendingDrop) {
            Qt.callLater(sidebar.pendingDrop)
            sidebar.pendingDrop = null
        }
    }

    // Hovering anywhere on the row, its buttons included.
    HoverHandler { id: rowHover }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: (mouse) => {
            row.pressPoint = Qt.point(mouse.x, mouse.y)
            if (row.editing) return
            // Ends an inline edit elsewhere (leaving its field commits it).
            row.sidebar.forceActiveFocus(Qt.MouseFocusReason)
            if (mouse.button !== Qt.RightButton) return
            if (row.isCollection) row.sidebar.tree.setActiveCollectionId(row.itemId)
            else if (row.isRequest) row.sidebar.tabs.openRequest(row.itemId)
            row.sidebar.openRowMenuAt(row, mouse.x, mouse.y)
        }
        onClicked: (mouse) => {
            if (mouse.button === Qt.LeftButton) row.primaryAction()
        }
        onPositionChanged: (mouse) => {
            if (!pressed || !row.draggable || !(pressedButtons & Qt.LeftButton)) return
            if (Math.abs(mouse.x - row.pressPoint.x) + Math.abs(mouse.y - row.pressPoint.y) < 8) return
            row.startDrag()
        }
    }

    // Drops: into a folder row's folder; onto a collection or request row, to the collection's top level.
    DropArea {
        id: dropArea
        anchors.fill: parent
        keys: [SidebarTexts.dragType]
        onDropped: (drop) => {
            const payload = SidebarTexts.readPayload(drop.getDataAsString(SidebarTexts.dragType))
            if (payload.kind === undefined) return
            drop.accept(Qt.MoveAction)
            const tree = row.sidebar.tree
            const collectionId = row.collectionId
            const folderId = row.isFolder ? row.itemId : ""
            const move = () => tree.reparent(payload.kind, payload.id, collectionId, folderId)
            // A row of a sidebar makes the move once its drag is over; anything else right after.
            const source = drop.source
            if (source && source.sidebar) source.sidebar.pendingDrop = move
            else Qt.callLater(move)
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: row.isRequest ? 26 + 14 * row.depth : 10 + 14 * row.depth
        anchors.rightMargin: Theme.spacingXs
        spacing: Theme.spacingXs

        Glyph {
            visible: !row.isRequest
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
            name: row.expanded ? "chevron-down" : "chevron-right"
            color: Theme.textMuted
        }
        Glyph {
            visible: row.isFolder
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
            name: "folder"
            color: Theme.textMuted
        }
        Text {
            objectName: "methodBadge"
            visible: row.isRequest
            Layout.preferredWidth: 30
            text: SidebarTexts.methodBadge(row.method)
            color: Theme.methodColor(row.method, Theme.dark)
            font.family: Theme.monoFamily
            font.pixelSize: Theme.fontSize(0) + 1
            font.weight: Font.Bold
        }
        Text {
            id: label
            objectName: "rowName"
            Layout.fillWidth: true
            visible: !row.editing
            text: row.name
            elide: Text.ElideRight
            color: row.isCollection || row.active ? Theme.text : Theme.textMuted
            font.pixelSize: Theme.fontSizeBody
            font.weight: row.isCollection ? Font.DemiBold : Font.Normal
            // The full name as a tooltip while the pointer is on the name.
            HoverHandler { id: nameHover }
            Tip {
                target: label
                text: row.name
                shown: nameHover.hovered && !row.isFolder && !row.editing
            }
        }
        // The inline name edit, made only while this row is being renamed.
        Loader {
            Layout.fillWidth: true
            Layout.preferredHeight: 24
            active: row.editing
            visible: active
            sourceComponent: RenameField {
                initialText: row.name
                selectOnStart: !row.isRequest
                focusAfter: row.sidebar
                onCommitted: (text) => row.sidebar.commitRename(row.kind, row.itemId, row.name, text)
                onCancelled: row.sidebar.endEdit()
            }
        }
        // The star: always on a favourite, on hover otherwise.
        Rectangle {
            objectName: "favoriteButton"
            visible: row.isCollection
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            radius: 5
            opacity: row.favorite || row.hovered ? 1 : 0
            color: starArea.containsMouse ? Theme.bgActive : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: row.favorite ? "Remove favorite" : "Favorite collection"
            Accessible.onPressAction: row.sidebar.tree.toggleFavoriteCollection(row.itemId)
            Glyph {
                anchors.centerIn: parent
                width: 14
                height: 14
                name: row.favorite ? "star-filled" : "star"
                color: row.favorite ? Theme.warning : Theme.textMuted
            }
            MouseArea {
                id: starArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: row.sidebar.tree.toggleFavoriteCollection(row.itemId)
            }
            Tip {
                text: row.favorite ? "Unfavorite" : "Favorite"
                shown: starArea.containsMouse
            }
        }
        IconButton {
            id: moreButton
            objectName: "moreButton"
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            icon: "more"
            label: row.isCollection ? "Collection actions" : row.isFolder ? "Folder actions" : "Request actions"
            tip: "More actions"
            opacity: row.hovered || row.activeFocus || activeFocus || menuOpen ? 1 : 0
            menuOpen: row.sidebar !== null && row.sidebar.menuOpenFor(row.kind, row.itemId)
            onClicked: if (!row.editing) row.sidebar.openRowMenuBeside(row, moreButton)
        }
    }
}
