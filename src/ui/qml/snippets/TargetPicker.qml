// The snippet's target list ("Snippet language"): a button showing the chosen target that opens
// the targets grouped by language.
import QtQuick
import QtQuick.Controls.Basic
import Vexlo

Rectangle {
    id: picker
    objectName: "snippetTarget"
    required property SnippetView snippet
    implicitHeight: 28
    radius: 6
    color: area.containsMouse || activeFocus ? Theme.bgHover : Theme.bg
    border.color: list.visible ? Theme.accent : Theme.border
    activeFocusOnTab: true
    Accessible.role: Accessible.ComboBox
    Accessible.name: "Snippet language"
    Accessible.description: snippet.targetLabel
    Keys.onSpacePressed: list.open()
    Keys.onReturnPressed: list.open()

    Text {
        anchors.left: parent.left
        anchors.right: chevron.left
        anchors.leftMargin: Theme.spacingM
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        text: picker.snippet.targetLabel
        color: Theme.text
        font.pixelSize: Theme.fontSizeSmall
    }
    Glyph {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingS
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron-down"
        color: Theme.textMuted
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: list.visible ? list.close() : list.open()
    }

    Popup {
        id: list
        objectName: "snippetTargetList"
        y: picker.height + 4
        width: Math.max(picker.width, 220)
        height: Math.min(420, view.contentHeight + 2 * padding)
        padding: Theme.spacingXs
        // A press on the picker itself toggles the list (its own handler), not close-then-reopen.
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        background: Rectangle {
            color: Theme.bgElevated
            border.color: Theme.border
            radius: 8
        }
        onOpened: view.positionViewAtIndex(view.currentIndex, ListView.Contain)
        // Sections need roles: the target list copied into a list model.
        ListModel { id: targetModel }
        Component.onCompleted: {
            for (const target of picker.snippet.targets)
                targetModel.append({ targetId: target.id, label: target.label, language: target.language })
        }

        contentItem: ListView {
            id: view
            clip: true
            model: targetModel
            currentIndex: {
                for (let i = 0; i < targetModel.count; ++i)
                    if (targetModel.get(i).targetId === picker.snippet.targetId) return i
                return 0
            }
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            section.property: "language"
            section.delegate: Text {
                required property string section
                leftPadding: Theme.spacingS
                topPadding: Theme.spacingXs
                text: section
                color: Theme.textMuted
                font.pixelSize: Theme.fontSizeCaption
                font.weight: Font.DemiBold
            }
            delegate: Rectangle {
                id: entry
                required property string targetId
                required property string label
                objectName: "snippetTarget:" + targetId
                width: ListView.view.width
                height: 26
                radius: 4
                color: targetId === picker.snippet.targetId ? Theme.bgActive
                                                            : (entryArea.containsMouse ? Theme.bgHover : "transparent")
                Accessible.role: Accessible.ListItem
                Accessible.name: label
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: Theme.spacingL
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.label
                    color: Theme.text
                    font.pixelSize: Theme.fontSizeSmall
                }
                MouseArea {
                    id: entryArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        picker.snippet.targetId = entry.targetId
                        list.close()
                    }
                }
            }
        }
    }
}
