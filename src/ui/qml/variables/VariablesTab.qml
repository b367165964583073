// The right sidebar's Variables tab: the shown environment, the active collection's variables and the
// globals, each in a table; the footer while an environment is being created.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vexlo

FocusScope {
    id: tab
    objectName: "variablesTab"
    required property AppState appState
    // The whole panel: a press outside it commits a new environment.
    property Item area: parent
    readonly property VariablesPanel panel: appState.variablesPanel
    readonly property var texts: panel.texts

    // Escape while the keyboard is in the panel: cancels the environment being created, else closes
    // the panel. (Window-wide, it would take the key from the editor's lists and the sidebar's fields.)
    Keys.onEscapePressed: tab.panel.escapePressed()

    // A new environment is stored as soon as the user presses anywhere else.
    PressOutsideWatcher {
        area: tab.area
        enabled: tab.panel.creating
        onPressedOutside: tab.panel.pressedOutside()
    }

    // The name field takes the keyboard when an environment is being created, ready for its name.
    function focusNewName() {
        if (!tab.panel.creating) return
        nameField.forceActiveFocus()
        nameField.selectAll()
    }
    Connections {
        target: tab.appState.variables
        // Later: the panel shows the new environment once the lists have announced it.
        function onCreatingEnvironmentIdChanged() { Qt.callLater(tab.focusNewName) }
    }
    Component.onCompleted: focusNewName()

    // Removing the tab (closing the window, showing the other tab) keeps what was typed.
    Component.onDestruction: tab.panel.variablesPanelFlush()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: content.height + 2 * Theme.spacingL
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            // Columns, not layouts: a table grows while its value is being edited, and positioners
            // follow their children's heights at once.
            Column {
                id: content
                x: Theme.spacingL
                y: Theme.spacingL
                width: scroller.width - 2 * Theme.spacingL
                spacing: Theme.spacingL

                Text {
                    objectName: "variablesViewOnlyNote"
                    width: content.width
                    visible: tab.panel.viewOnly
                    text: tab.texts.viewOnlyNote
                    wrapMode: Text.Wrap
                    color: Theme.warning
                    font.pixelSize: Theme.fontSizeSmall
                }

                // Environment
                Column {
                    width: content.width
                    spacing: Theme.spacingS
                    Item {
                        width: content.width
                        height: environmentTitle.implicitHeight
                        Text {
                            id: environmentTitle
                            text: tab.texts.environmentSection
                            color: Theme.text
                            font.pixelSize: Theme.fontSizeBody
                            font.weight: Font.DemiBold
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        Text {
                            objectName: "deleteEnvironmentLink"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            visible: tab.panel.shownEnvironmentId !== "" && !tab.panel.creating && !tab.panel.viewOnly
                            text: tab.texts.deleteLink
                            color: deleteArea.containsMouse ? Theme.danger : Theme.textMuted
                            font.pixelSize: Theme.fontSizeSmall
                            font.underline: deleteArea.containsMouse
                            Accessible.role: Accessible.Link
                            Accessible.name: text
                            Accessible.onPressAction: deleteLoader.ask()
                            MouseArea {
                                id: deleteArea
                                anchors.fill: parent
                                anchors.margins: -4
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                onClicked: deleteLoader.ask()
                            }
                        }
                    }

                    TextField {
                        id: nameField
                        objectName: "environmentNameField"
                        visible: tab.panel.shownEnvironmentId !== ""
                        width: content.width
                        height: Theme.controlHeight
                        text: tab.panel.environmentName
                        readOnly: tab.panel.viewOnly
                        placeholderText: tab.texts.nameLabel
                        font.pixelSize: Theme.fontSizeBody
                        color: Theme.text
                        placeholderTextColor: Theme.textMuted
                        selectByMouse: true
                        Accessible.name: tab.texts.nameLabel
                        background: Rectangle {
                            radius: 6
                            color: Theme.bg
                            border.color: tab.panel.nameError !== "" ? Theme.danger
                                        : (nameField.activeFocus ? Theme.accent : Theme.border)
                        }
                        onTextEdited: tab.panel.setEnvironmentName(text)
                    }
                    Text {
                        objectName: "environmentNameError"
                        width: content.width
                        visible: nameField.visible && text !== ""
                        text: tab.panel.nameError
                        wrapMode: Text.Wrap
                        color: Theme.danger
                        font.pixelSize: Theme.fontSizeSmall
                    }
                    VariablesTable {
                        objectName: "environmentTable"
                        visible: nameField.visible
                        width: content.width
                        panel: tab.panel
                        section: VariablesPanel.EnvironmentSection
                        rows: tab.panel.environmentRows
                        prefix: "env"
                    }

                    Text {
                        objectName: "noEnvironmentText"
                        visible: !nameField.visible
                        width: content.width
                        text: tab.texts.noEnvironment
                        textFormat: Text.RichText
                        wrapMode: Text.Wrap
                        color: Theme.textMuted
                        font.pixelSize: Theme.fontSizeSmall
                    }
                    SecondaryButton {
                        objectName: "createEnvironmentButton"
                        visible: !nameField.visible && !tab.panel.viewOnly
                        text: tab.texts.createEnvironment
                        onClicked: tab.appState.variables.createEnvironment()
                    }
                }

                // Collection
                Column {
                    width: content.width
                    visible: tab.panel.hasCollection
                    spacing: Theme.spacingXs
                    Text {
                        text: tab.texts.collectionSection
                        color: Theme.text
                        font.pixelSize: Theme.fontSizeBody
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        width: content.width
                        bottomPadding: Theme.spacingXs
                        text: tab.texts.collectionHint
                        wrapMode: Text.Wrap
                        color: Theme.textMuted
                        font.pixelSize: Theme.fontSizeSmall
                    }
                    VariablesTable {
                        objectName: "collectionTable"
                        width: content.width
                        panel: tab.panel
                        section: VariablesPanel.CollectionSection
                        rows: tab.panel.collectionRows
                        prefix: "col"
                    }
                }

                // Globals
                Column {
                    width: content.width
                    spacing: Theme.spacingXs
                    Text {
                        text: tab.texts.globalsSection
                        color: Theme.text
                        font.pixelSize: Theme.fontSizeBody
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        width: content.width
                        bottomPadding: Theme.spacingXs
                        text: tab.texts.globalsHint
                        wrapMode: Text.Wrap
                        color: Theme.textMuted
                        font.pixelSize: Theme.fontSizeSmall
                    }
                    VariablesTable {
                        objectName: "globalsTable"
                        width: content.width
                        panel: tab.panel
                        section: VariablesPanel.GlobalsSection
                        rows: tab.panel.globalRows
                        prefix: "globals"
                    }
                }
            }
        }

        // While an environment is being created.
        Rectangle {
            objectName: "creatingFooter"
            Layout.fillWidth: true
            Layout.preferredHeight: footerRow.implicitHeight + 2 * Theme.spacingM
            visible: tab.panel.creating
            color: Theme.bgElevated
            Rectangle { width: parent.width; height: 1; color: Theme.border }
            RowLayout {
                id: footerRow
                anchors.fill: parent
                anchors.margins: Theme.spacingM
                anchors.leftMargin: Theme.spacingL
                Text {
                    objectName: "creatingFooterText"
                    Layout.fillWidth: true
                    text: tab.panel.footerText
                    wrapMode: Text.Wrap
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSizeSmall
                }
                SecondaryButton {
                    objectName: "cancelCreatingButton"
                    text: tab.texts.cancel
                    onClicked: tab.panel.cancelCreating()
                }
            }
        }
    }

    // Made when first asked for. (A Loader makes items only: the dialog sits in one.)
    Loader {
        id: deleteLoader
        active: false
        sourceComponent: Item {
            property alias dialog: deleteDialog
            DeleteEnvironmentDialog { id: deleteDialog; appState: tab.appState }
        }
        function ask() {
            active = true
            item.dialog.ask(tab.panel.shownEnvironmentId)
        }
    }
}
