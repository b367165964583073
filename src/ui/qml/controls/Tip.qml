// The frame's tooltip: appears 250 ms after hover or focus, 8 px below (or above) its control.
// Its popup is made only while it is wanted, and dropped when the hover ends: a popup is half a
// dozen objects and their bindings, and a window has dozens of controls with a tooltip (two on
// every sidebar row), nearly all never hovered.
import QtQuick
import Vexlo

Loader {
    id: tip
    // The control the tooltip belongs to. The popup is placed from this item's origin, so a Tip is
    // a direct child of its control, outside any layout.
    property Item target: parent
    property string text: ""
    property bool above: false
    property bool shown: false
    property real maxWidth: 320

    active: shown && text !== ""
    sourceComponent: TipPopup {
        target: tip.target
        text: tip.text
        above: tip.above
        maxWidth: tip.maxWidth
        shown: true
    }
}
