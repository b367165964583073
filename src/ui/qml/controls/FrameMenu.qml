// The frame's menu: the shared look and a desktop menu's keys. Opening makes the first row current;
// Up and Down move over the rows and wrap; Enter and Space choose; Escape closes (the window
// context then gives focus back to where it was); Left and Right reach the menu bar, which opens
// the neighbouring menu.
import QtQuick
import QtQuick.Controls.Basic
import Vexlo

Menu {
    id: menu
    padding: Theme.spacingXs
    // Qt keeps a popup inside the window by moving or shrinking it, measured in window pixels;
    // in the zoomed overlay those are not the overlay's units. The frame's menus open where their
    // control puts them and keep their size: no margins to push into, and an explicit size.
    margins: -1
    width: implicitWidth
    height: implicitHeight

    // Escape is handled by the keys below instead of the close policy: while a popup that closes
    // on Escape is open, Qt Quick Controls blocks every shortcut of the window, and the layout
    // shortcuts must keep working. A menu bar sets its own policy on its menus whenever it opens
    // one, so ours is put back each time. Menus placed in the overlay (not beside a parent that
    // opened them) close on any press outside themselves instead.
    property int policyWithoutEscape: Popup.CloseOnPressOutsideParent | Popup.CloseOnReleaseOutsideParent
    closePolicy: policyWithoutEscape
    onAboutToShow: closePolicy = policyWithoutEscape
    onOpened: moveCurrent(-1, 1)

    // Makes the next row that can take focus, `step` away from `from` (wrapping), the current one.
    // Separators and disabled rows are skipped.
    function moveCurrent(from, step) {
        const start = from < 0 && step < 0 ? count : from
        for (let n = 1; n <= count; ++n) {
            const index = (((start + step * n) % count) + count) % count
            const row = itemAt(index)
            if (row && row.enabled && row.activeFocusOnTab) {
                currentIndex = index
                row.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }

    contentItem: ListView {
        implicitHeight: contentHeight
        model: menu.contentModel
        currentIndex: menu.currentIndex
        // Not a flickable list: the keys below move over the rows, the list itself never does.
        interactive: false
        clip: true
        Keys.onUpPressed: menu.moveCurrent(menu.currentIndex, -1)
        Keys.onDownPressed: menu.moveCurrent(menu.currentIndex, 1)
        Keys.onEscapePressed: menu.close()
    }

    background: Rectangle {
        color: Theme.bgElevated
        border.color: Theme.border
        radius: 6
    }
}
