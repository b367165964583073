// The title bar's environment switcher: the trigger with the active environment, its list (search,
// "No environment", the environments, "Add environment"), and the button that toggles the variables panel.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Vexlo

RowLayout {
    id: switcher
    objectName: "environmentSwitcher"
    required property AppState appState
    readonly property EnvironmentSwitcherModel model: appState.variablesPanel.switcher
    readonly property var texts: model.texts
    spacing: Theme.spacingXxs

    Text {
        objectName: "environmentLabel"
        visible: switcher.model.labelOnly
        text: switcher.texts.noEnvironment
        color: Theme.textMuted
        font.pixelSize: Theme.fontSizeSmall
    }

    Rectangle {
        id: trigger
        objectName: "environmentTrigger"
        visible: !switcher.model.labelOnly
        implicitWidth: Math.min(200, triggerRow.implicitWidth + 2 * Theme.spacingM)
        implicitHeight: 26
        radius: 6
        color: switcher.listShown ? Theme.bgActive : (triggerArea.containsMouse || activeFocus ? Theme.bgHover : "transparent")
        border.color: switcher.model.triggerWarning ? Theme.warning : Theme.border
        activeFocusOnTab: true
        Accessible.role: Accessible.ComboBox
        Accessible.name: switcher.model.triggerText
        Accessible.onPressAction: switcher.toggleList()
        Keys.onDownPressed: switcher.openList()
        Keys.onUpPressed: switcher.openList()
        Keys.onReturnPressed: switcher.toggleList()
        Keys.onSpacePressed: switcher.toggleList()

        RowLayout {
            id: triggerRow
            anchors.fill: parent
            anchors.leftMargin: Theme.spacingM
            anchors.rightMargin: Theme.spacingS
            spacing: Theme.spacingXs
            Text {
                objectName: "environmentTriggerText"
                Layout.fillWidth: true
                text: switcher.model.triggerText
                elide: Text.ElideRight
                color: switcher.model.triggerWarning ? Theme.warning : Theme.text
                font.pixelSize: Theme.fontSizeSmall
                font.weight: Font.DemiBold
            }
            Glyph {
                name: "chevron-down"
                color: Theme.textMuted
                Layout.preferredWidth: 12
                Layout.preferredHeight: 12
            }
        }
        MouseArea {
            id: triggerArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: switcher.toggleList()
        }
        Tip {
            text: switcher.model.triggerTip
            shown: triggerArea.containsMouse && !switcher.listShown
        }
    }

    IconButton {
        objectName: "toggleVariables"
        icon: "variables"
        label: switcher.texts.toggleLabel
        tip: switcher.texts.toggleTip
        checkable: true
        checked: switcher.appState.frame.envEditorOpen && switcher.appState.frame.rightSidebarTab === "variables"
        onClicked: switcher.appState.frame.toggleRightSidebar("variables")
    }

    function openList() {
        if (switcher.listShown || switcher.model.labelOnly) return
        switcher.model.opened()
        if (!switcher.list) switcher.list = listComponent.createObject(trigger)
        switcher.list.open()
    }
    function toggleList() {
        if (switcher.listShown) switcher.list.close()
        else openList()
    }
    function pick(row) {
        if (switcher.model.pick(row) && switcher.list) switcher.list.close()
    }

    // The list is made the first time it opens, so start-up never builds it. Placed under the
    // trigger by the bindings below, in the overlay's units (the zoomed frame's), so it follows
    // the window's size.
    property Popup list: null
    readonly property bool listShown: list !== null && list.visible
    Component {
        id: listComponent
        Popup {
            id: popup
            parent: trigger
            readonly property Item layer: T.Overlay.overlay
            // Read again whenever the window's size, the bar's layout or the list's visibility changes.
            readonly property point origin: layer
                ? (layer.width, layer.height, switcher.x, trigger.x, visible, trigger.mapToItem(layer, 0, 0))
                : Qt.point(0, 0)
            margins: -1
            padding: Theme.spacingXs
            focus: true
            // Pressing the trigger again closes the list through the trigger itself.
            closePolicy: Popup.CloseOnPressOutsideParent
            width: layer ? Math.min(Math.max(280, trigger.width), layer.width - 16) : 280
            x: {
                if (!layer) return 0
                // Referenced so that the list follows resizes.
                const limit = layer.width
                return Math.max(8, Math.min(origin.x, limit - width - 8)) - origin.x
            }
            y: {
                if (!layer) return trigger.height + 6
                const below = origin.y + trigger.height + 6
                return Math.max(8, Math.min(below, layer.height - height - 8)) - origin.y
            }
            onClosed: trigger.forceActiveFocus()

            background: Rectangle {
                // The drawn list carries the name, so tests and tools find it in the scene.
                objectName: "environmentList"
                color: Theme.bgElevated
                border.color: Theme.border
                radius: 8
            }

            contentItem: ColumnLayout {
                spacing: Theme.spacingXxs
                Accessible.role: Accessible.List
                Accessible.name: switcher.texts.listLabel

                TextField {
                    id: search
                    objectName: "environmentSearch"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.controlHeight
                    Layout.bottomMargin: Theme.spacingXs
                    focus: true
                    text: switcher.model.search
                    placeholderText: switcher.texts.search
                    font.pixelSize: Theme.fontSizeSmall
                    color: Theme.text
                    placeholderTextColor: Theme.textMuted
                    selectByMouse: true
                    Accessible.name: switcher.texts.search
                    background: Rectangle {
                        radius: 6
                        color: Theme.bg
                        border.color: search.activeFocus ? Theme.accent : Theme.border
                    }
                    onTextEdited: switcher.model.search = text
                    Keys.onDownPressed: switcher.model.moveHighlight(1)
                    Keys.onUpPressed: switcher.model.moveHighlight(-1)
                    Keys.onReturnPressed: switcher.pick(switcher.model.highlight)
                    Keys.onEnterPressed: switcher.pick(switcher.model.highlight)
                    Keys.onEscapePressed: popup.close()
                }

                Repeater {
                    model: switcher.model
                    delegate: ColumnLayout {
                        id: entry
                        required property int index
                        required property string entryId
                        required property string name
                        required property bool checked
                        required property bool highlighted
                        required property bool isNone
                        required property string deleteTip
                        Layout.fillWidth: true
                        spacing: Theme.spacingXxs

                        Rectangle {
                            objectName: "environmentEntry:" + entry.name
                            Layout.fillWidth: true
                            Layout.preferredHeight: 28
                            radius: 5
                            color: entry.highlighted ? Theme.bgHover : "transparent"
                            Accessible.role: Accessible.ListItem
                            Accessible.name: entry.name
                            Accessible.checkable: true
                            Accessible.checked: entry.checked
                            Accessible.selected: entry.highlighted

                            MouseArea {
                                anchors.fill: parent
                                hoverEnabled: true
                                onContainsMouseChanged: if (containsMouse) switcher.model.highlight = entry.index
                                onClicked: switcher.pick(entry.index)
                            }
                            RowLayout {
                                anchors.fill: parent
                                anchors.leftMargin: Theme.spacingS
                                anchors.rightMargin: Theme.spacingXxs
                                spacing: Theme.spacingS
                                Glyph {
                                    name: "check"
                                    opacity: entry.checked ? 1 : 0
                                    color: Theme.accent
                                    Layout.preferredWidth: 12
                                    Layout.preferredHeight: 12
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: entry.name
                                    elide: Text.ElideRight
                                    color: entry.isNone ? Theme.textMuted : Theme.text
                                    font.pixelSize: Theme.fontSizeSmall
                                    font.weight: entry.checked ? Font.DemiBold : Font.Normal
                                }
                                IconButton {
                                    objectName: "deleteEnvironment:" + entry.name
                                    visible: !entry.isNone && switcher.model.canDelete
                                    implicitWidth: 22
                                    implicitHeight: 22
                                    icon: "close"
                                    label: entry.deleteTip
                                    tip: entry.deleteTip
                                    onClicked: {
                                        popup.close()
                                        deleteLoader.ask(entry.entryId)
                                    }
                                }
                            }
                        }
                        Rectangle {
                            visible: entry.isNone
                            Layout.fillWidth: true
                            Layout.preferredHeight: 1
                            color: Theme.border
                        }
                    }
                }

                Text {
                    objectName: "noMatchingEnvironments"
                    visible: switcher.model.noMatches
                    Layout.margins: Theme.spacingS
                    text: switcher.texts.noMatches
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSizeSmall
                }

                Rectangle {
                    visible: switcher.model.canAdd
                    Layout.fillWidth: true
                    Layout.preferredHeight: 1
                    color: Theme.border
                }
                Rectangle {
                    objectName: "addEnvironment"
                    visible: switcher.model.canAdd
                    Layout.fillWidth: true
                    Layout.preferredHeight: 28
                    radius: 5
                    color: addArea.containsMouse ? Theme.bgHover : "transparent"
                    Accessible.role: Accessible.Button
                    Accessible.name: switcher.texts.add
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: Theme.spacingS
                        spacing: Theme.spacingS
                        Glyph { name: "plus"; color: Theme.accent; Layout.preferredWidth: 12; Layout.preferredHeight: 12 }
                        Text {
                            Layout.fillWidth: true
                            text: switcher.texts.add
                            color: Theme.accent
                            font.pixelSize: Theme.fontSizeSmall
                        }
                    }
                    MouseArea {
                        id: addArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            popup.close()
                            switcher.appState.variables.createEnvironment()
                        }
                    }
                }
            }
        }
    }

    // Made when first asked for.
    // Made when first asked for. (A Loader makes items only: the dialog sits in one.)
    Loader {
        id: deleteLoader
        active: false
        sourceComponent: Item {
            property alias dialog: deleteDialog
            DeleteEnvironmentDialog { id: deleteDialog; appState: switcher.appState }
        }
        function ask(id) {
            active = true
            item.dialog.ask(id)
        }
    }
}
