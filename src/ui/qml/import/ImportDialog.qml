// The import dialog: cURL, Postman JSON and Swagger tabs over the import store. While an import
// runs nothing in it can be changed and it cannot be dismissed.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Vexlo

Popup {
    id: dialog
    objectName: "importDialog"
    required property ImportStore store
    readonly property var texts: store.texts

    parent: T.Overlay.overlay
    modal: true
    dim: true
    focus: true
    margins: -1
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.max(16, Math.round((parent.height - height) / 2)) : 0
    width: parent ? Math.min(620, parent.width - 32) : 620
    padding: Theme.spacingXxl
    // Escape is the store's to decide (the choice dialog first); a press outside closes the
    // dialog unless an import runs.
    closePolicy: store.busy ? Popup.NoAutoClose : Popup.CloseOnPressOutside

    Binding {
        target: dialog.background
        property: "objectName"
        value: dialog.objectName
    }

    function follow() {
        if (dialog.store.importOpen) {
            curlArea.text = ""
            swaggerField.text = ""
            postmanZone.dragOver = false
            dialog.open()
            focusTimer.restart()
        } else {
            dialog.close()
        }
    }
    Connections {
        target: dialog.store
        function onImportOpenChanged() { dialog.follow() }
    }
    // Made by the first request to open it, which it then follows.
    Component.onCompleted: if (store.importOpen) follow()
    onClosed: if (store.importOpen) store.outsidePressed()

    // The field of the opened tab takes the keyboard once the dialog has appeared.
    Timer {
        id: focusTimer
        interval: 40
        onTriggered: {
            if (dialog.store.importTab === "curl") curlArea.forceActiveFocus()
            else if (dialog.store.importTab === "swagger") swaggerField.forceActiveFocus()
        }
    }

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, Theme.dark ? 0.5 : 0.25)
    }

    background: Rectangle {
        color: Theme.bgElevated
        border.color: Theme.border
        radius: 10
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacingL
        focus: true
        Keys.onEscapePressed: dialog.store.escapePressed()
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.texts.title

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs
                Text {
                    text: dialog.texts.heading
                    color: Theme.accent
                    font.pixelSize: Theme.fontSizeCaption
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "importTitle"
                    text: dialog.texts.title
                    color: Theme.text
                    font.pixelSize: Theme.fontSizeTitle
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    Layout.fillWidth: true
                    text: dialog.texts.lead
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSizeBody
                    wrapMode: Text.Wrap
                }
            }
            IconButton {
                objectName: "importClose"
                Layout.alignment: Qt.AlignTop
                icon: "close"
                label: dialog.texts.close
                enabled: !dialog.store.busy
                onClicked: dialog.store.setImportOpen(false)
            }
        }

        Row {
            objectName: "importTabs"
            spacing: Theme.spacingXs
            Accessible.role: Accessible.PageTabList
            Repeater {
                model: [
                    { id: "curl", label: dialog.texts.tabCurl },
                    { id: "postman", label: dialog.texts.tabPostman },
                    { id: "swagger", label: dialog.texts.tabSwagger }
                ]
                TabChip {
                    required property var modelData
                    objectName: "importTab_" + modelData.id
                    text: modelData.label
                    selected: dialog.store.importTab === modelData.id
                    enabled: !dialog.store.busy
                    opacity: enabled ? 1 : 0.55
                    onClicked: {
                        dialog.store.importTab = modelData.id
                        focusTimer.restart()
                    }
                }
            }
        }

        StackLayout {
            Layout.fillWidth: true
            currentIndex: ["curl", "postman", "swagger"].indexOf(dialog.store.importTab)

            // cURL: the command, what it reads as, and the way in.
            ColumnLayout {
                spacing: Theme.spacingM
                Text {
                    text: dialog.texts.curlLabel
                    color: Theme.text
                    font.pixelSize: Theme.fontSizeSmall
                    font.weight: Font.DemiBold
                }
                ScrollView {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 132
                    TextArea {
                        id: curlArea
                        objectName: "curlText"
                        font.family: Theme.monoFamily
                        font.pixelSize: Theme.fontSizeSmall
                        color: Theme.text
                        placeholderText: dialog.texts.curlPlaceholder
                        placeholderTextColor: Theme.textMuted
                        wrapMode: TextEdit.WrapAnywhere
                        readOnly: dialog.store.busy
                        Accessible.name: dialog.texts.curlLabel
                        background: Rectangle {
                            color: Theme.codeBg
                            border.color: curlArea.activeFocus ? Theme.accent : Theme.border
                            radius: 8
                        }
                        onTextChanged: dialog.store.setCurlText(text)
                        Keys.onPressed: (event) => {
                            if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                                    && (event.modifiers & Qt.ControlModifier)) {
                                dialog.store.openCurlChoice()
                                event.accepted = true
                            }
                        }
                        Keys.onEscapePressed: dialog.store.escapePressed()
                    }
                }
                Text {
                    objectName: "curlStatus"
                    Layout.fillWidth: true
                    visible: !dialog.store.curlValid
                    text: dialog.store.curlStatus
                    color: dialog.store.curlHasError ? Theme.danger : Theme.textMuted
                    font.pixelSize: Theme.fontSizeSmall
                    wrapMode: Text.Wrap
                    Accessible.name: text
                }
                ColumnLayout {
                    objectName: "curlPreview"
                    Layout.fillWidth: true
                    visible: dialog.store.curlValid
                    spacing: Theme.spacingS
                    Text {
                        text: dialog.texts.curlPreviewHeading
                        color: Theme.textMuted
                        font.pixelSize: Theme.fontSizeCaption
                        font.weight: Font.DemiBold
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingM
                        Text {
                            objectName: "curlPreviewMethod"
                            Layout.rightMargin: Theme.spacingXs
                            text: dialog.store.curlMethod
                            color: Theme.accent
                            font.family: Theme.monoFamily
                            font.pixelSize: Theme.fontSizeSmall
                            font.weight: Font.Bold
                        }
                        Text {
                            objectName: "curlPreviewUrl"
                            Layout.fillWidth: true
                            text: dialog.store.curlUrl
                            color: Theme.text
                            font.family: Theme.monoFamily
                            font.pixelSize: Theme.fontSizeSmall
                            elide: Text.ElideRight
                            Accessible.name: text
                        }
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: Theme.spacingXs
                        Repeater {
                            model: dialog.store.curlChips
                            Rectangle {
                                required property string modelData
                                required property int index
                                objectName: "curlChip" + index
                                implicitWidth: chipText.implicitWidth + 14
                                implicitHeight: 22
                                radius: 11
                                color: Theme.bgActive
                                Accessible.role: Accessible.StaticText
                                Accessible.name: modelData
                                Text {
                                    id: chipText
                                    anchors.centerIn: parent
                                    text: parent.modelData
                                    color: Theme.text
                                    font.pixelSize: Theme.fontSizeCaption
                                }
                            }
                        }
                    }
                    Repeater {
                        model: dialog.store.curlWarnings
                        Text {
                            required property string modelData
                            Layout.fillWidth: true
                            text: modelData
                            color: Theme.warning
                            font.pixelSize: Theme.fontSizeSmall
                            wrapMode: Text.Wrap
                            Accessible.name: text
                        }
                    }
                }
                PrimaryButton {
                    objectName: "curlImportButton"
                    Layout.alignment: Qt.AlignRight
                    text: dialog.texts.curlImport
                    enabled: dialog.store.curlValid && !dialog.store.busy
                    onClicked: dialog.store.openCurlChoice()
                }
            }

            // Postman: a file chosen or dropped.
            ColumnLayout {
                spacing: Theme.spacingM
                Text {
                    Layout.fillWidth: true
                    text: dialog.texts.postmanHint
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSizeSmall
                    wrapMode: Text.Wrap
                }
                Rectangle {
                    id: postmanZone
                    objectName: "postmanDropZone"
                    property bool dragOver: false
                    Layout.fillWidth: true
                    Layout.preferredHeight: 132
                    radius: 10
                    color: dragOver ? Theme.bgActive : (zoneArea.containsMouse ? Theme.bgHover : "transparent")
                    border.color: dragOver ? Theme.accent : Theme.border
                    border.width: dragOver ? 2 : 1
                    enabled: !dialog.store.busy
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: dialog.store.busy ? dialog.texts.importing : dialog.texts.postmanDrop
                    Accessible.onPressAction: fileChooser.open()
                    Keys.onSpacePressed: fileChooser.open()
                    Keys.onReturnPressed: fileChooser.open()
                    Column {
                        anchors.centerIn: parent
                        spacing: Theme.spacingXs
                        Text {
                            objectName: "postmanDropLabel"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: dialog.store.busy ? dialog.texts.importing : dialog.texts.postmanDrop
                            color: Theme.text
                            font.pixelSize: Theme.fontSizeBody
                            font.weight: Font.DemiBold
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: dialog.texts.postmanDropLine
                            color: Theme.textMuted
                            font.pixelSize: Theme.fontSizeSmall
                        }
                    }
                    MouseArea {
                        id: zoneArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: fileChooser.open()
                    }
                    DropArea {
                        anchors.fill: parent
                        enabled: !dialog.store.busy
                        onEntered: (drag) => {
                            postmanZone.dragOver = drag.hasUrls
                            drag.accepted = drag.hasUrls
                        }
                        onExited: postmanZone.dragOver = false
                        onDropped: (drop) => {
                            postmanZone.dragOver = false
                            if (drop.hasUrls && drop.urls.length > 0) {
                                drop.accept(Qt.CopyAction)
                                dialog.store.importPostmanFile(drop.urls[0])
                            }
                        }
                    }
                }
                FileChooser {
                    id: fileChooser
                    title: dialog.texts.postmanChooserTitle
                    nameFilters: [dialog.texts.postmanFilter]
                    onChosen: (file) => dialog.store.importPostmanFile(file)
                }
            }

            // Swagger: an address to find the document from.
            ColumnLayout {
                spacing: Theme.spacingM
                Text {
                    Layout.fillWidth: true
                    text: dialog.texts.swaggerHint
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSizeSmall
                    wrapMode: Text.Wrap
                }
                Text {
                    text: dialog.texts.swaggerLabel
                    color: Theme.text
                    font.pixelSize: Theme.fontSizeSmall
                    font.weight: Font.DemiBold
                }
                TextField {
                    id: swaggerField
                    objectName: "swaggerUrl"
                    Layout.fillWidth: true
                    placeholderText: dialog.texts.swaggerPlaceholder
                    placeholderTextColor: Theme.textMuted
                    color: Theme.text
                    font.pixelSize: Theme.fontSizeBody
                    readOnly: dialog.store.busy
                    Accessible.name: dialog.texts.swaggerLabel
                    background: Rectangle {
                        color: Theme.bgSidebar
                        border.color: swaggerField.activeFocus ? Theme.accent : Theme.border
                        radius: 8
                    }
                    onAccepted: dialog.store.startSwaggerImport(text)
                    Keys.onEscapePressed: dialog.store.escapePressed()
                }
                RowLayout {
                    objectName: "swaggerStatus"
                    Layout.fillWidth: true
                    visible: dialog.store.busy && dialog.store.importTab === "swagger"
                    spacing: Theme.spacingM
                    BusyIndicatorRing { running: parent.visible }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingXxs
                        Text {
                            text: dialog.texts.swaggerFetching
                            color: Theme.text
                            font.pixelSize: Theme.fontSizeBody
                            font.weight: Font.DemiBold
                        }
                        Text {
                            Layout.fillWidth: true
                            text: dialog.texts.swaggerFetchingLine
                            color: Theme.textMuted
                            font.pixelSize: Theme.fontSizeSmall
                            wrapMode: Text.Wrap
                        }
                    }
                }
                Rectangle {
                    objectName: "swaggerAlert"
                    Layout.fillWidth: true
                    visible: dialog.store.swaggerError !== ""
                    implicitHeight: alertColumn.implicitHeight + 2 * Theme.spacingL
                    radius: 8
                    color: Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.08)
                    border.color: Theme.danger
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: dialog.texts.swaggerFailedTitle
                    ColumnLayout {
                        id: alertColumn
                        anchors.fill: parent
                        anchors.margins: Theme.spacingL
                        spacing: Theme.spacingXs
                        Text {
                            text: dialog.texts.swaggerFailedTitle
                            color: Theme.danger
                            font.pixelSize: Theme.fontSizeBody
                            font.weight: Font.DemiBold
                        }
                        // Preformatted: the list of what was tried keeps its lines.
                        Text {
                            objectName: "swaggerErrorText"
                            Layout.fillWidth: true
                            text: dialog.store.swaggerError
                            textFormat: Text.PlainText
                            color: Theme.text
                            font.family: Theme.monoFamily
                            font.pixelSize: Theme.fontSizeCaption
                            wrapMode: Text.WrapAnywhere
                            Accessible.name: text
                        }
                    }
                }
                PrimaryButton {
                    objectName: "swaggerImportButton"
                    Layout.alignment: Qt.AlignRight
                    text: dialog.store.busy ? dialog.texts.importing : dialog.texts.swaggerImport
                    enabled: !dialog.store.busy && swaggerField.text.trim() !== ""
                    onClicked: dialog.store.startSwaggerImport(swaggerField.text)
                }
            }
        }
    }

    CurlChoiceDialog {
        store: dialog.store
    }
}
