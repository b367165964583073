// The application menu drawn in the title bar: Files, Edit, View, Help from the host's menu model,
// with a desktop menu bar's behaviour (Left and Right move between the open menus, hovering
// another title while one is open switches to it).
import QtQuick
import QtQuick.Controls.Basic
import Vexlo

MenuBar {
    id: menuBar
    objectName: "appMenuBar"
    required property WindowContext windowContext

    spacing: 0
    padding: 0
    background: Item {}

    delegate: MenuBarItem {
        id: menuButton
        objectName: "menuButton:" + text
        Accessible.name: text
        // The menu this title opens.
        readonly property Menu popup: menu
        // Qt's menu bar keeps counting a menu as open when it closes (by Escape) while the pointer
        // is on its title, so the next click on that title only "closes" it and nothing opens. A
        // title chosen while its menu is closed must open it: when the bar has not, the choice is
        // passed on to it once more.
        property bool passingOn: false
        onTriggered: {
            if (passingOn || (menu && menu.visible)) return
            Qt.callLater(function() {
                if (!menuButton.menu || menuButton.menu.visible) return
                menuButton.passingOn = true
                menuButton.triggered()
                menuButton.passingOn = false
            })
        }
        implicitWidth: title.implicitWidth + 16
        implicitHeight: Theme.barHeight
        padding: 0
        contentItem: Text {
            id: title
            text: menuButton.text
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeSmall
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Item {
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: Theme.spacingM
                anchors.bottomMargin: Theme.spacingM
                radius: 4
                color: menuButton.highlighted || menuButton.hovered || (menuButton.menu && menuButton.menu.opened)
                       ? Theme.bgHover : "transparent"
            }
        }
    }

    // The model can change (the update item is relabelled): menus follow it.
    Instantiator {
        model: menuBar.windowContext.menus
        delegate: FrameMenu {
            id: menu
            required property var modelData
            objectName: "menu:" + modelData.title
            title: modelData.title
            implicitWidth: 228
            // The rows are made the first time the menu opens, not with every window: most
            // windows never open most menus. They are kept from then on.
            property bool filled: false
            onAboutToShow: filled = true

            Repeater {
                model: menu.filled ? menu.modelData.items : []
                // A separator is a row that can never be current or chosen.
                delegate: MenuItem {
                    id: entry
                    required property var modelData
                    readonly property bool separator: modelData.separator === true
                    objectName: separator ? "menuSeparator" : "menuItem:" + modelData.id
                    enabled: !separator
                    text: separator ? "" : modelData.label
                    implicitWidth: 220
                    implicitHeight: separator ? 9 : 28
                    padding: 0
                    Accessible.role: separator ? Accessible.Separator : Accessible.MenuItem
                    Accessible.name: text
                    onTriggered: menuBar.windowContext.chooseMenuItem(entry.modelData.id)
                    contentItem: Item {
                        Text {
                            visible: !entry.separator
                            anchors.verticalCenter: parent.verticalCenter
                            x: 10
                            text: entry.text
                            color: Theme.text
                            font.pixelSize: Theme.fontSizeBody
                        }
                        Rectangle {
                            visible: entry.separator
                            anchors.centerIn: parent
                            width: parent.width - 8
                            height: 1
                            color: Theme.border
                        }
                    }
                    background: Rectangle {
                        radius: 4
                        color: entry.highlighted ? Theme.bgHover : "transparent"
                    }
                }
            }
        }
        onObjectAdded: (index, object) => menuBar.insertMenu(index, object)
        onObjectRemoved: (index, object) => menuBar.removeMenu(object)
    }
}
