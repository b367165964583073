// One variables table of the panel: enable box, name (30 %), value (masked when secret, a growing
// multi-line editor while focused), secret toggle and delete; always one empty row at the end.
import QtQuick
import QtQuick.Controls.Basic
import Vexlo

Column {
    id: table
    required property VariablesPanel panel
    required property int section
    required property RowTableModel rows
    // Names the table's controls: "env", "col" or "globals".
    required property string prefix
    readonly property var texts: panel.texts
    // A viewer deletes nothing but globals.
    readonly property bool deleteLocked: panel.viewOnly && section !== VariablesPanel.GlobalsSection
    // Where the name and value columns start (the enable box comes first).
    readonly property real keyX: 16 + Theme.spacingS
    readonly property real valueX: keyX + Math.round(width * 0.3) + Theme.spacingS
    spacing: Theme.spacingXs

    Item {
        width: table.width
        height: columnTitle.implicitHeight
        Text {
            id: columnTitle
            x: table.keyX
            text: table.texts.columnVariable
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeCaption
            font.weight: Font.DemiBold
        }
        Text {
            x: table.valueX
            text: table.texts.columnValue
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeCaption
            font.weight: Font.DemiBold
        }
    }

    // Rows are placed by bindings rather than a row layout: the value box changes its height when it
    // takes or loses the keyboard, and every size here follows it at once.
    Column {
        width: table.width
        spacing: Theme.spacingXs
        Repeater {
            model: table.rows
            delegate: Item {
                id: row
                required property int index
                required property string key
                required property string value
                required property bool rowEnabled
                required property string rowType
                required property bool trailing
                readonly property bool secret: rowType === "secret"
                width: parent ? parent.width : 0
                height: valueBox.height

                FrameCheckBox {
                    id: enabledBox
                    objectName: table.prefix + "Enabled:" + row.index
                    x: 0
                    y: Math.round((Theme.controlHeight - height) / 2)
                    checked: row.rowEnabled
                    Accessible.name: table.texts.enableVariable
                    onToggled: table.panel.setRowField(table.section, row.index, "enabled", checked)
                }

                TextField {
                    id: keyField
                    objectName: table.prefix + "Key:" + row.index
                    x: table.keyX
                    width: table.valueX - Theme.spacingS - x
                    height: Theme.controlHeight
                    text: row.key
                    placeholderText: table.texts.keyPlaceholder
                    font.family: Theme.monoFamily
                    font.pixelSize: Theme.fontSizeSmall
                    color: Theme.text
                    placeholderTextColor: Theme.textMuted
                    selectByMouse: true
                    Accessible.name: table.texts.columnVariable
                    background: Rectangle {
                        radius: 6
                        color: Theme.bg
                        border.color: keyField.activeFocus ? Theme.accent : Theme.border
                    }
                    onTextEdited: {
                        const kept = table.panel.setRowField(table.section, row.index, "key", text)
                        if (kept !== undefined && kept !== text) {
                            // Braces are not part of a name: the field shows the name without them.
                            const caret = Math.max(0, cursorPosition - (text.length - kept.length))
                            text = kept
                            cursorPosition = caret
                        }
                    }
                }

                // The value: one line while unfocused (masked for a secret), a multi-line editor of 56
                // to 220 px while focused. The same editor stays, so the caret keeps its place.
                Rectangle {
                    id: valueBox
                    objectName: table.prefix + "ValueBox:" + row.index
                    readonly property bool editing: valueEdit.activeFocus
                    x: table.valueX
                    width: secretButton.x - Theme.spacingS - x
                    height: editing
                        ? Math.max(56, Math.min(220, valueEdit.contentHeight + valueEdit.topPadding + valueEdit.bottomPadding))
                        : Theme.controlHeight
                    radius: 6
                    color: Theme.bg
                    border.color: editing ? Theme.accent : Theme.border
                    clip: true

                    Flickable {
                        id: valueFlick
                        anchors.fill: parent
                        contentWidth: width
                        contentHeight: valueEdit.implicitHeight
                        boundsBehavior: Flickable.StopAtBounds
                        interactive: valueBox.editing
                        TextArea.flickable: TextArea {
                            id: valueEdit
                            objectName: table.prefix + "Value:" + row.index
                            text: row.value
                            placeholderText: row.secret ? table.texts.secretPlaceholder : table.texts.valuePlaceholder
                            wrapMode: valueBox.editing ? TextEdit.Wrap : TextEdit.NoWrap
                            font.family: Theme.monoFamily
                            font.pixelSize: Theme.fontSizeSmall
                            // A secret's characters are not drawn while the field is not being edited.
                            color: row.secret && !valueBox.editing ? "transparent" : Theme.text
                            placeholderTextColor: Theme.textMuted
                            selectByMouse: true
                            topPadding: Math.round((Theme.controlHeight - font.pixelSize * 1.2) / 2)
                            bottomPadding: topPadding
                            leftPadding: 8
                            rightPadding: 8
                            background: null
                            Accessible.name: table.texts.columnValue
                            onTextChanged: {
                                if (activeFocus && text !== row.value)
                                    table.panel.setRowField(table.section, row.index, "value", text)
                            }
                            onActiveFocusChanged: if (!activeFocus) valueFlick.contentY = 0
                        }
                    }
                    Text {
                        objectName: table.prefix + "Mask:" + row.index
                        x: 8
                        height: Theme.controlHeight
                        verticalAlignment: Text.AlignVCenter
                        visible: row.secret && !valueBox.editing && row.value !== ""
                        text: table.texts.mask
                        color: Theme.text
                        font.pixelSize: Theme.fontSizeSmall
                    }
                }

                IconButton {
                    id: secretButton
                    objectName: table.prefix + "Secret:" + row.index
                    x: deleteButton.x - Theme.spacingXxs - width
                    y: Math.round((Theme.controlHeight - height) / 2)
                    icon: "lock"
                    checkable: true
                    checked: row.secret
                    label: row.secret ? table.texts.secretOn : table.texts.secretOff
                    tip: label
                    onClicked: table.panel.setRowField(table.section, row.index, "secret", !row.secret)
                }
                IconButton {
                    id: deleteButton
                    objectName: table.prefix + "Delete:" + row.index
                    x: row.width - width
                    y: Math.round((Theme.controlHeight - height) / 2)
                    visible: !row.trailing
                    icon: "close"
                    label: table.texts.deleteVariable
                    tip: table.deleteLocked ? table.texts.viewOnlyDelete : table.texts.deleteVariable
                    onClicked: table.panel.deleteRow(table.section, row.index)
                }
            }
        }
    }
}
