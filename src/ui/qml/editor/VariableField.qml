// A text field aware of {{variables}}: placeholders coloured resolved or unresolved, a hint on hover, completion after
// "{{", and the offer to create a missing variable. Single-line (URL, cells, auth) or multi-line code (raw body).
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Vexlo

FocusScope {
    id: field
    required property AppState appState
    property string collectionId: ""
    property string text: ""
    property string placeholderText: ""
    property string accessibleName: ""
    property bool multiLine: false
    // The raw body's code form: monospaced, bracket pairing, syntax colours.
    property bool code: false
    property string language: ""
    property int errorLine: 0
    // Plain suggestions (header names or values) for the current text, and the list's name.
    property var plainSuggestions: null
    property string suggestionsLabel: "Variable suggestions"
    // Called with a paste's text; true when it took the paste over.
    property var pasteHandler: null
    // Called with a key event before the field handles it; true when used.
    property var keyHandler: null
    readonly property alias editor: edit
    readonly property bool suggestionsOpen: suggestions.visible
    signal edited(string text)

    implicitHeight: multiLine ? 120 : Theme.controlHeight
    implicitWidth: 200

    VariableFieldSupport {
        id: support
        appState: field.appState
        collectionId: field.collectionId
        document: edit.textDocument
        theme: Theme
        language: field.code ? field.language : ""
        errorLine: field.errorLine
    }

    // The field shows the draft's text unless the user's own typing produced it; a text set from
    // outside (another tab, a pasted command, Beautify) leaves the caret at its end.
    onTextChanged: {
        if (edit.text === field.text) return
        edit.text = field.text
        edit.cursorPosition = field.text.length
    }
    Component.onCompleted: edit.text = field.text

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 6
        color: field.code ? Theme.codeBg : Theme.bg
        border.color: edit.activeFocus ? Theme.accent : Theme.border
    }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingM
        anchors.rightMargin: Theme.spacingM
        anchors.topMargin: field.multiLine ? Theme.spacingS : 0
        anchors.bottomMargin: field.multiLine ? Theme.spacingS : 0
        clip: true
        contentWidth: field.multiLine ? width : Math.max(width, edit.contentWidth + 2)
        contentHeight: field.multiLine ? edit.contentHeight : height
        flickableDirection: field.multiLine ? Flickable.VerticalFlick : Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: false
        ScrollBar.vertical: ScrollBar { policy: field.multiLine ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }
        WheelHandler {
            enabled: field.multiLine
            onWheel: (event) => {
                flick.contentY = Math.max(0, Math.min(flick.contentHeight - flick.height, flick.contentY - event.angleDelta.y / 2))
            }
        }

        function ensureVisible(r) {
            if (field.multiLine) {
                if (contentY >= r.y) contentY = r.y
                else if (contentY + height <= r.y + r.height) contentY = r.y + r.height - height
            } else {
                if (contentX >= r.x) contentX = r.x
                else if (contentX + width <= r.x + r.width) contentX = r.x + r.width - width + 1
            }
        }

        TextEdit {
            id: edit
            objectName: "fieldEditor"
            width: field.multiLine ? flick.width : Math.max(flick.width, contentWidth + 2)
            height: field.multiLine ? Math.max(contentHeight, flick.height) : flick.height
            verticalAlignment: field.multiLine ? TextEdit.AlignTop : TextEdit.AlignVCenter
            wrapMode: field.multiLine && !field.code ? TextEdit.Wrap : TextEdit.NoWrap
            color: field.code ? Theme.codeText : Theme.text
            selectionColor: Theme.accent
            selectedTextColor: Theme.accentFg
            selectByMouse: true
            persistentSelection: false
            font.family: field.code || field.multiLine ? Theme.monoFamily : Theme.fontFamily
            font.pixelSize: Theme.fontSizeBody
            textFormat: TextEdit.PlainText
            focus: true
            activeFocusOnTab: true
            Accessible.role: Accessible.EditableText
            Accessible.name: field.accessibleName
            onCursorRectangleChanged: flick.ensureVisible(cursorRectangle)

            // Reading `text` copies the whole document: once per change.
            onTextChanged: {
                const typed = text
                if (typed !== field.text) field.edited(typed)
                if (activeFocus) Qt.callLater(field.refreshSuggestions)
            }
            onActiveFocusChanged: {
                if (activeFocus) { closeTimer.stop(); Qt.callLater(field.refreshSuggestions) }
                else closeTimer.restart()
            }
            // A click moves the caret: the list follows it (completion context or plain suggestions).
            // A key press changes text and caret; the list is computed once for both.
            onCursorPositionChanged: if (activeFocus) Qt.callLater(field.refreshSuggestions)

            Keys.onPressed: (event) => field.handleKey(event)
        }

        Text {
            anchors.left: edit.left
            anchors.top: edit.top
            height: field.multiLine ? implicitHeight : edit.height
            verticalAlignment: Text.AlignVCenter
            visible: edit.text === "" && !edit.preeditText
            text: field.placeholderText
            color: Theme.textMuted
            font: edit.font
            elide: Text.ElideRight
            width: flick.width
        }
    }

    // Clicks reach the editor; the pointer's position drives the hint.
    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        cursorShape: Qt.IBeamCursor
        onPositionChanged: (mouse) => {
            const p = mapToItem(edit, mouse.x, mouse.y)
            field.hoverAt(edit.positionAt(p.x, p.y), p)
        }
        onExited: field.hoverAt(-1, null)
    }

    // What the pointer rests on: the hint shows after 250 ms, moves at once between placeholders,
    // and hides 80 ms after the pointer leaves them.
    property var hovered: ({})
    function hoverAt(position, point) {
        let found = position >= 0 && point ? support.placeholderAt(edit.text, position) : ({})
        if (found.name !== undefined) {
            const r = edit.positionToRectangle(found.start)
            if (point.y < r.y || point.y > r.y + r.height) found = ({})
        }
        if (found.name === undefined) {
            showTimer.stop()
            if (hint.visible) hideTimer.restart()
            return
        }
        hideTimer.stop()
        field.hovered = found
        if (hint.visible) hint.place()
        else showTimer.restart()
    }
    Timer { id: showTimer; interval: 250; onTriggered: { hint.place(); hint.open() } }
    Timer { id: hideTimer; interval: 80; onTriggered: hint.close() }

    VariableHint {
        id: hint
        field: field
        support: support
        placeholder: field.hovered
    }

    // The suggestion list closes 120 ms after the field loses focus (a click on it lands first).
    Timer { id: closeTimer; interval: 120; onTriggered: support.closeSuggestions() }
    function refreshSuggestions() {
        const plain = field.plainSuggestions ? field.plainSuggestions(edit.text) : []
        support.updateSuggestions(edit.text, edit.cursorPosition, plain)
    }

    SuggestionList {
        id: suggestions
        field: field
        support: support
        label: support.variableList ? "Variable suggestions" : field.suggestionsLabel
        onPicked: (index) => field.pick(index)
    }

    function pick(index) {
        const result = support.pick(edit.text, index)
        if (result.text === undefined) return
        edit.text = result.text
        edit.cursorPosition = result.caret
        if (result.create) addDialog.openFor(result.key)
    }

    AddToEnvironmentDialog {
        id: addDialog
        field: field
        support: support
    }

    function insertText(t) {
        const start = edit.selectionStart
        edit.remove(start, edit.selectionEnd)
        edit.insert(start, t)
        edit.cursorPosition = start + t.length
    }

    function handleKey(event) {
        if (suggestions.visible && support.entries.length > 0) {
            if (event.key === Qt.Key_Down) { support.moveSelection(1); event.accepted = true; return }
            if (event.key === Qt.Key_Up) { support.moveSelection(-1); event.accepted = true; return }
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Tab) {
                if (!(event.modifiers & (Qt.ControlModifier | Qt.MetaModifier))) {
                    field.pick(support.currentIndex); event.accepted = true; return
                }
            }
            if (event.key === Qt.Key_Escape) { support.closeSuggestions(); event.accepted = true; return }
        }
        if (field.keyHandler && field.keyHandler(event)) { event.accepted = true; return }
        if (event.matches(StandardKey.Paste)) {
            const pasted = Clipboard.text()
            if (field.pasteHandler && field.pasteHandler(pasted)) { event.accepted = true; return }
            if (!field.multiLine) {
                field.insertText(pasted.replace(/\r?\n/g, " "))
                event.accepted = true
            }
            return
        }
        if (!field.multiLine && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)) {
            event.accepted = true
            return
        }
        if (field.code && field.language !== "text") {
            const edit_ = CodeEditing.edit(edit.text, edit.selectionStart, edit.selectionEnd, event.key, event.text,
                                           event.modifiers)
            if (edit_.start !== undefined) {
                edit.remove(edit_.start, edit_.end)
                edit.insert(edit_.start, edit_.insert)
                edit.select(edit_.selectionStart, edit_.selectionEnd)
                event.accepted = true
            }
        }
    }
}
