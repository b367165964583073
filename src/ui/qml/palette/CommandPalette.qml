// The command palette: a dimmed backdrop and a panel with the search input and the matching items.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vexlo

Item {
    id: view
    objectName: "commandPalette"
    required property PaletteStore store
    visible: store.paletteOpen

    // The input takes the keyboard whenever the palette opens.
    function takeFocus() { input.forceActiveFocus() }
    onVisibleChanged: if (visible) takeFocus()

    Rectangle {
        objectName: "paletteBackdrop"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, Theme.dark ? 0.5 : 0.28)
        MouseArea {
            anchors.fill: parent
            onClicked: view.store.setPaletteOpen(false)
            // Wheel turns and hovers stay on the palette: nothing behind it reacts.
            hoverEnabled: true
            onWheel: (wheel) => { wheel.accepted = true }
        }
    }

    Rectangle {
        id: panel
        objectName: "palettePanel"
        width: Math.min(520, view.width - 2 * Theme.spacingXxl)
        height: column.implicitHeight
        x: (view.width - width) / 2
        y: Math.round(view.height * 0.15)
        radius: 10
        color: Theme.bgElevated
        border.color: Theme.border
        clip: true

        // Presses inside the panel never reach the backdrop.
        MouseArea { anchors.fill: parent }

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                Layout.leftMargin: Theme.spacingXl
                Layout.rightMargin: Theme.spacingXl
                spacing: Theme.spacingM
                Glyph { name: "search"; color: Theme.textMuted }
                TextField {
                    id: input
                    objectName: "paletteInput"
                    Layout.fillWidth: true
                    placeholderText: view.store.placeholder
                    placeholderTextColor: Theme.textMuted
                    color: Theme.text
                    font.pixelSize: Theme.fontSizeSubtitle
                    selectionColor: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
                    selectedTextColor: Theme.text
                    inputMethodHints: Qt.ImhNoPredictiveText
                    background: null
                    Accessible.name: view.store.placeholder
                    text: view.store.text
                    onTextEdited: view.store.text = text
                    Keys.onPressed: (event) => {
                        if (event.key === Qt.Key_Down) {
                            view.store.moveHighlight(1)
                        } else if (event.key === Qt.Key_Up) {
                            view.store.moveHighlight(-1)
                        } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                                   && !(event.modifiers & (Qt.ControlModifier | Qt.MetaModifier))) {
                            view.store.run(view.store.highlighted)
                        } else if (event.key === Qt.Key_Escape) {
                            view.store.setPaletteOpen(false)
                        } else {
                            return
                        }
                        event.accepted = true
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }

            ListView {
                id: list
                objectName: "paletteList"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(320, contentHeight)
                Layout.topMargin: count > 0 ? Theme.spacingXs : 0
                Layout.bottomMargin: count > 0 ? Theme.spacingXs : 0
                visible: count > 0
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: view.store.model
                currentIndex: view.store.highlighted
                highlightFollowsCurrentItem: false
                // The highlighted row is kept in view as it moves.
                onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)
                Accessible.role: Accessible.List
                delegate: Rectangle {
                    id: row
                    required property int index
                    required property string label
                    required property string hint
                    required property string shortcut
                    readonly property bool highlighted: ListView.isCurrentItem
                    objectName: "paletteItem:" + label
                    width: ListView.view.width
                    height: Theme.rowHeight + 4
                    color: highlighted ? Theme.bgActive : "transparent"
                    Accessible.role: Accessible.ListItem
                    Accessible.name: label
                    Accessible.selected: highlighted

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: Theme.spacingXl
                        anchors.rightMargin: Theme.spacingXl
                        spacing: Theme.spacingM
                        Text {
                            Layout.fillWidth: true
                            text: row.label
                            color: Theme.text
                            font.pixelSize: Theme.fontSizeBody
                            elide: Text.ElideRight
                        }
                        Text {
                            objectName: "paletteHint"
                            Layout.maximumWidth: 240
                            text: row.hint
                            color: Theme.textMuted
                            font.family: Theme.monoFamily
                            font.pixelSize: Theme.fontSizeSmall
                            elide: Text.ElideRight
                            visible: text !== ""
                        }
                        Text {
                            text: row.shortcut
                            color: Theme.textMuted
                            font.pixelSize: Theme.fontSizeSmall
                            visible: text !== ""
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        hoverEnabled: true
                        onEntered: view.store.highlighted = row.index
                        onPositionChanged: view.store.highlighted = row.index
                        onClicked: view.store.run(row.index)
                    }
                }
            }

            ColumnLayout {
                objectName: "paletteEmpty"
                Layout.fillWidth: true
                Layout.margins: Theme.spacingXxl
                spacing: Theme.spacingXs
                visible: view.store.emptyTitle !== ""
                Text {
                    objectName: "paletteEmptyTitle"
                    Layout.fillWidth: true
                    text: view.store.emptyTitle
                    color: Theme.text
                    font.pixelSize: Theme.fontSizeBody
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    Layout.fillWidth: true
                    text: view.store.emptyHint
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSizeSmall
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
    }
}
