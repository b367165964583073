// The title bar's request search: an icon button that expands into a field with a drop-down of
// matching requests.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Vexlo

Item {
    id: search
    objectName: "requestSearch"
    required property PaletteStore store
    required property WindowContext windowContext
    readonly property bool expanded: store.searchExpanded

    implicitWidth: expanded ? 260 : collapsed.implicitWidth
    implicitHeight: 28

    IconButton {
        id: collapsed
        objectName: "requestSearchButton"
        visible: !search.expanded
        icon: "search"
        label: search.store.searchLabel
        tip: ShortcutTexts.withShortcut(search.store.searchLabel, ShortcutTexts.Palette)
        onClicked: search.store.setSearchExpanded(true)
    }

    Rectangle {
        id: fieldBox
        objectName: "requestSearchBox"
        anchors.fill: parent
        visible: search.expanded
        radius: 6
        color: Theme.bg
        border.color: field.activeFocus ? Theme.accent : Theme.border

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Theme.spacingS
            anchors.rightMargin: Theme.spacingXs
            spacing: Theme.spacingXs
            Glyph { name: "search"; color: Theme.textMuted; width: 14; height: 14 }
            TextField {
                id: field
                objectName: "requestSearchField"
                Layout.fillWidth: true
                Layout.fillHeight: true
                padding: 0
                leftPadding: 2
                verticalAlignment: TextInput.AlignVCenter
                placeholderText: search.store.searchPlaceholder
                placeholderTextColor: Theme.textMuted
                color: Theme.text
                font.pixelSize: Theme.fontSizeBody
                selectionColor: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
                selectedTextColor: Theme.text
                inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                background: null
                Accessible.name: search.store.searchLabel
                text: search.store.searchText
                onTextEdited: search.store.searchText = text
                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_Down) {
                        search.store.moveSearchHighlight(1)
                    } else if (event.key === Qt.Key_Up) {
                        search.store.moveSearchHighlight(-1)
                    } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                        search.store.openSearchResult(search.store.searchHighlighted)
                    } else if (event.key === Qt.Key_Escape) {
                        search.store.setSearchExpanded(false)
                    } else {
                        return
                    }
                    event.accepted = true
                }
            }
            // Empty: the palette's shortcut, which opens the palette.
            Rectangle {
                objectName: "requestSearchPaletteButton"
                visible: field.text === ""
                implicitWidth: keyText.implicitWidth + 2 * Theme.spacingXs
                implicitHeight: 18
                radius: 4
                color: keyArea.containsMouse ? Theme.bgHover : "transparent"
                border.color: Theme.border
                Accessible.role: Accessible.Button
                Accessible.name: search.store.openPaletteLabel
                Accessible.onPressAction: search.store.setPaletteOpen(true)
                Text {
                    id: keyText
                    objectName: "requestSearchPaletteKey"
                    anchors.centerIn: parent
                    text: ShortcutTexts.text(ShortcutTexts.Palette)
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSizeCaption
                }
                MouseArea {
                    id: keyArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: search.store.setPaletteOpen(true)
                }
            }
            // With text: empties the field and gives it the keyboard again.
            IconButton {
                objectName: "requestSearchClear"
                visible: field.text !== ""
                implicitWidth: 20
                implicitHeight: 20
                icon: "close"
                label: search.store.clearSearchLabel
                tip: search.store.clearSearchLabel
                onClicked: {
                    search.store.searchText = ""
                    field.forceActiveFocus()
                }
            }
        }
    }

    // The field takes the keyboard a moment after it appears, once the bar has made room for it.
    Timer {
        id: focusLater
        interval: 20
        onTriggered: if (search.expanded) field.forceActiveFocus()
    }
    function makeDropDown() {
        if (!dropDown) dropDown = dropDownComponent.createObject(search)
    }
    onExpandedChanged: {
        if (!expanded) return
        makeDropDown()
        focusLater.restart()
    }
    Component.onCompleted: if (expanded) makeDropDown()

    function collapse() { store.setSearchExpanded(false) }

    // A press outside the field and its drop-down collapses the search.
    function contains(item, position) {
        if (!item || !item.visible) return false
        const local = item.mapFromItem(null, position.x, position.y)
        return local.x >= 0 && local.y >= 0 && local.x < item.width && local.y < item.height
    }
    Connections {
        target: search.windowContext
        function onPointerPressed(position) {
            if (!search.expanded) return
            const list = search.dropDown
            if (search.contains(fieldBox, position) || (list && list.opened && search.contains(list.contentItem, position)))
                return
            // After the press has been delivered: until then the bar's free space still holds it
            // instead of moving the window.
            Qt.callLater(search.collapse)
        }
    }

    // The drop-down is made the first time the search expands, so start-up never builds it.
    property T.Popup dropDown: null
    Component {
        id: dropDownComponent
        T.Popup {
            id: popup
            objectName: "requestSearchDropDown"
            parent: T.Overlay.overlay
            visible: search.expanded && search.store.searchHasQuery
            closePolicy: T.Popup.NoAutoClose
            focus: false
            // Placed by the rule below, not by Qt's keep-inside-the-window rules (they measure in
            // window pixels, not in the zoomed overlay's units).
            margins: -1
            padding: Theme.spacingXs
            readonly property rect place: {
                const layer = parent
                if (!layer || !search.expanded) return Qt.rect(0, 0, 280, 0)
                // Read so that the place follows the bar's layout and the window's size.
                search.x; search.parent.x; layer.width
                const origin = fieldBox.mapToItem(layer, 0, 0)
                return MenuPlacement.belowField(Qt.rect(origin.x, origin.y, fieldBox.width, fieldBox.height),
                                                layer.width)
            }
            x: place.x
            y: place.y
            width: place.width
            implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding

            background: Rectangle {
                color: Theme.bgElevated
                border.color: Theme.border
                radius: 8
            }

            contentItem: Column {
                objectName: "requestSearchResults"
                Repeater {
                    model: search.store.searchModel
                    delegate: Rectangle {
                        id: result
                        required property int index
                        required property string name
                        required property string method
                        required property string badge
                        readonly property bool highlighted: index === search.store.searchHighlighted
                        objectName: "searchResult:" + name
                        width: popup.availableWidth
                        height: Theme.rowHeight
                        radius: 5
                        color: highlighted ? Theme.bgActive : "transparent"
                        Accessible.role: Accessible.ListItem
                        Accessible.name: method + " " + name
                        Accessible.selected: highlighted
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: Theme.spacingS
                            anchors.rightMargin: Theme.spacingS
                            spacing: Theme.spacingS
                            Text {
                                Layout.preferredWidth: 36
                                text: result.badge
                                color: Theme.methodColor(result.method, Theme.dark)
                                font.family: Theme.monoFamily
                                font.pixelSize: Theme.fontSizeCaption
                                font.weight: Font.Bold
                            }
                            Text {
                                Layout.fillWidth: true
                                text: result.name
                                color: Theme.text
                                font.pixelSize: Theme.fontSizeBody
                                elide: Text.ElideRight
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            hoverEnabled: true
                            onEntered: search.store.searchHighlighted = result.index
                            onPositionChanged: search.store.searchHighlighted = result.index
                            onClicked: search.store.openSearchResult(result.index)
                        }
                    }
                }
                Text {
                    objectName: "requestSearchEmpty"
                    visible: search.store.searchEmptyText !== ""
                    width: popup.availableWidth
                    padding: Theme.spacingS
                    text: search.store.searchEmptyText
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSizeSmall
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }
}
