// The inline name edit of a tree row. Leaving the field commits (Enter commits by leaving it);
// Escape ends the edit without renaming.
import QtQuick
import QtQuick.Controls.Basic
import Vexlo

TextField {
    id: field
    property string initialText: ""
    property bool selectOnStart: false
    // Where the keyboard goes when Enter leaves the field.
    property Item focusAfter: null
    property bool finished: false
    signal committed(string text)
    signal cancelled()

    objectName: "renameField"
    text: initialText
    padding: 0
    leftPadding: Theme.spacingXs
    rightPadding: Theme.spacingXs
    color: Theme.text
    selectionColor: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
    selectedTextColor: Theme.text
    font.pixelSize: Theme.fontSizeBody
    verticalAlignment: TextInput.AlignVCenter
    Accessible.name: "Name"
    background: Rectangle {
        color: Theme.bg
        border.color: Theme.accent
        radius: 4
    }

    Component.onCompleted: {
        forceActiveFocus()
        if (selectOnStart) field.selectAll()
        else cursorPosition = length
    }
    Keys.onReturnPressed: leave()
    Keys.onEnterPressed: leave()
    function leave() {
        if (focusAfter) focusAfter.forceActiveFocus()
        else focus = false
    }
    Keys.onEscapePressed: {
        finished = true
        leave()
        cancelled()
    }
    onActiveFocusChanged: {
        if (activeFocus || finished) return
        finished = true
        committed(text)
    }
}
