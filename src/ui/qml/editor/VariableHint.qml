// The hint over a placeholder: its name coloured by whether it resolves, then its current value and origin, or
// "Unresolved / not found".
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Vexlo

Popup {
    id: hint
    required property Item field
    required property VariableFieldSupport support
    property var placeholder: ({})
    readonly property bool found: placeholder.found === true
    parent: T.Overlay.overlay
    closePolicy: Popup.NoAutoClose
    focus: false
    modal: false
    padding: Theme.spacingM
    margins: -1

    // Placed by the field's rules in overlay coordinates (the zoomed frame's units).
    function place() {
        const layer = T.Overlay.overlay
        if (!layer || placeholder.start === undefined) return
        const edit = field.editor
        const r = edit.positionToRectangle(placeholder.start)
        const end = edit.positionToRectangle(placeholder.end)
        const topLeft = edit.mapToItem(layer, r.x, r.y)
        const anchor = Qt.rect(topLeft.x, topLeft.y, Math.max(1, end.x - r.x), r.height)
        const g = support.hintGeometry(anchor, implicitHeight, layer.width, layer.height)
        x = g.x
        y = g.y
        width = g.width
    }
    onImplicitHeightChanged: if (visible) place()

    background: Rectangle {
        color: Theme.bgElevated
        border.color: Theme.border
        radius: 6
    }
    contentItem: Column {
        objectName: "variableHint"
        spacing: Theme.spacingXs
        Text {
            objectName: "hintName"
            width: parent.width
            text: hint.placeholder.name !== undefined ? "{{" + hint.placeholder.name + "}}" : ""
            color: hint.found ? Theme.success : Theme.danger
            font.family: Theme.monoFamily
            font.pixelSize: Theme.fontSizeBody
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        Text {
            visible: hint.found
            text: "Current value"
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeCaption
        }
        Text {
            objectName: "hintValue"
            visible: hint.found
            width: parent.width
            text: hint.placeholder.value || ""
            color: Theme.text
            font.family: Theme.monoFamily
            font.pixelSize: Theme.fontSizeSmall
            wrapMode: Text.WrapAnywhere
            maximumLineCount: 4
            elide: Text.ElideRight
        }
        Text {
            objectName: "hintOrigin"
            width: parent.width
            text: hint.placeholder.origin || ""
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeSmall
            elide: Text.ElideRight
        }
    }
}
