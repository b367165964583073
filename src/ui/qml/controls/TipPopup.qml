// The tooltip's popup, made by `Tip` once it is wanted: 8 px below (or above) its control, kept
// 8 px inside the window.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Vexlo

ToolTip {
    id: tip
    property Item target: parent
    property bool above: false
    property bool shown: false
    // Longer texts wrap at this width.
    property real maxWidth: 320
    delay: 250
    visible: shown && text !== ""
    padding: Theme.spacingS
    // Placed by the bindings below, not by Qt's keep-inside-the-window rules (they measure in
    // window pixels, not in the zoomed overlay's units).
    margins: -1
    width: Math.min(implicitWidth, maxWidth)
    height: implicitHeight
    font.pixelSize: Theme.fontSizeSmall
    y: above ? -implicitHeight - 8 : (target ? target.height + 8 : 0)
    // Measured in the overlay, whose units are the zoomed frame's: its width is the window's
    // width at the current zoom.
    readonly property Item layer: T.Overlay.overlay
    x: {
        if (!target || !layer) return 0
        const centred = (target.width - width) / 2
        const left = target.mapToItem(layer, centred, 0).x
        const maxLeft = layer.width - width - 8
        return centred + Math.max(8, Math.min(left, maxLeft)) - left
    }
    contentItem: Text {
        objectName: "tipText:" + tip.text
        text: tip.text
        color: Theme.text
        font: tip.font
        wrapMode: Text.Wrap
    }
    background: Rectangle {
        color: Theme.bgElevated
        border.color: Theme.border
        radius: 5
    }
}
