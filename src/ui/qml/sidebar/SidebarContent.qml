// The sidebar's contents: the "Collections" header with its "New" menu, and the collection tree
// (rows made lazily from the flattened tree) or an empty state; the row menus and the delete
// confirmation, the export's save dialog.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vexlo

Item {
    id: root
    objectName: "sidebarContent"
    required property AppState appState
    readonly property TreeStore tree: appState.tree
    readonly property TabsStore tabs: appState.tabs
    readonly property bool empty: tree.model.count === 0

    // The row whose name is being edited inline, as kind + ":" + id.
    property string editingKey: ""
    // The move a drop asked for, made by the dragged row once its drag is over.
    property var pendingDrop: null

    // A press anywhere in the sidebar that no control takes moves the keyboard here, which ends
    // an inline edit (leaving the field commits it).
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: (mouse) => {
            root.forceActiveFocus(Qt.MouseFocusReason)
            mouse.accepted = false
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.tabStripHeight
            Layout.leftMargin: Theme.spacingXl
            Layout.rightMargin: Theme.spacingS
            spacing: Theme.spacingXs
            Text {
                objectName: "sidebarCaption"
                Layout.fillWidth: true
                text: "Collections"
                color: Theme.textMuted
                font.pixelSize: Theme.fontSizeSmall
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            IconButton {
                id: newButton
                objectName: "newCollectionButton"
                visible: root.tree.canEdit
                icon: "plus"
                label: "New collection"
                tip: "New collection / import"
                menuOpen: newMenu.visible
                onClicked: newMenu.visible ? newMenu.close() : root.openBeside(newMenu, newButton)
            }
        }

        // No collections: what to do next (a viewer can only ask for content).
        ColumnLayout {
            objectName: "sidebarEmpty"
            visible: root.empty
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingXxxl
            Layout.leftMargin: Theme.spacingXxl
            Layout.rightMargin: Theme.spacingXxl
            spacing: Theme.spacingS
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "No collections yet"
                color: Theme.text
                font.pixelSize: Theme.fontSizeBody
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                objectName: "sidebarEmptyText"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.tree.canEdit ? "Create one or import cURL, Postman, or Swagger."
                                           : "Ask a workspace admin to add shared content."
                color: Theme.textMuted
                font.pixelSize: Theme.fontSizeSmall
                Accessible.name: text
            }
        }
        Item {
            visible: root.empty
            Layout.fillHeight: true
        }

        ListView {
            id: treeList
            objectName: "sidebarTree"
            visible: !root.empty
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: root.tree.model
            boundsBehavior: Flickable.StopAtBounds
            reuseItems: true
            // Rows are made for the visible part only (Qt's default also makes 320 px beyond it, a
            // dozen rows more): scrolling reuses the rows that leave the view.
            cacheBuffer: 0
            Accessible.role: Accessible.Tree
            Accessible.name: "Collections"
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            delegate: TreeRow { sidebar: root }
        }
    }

    // A collection just created is renamed at once: its row is brought into view and edited.
    Connections {
        target: root.tree
        function onRenamingCollectionIdChanged() { root.followRenaming() }
    }
    Component.onCompleted: followRenaming()
    function followRenaming() {
        const id = tree.renamingCollectionId
        if (id === "") {
            // Ended elsewhere (the collection went away): so does the edit here.
            if (editingKey.startsWith("collection:")) editingKey = ""
            return
        }
        const rowIndex = tree.model.rowOf("collection", id)
        if (rowIndex >= 0) treeList.positionViewAtIndex(rowIndex, ListView.Contain)
        editingKey = "collection:" + id
    }

    function toggleCollection(collectionId) {
        tree.setActiveCollectionId(collectionId)
        tree.toggleCollectionExpanded(collectionId)
    }

    function startEdit(kind, id) { editingKey = kind + ":" + id }
    function endEdit() {
        const wasCollection = editingKey.startsWith("collection:")
        editingKey = ""
        if (wasCollection && tree.renamingCollectionId !== "") tree.setRenamingCollectionId("")
    }
    // The edit's text, trimmed, renames the item when it is not empty and differs from the name.
    function commitRename(kind, id, currentName, text) {
        const name = SidebarTexts.renamedTo(currentName, text)
        endEdit()
        if (name === "") return
        if (kind === "collection") tree.renameCollection(id, name)
        else if (kind === "folder") tree.renameFolder(id, name)
        else tree.renameRequest(id, name)
    }

    // The row a menu or the delete confirmation is for.
    property var target: ({ kind: "", id: "", collectionId: "", name: "" })
    function menuOpenFor(kind, id) { return rowMenu.visible && target.kind === kind && target.id === id }
    function takeTarget(row) {
        target = { kind: row.kind, id: row.itemId, collectionId: row.collectionId, name: row.name }
        rowMenu.entries = SidebarTexts.rowMenu(row.kind)
    }
    function openBeside(menu, button) {
        const layer = menu.parent
        const corner = button.mapToItem(layer, 0, 0)
        menu.openAt(MenuPlacement.besideButton(Qt.rect(corner.x, corner.y, button.width, button.height),
                                               layer.width, menu.menuWidth))
    }
    function openRowMenuBeside(row, button) {
        takeTarget(row)
        openBeside(rowMenu, button)
    }
    function openRowMenuAt(row, x, y) {
        takeTarget(row)
        const layer = rowMenu.parent
        rowMenu.openAt(MenuPlacement.atPointer(row.mapToItem(layer, x, y), Qt.size(layer.width, layer.height),
                                               Qt.size(rowMenu.menuWidth, 220)))
    }

    ActionMenu {
        id: newMenu
        objectName: "newMenu"
        entries: [{ id: "createCollection", label: "Create Collection" },
                  { id: "importCollection", label: root.appState.imports.texts.newMenuImport }]
        onChosen: (id) => {
            if (id === "createCollection") root.tree.createCollection()
            else if (id === "importCollection") root.appState.imports.setImportOpen(true, "curl")
        }
    }

    ActionMenu {
        id: rowMenu
        objectName: "rowMenu"
        onChosen: (id) => {
            const t = root.target
            const inFolder = t.kind === "folder"
            switch (id) {
            case "addFolder": root.tree.createFolder(t.collectionId, inFolder ? t.id : ""); break
            case "addRequest": root.tree.createRequest(t.collectionId, inFolder ? t.id : ""); break
            case "duplicate": root.tree.duplicateRequest(t.id); break
            case "rename": root.startEdit(t.kind, t.id); break
            case "export": root.exportRow(t); break
            case "copy": actions.copyRequestAsCurl(t.id); break
            case "delete": deleteDialog.ask(t); break
            }
        }
    }

    SidebarActions {
        id: actions
        appState: root.appState
    }

    // A refused export (the item is gone, or a secret would leak) opens no dialog.
    function exportRow(t) {
        if (!actions.prepareExport(t.kind, t.id, t.collectionId)) return
        exportDialog.open(actions.exportFolder, actions.exportFolder + "/" + encodeURIComponent(actions.exportFileName))
    }

    FileChooser {
        id: exportDialog
        dialogName: "exportDialog"
        title: "Export collection"
        saving: true
        defaultSuffix: "json"
        nameFilters: ["Postman collection (*.json)"]
        onChosen: (file) => actions.saveExport(file)
    }

    DeleteConfirmDialog {
        id: deleteDialog
        tree: root.tree
    }
}
