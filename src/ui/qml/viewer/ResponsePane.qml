// The response viewer under the request editor: the active tab's send state, the pane bar with
// the summary, find, banners, the five panes and the failure strip.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vexlo

Rectangle {
    id: pane
    objectName: "responsePane"
    required property AppState appState
    readonly property ResponseViewer viewer: appState.viewer
    readonly property string state_: viewer.viewState
    readonly property bool showsResponse: state_ === "response"
    color: Theme.bg

    // The colours the Pretty pane's text is drawn in, by role (key, string, number, keyword,
    // comment, tag, attribute name, attribute value, declaration).
    Binding {
        target: pane.viewer
        property: "codePalette"
        value: [String(Theme.info), String(Theme.codeStr), String(Theme.codeNum), String(Theme.codeKw),
                String(Theme.codeCmt), String(Theme.accent), String(Theme.codeKw), String(Theme.codeStr),
                String(Theme.codeCmt)]
    }

    // Mod+F finds in the response while the user works in this pane; elsewhere it searches the
    // requests (the title bar's search).
    Shortcut {
        sequences: ViewerTexts.findSequences
        enabled: pane.showsResponse && pane.visible && pane.appState.palette.findInResponse
        onActivated: {
            pane.viewer.openFind()
            findField.forceActiveFocus()
            findField.selectAll()
        }
    }

    FileChooser {
        id: saveDialog
        dialogName: "saveDialog"
        saving: true
        title: ViewerTexts.saveTip
        onChosen: (file) => pane.viewer.saveTo(String(file))
    }
    // Offers "response.txt" in the downloads folder each time.
    function openSaveDialog() {
        saveDialog.open(ViewerTexts.saveFolder, ViewerTexts.saveFolder + "/" + ViewerTexts.saveFileName)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        visible: pane.state_ === "sending" || pane.showsResponse

        // Pane bar: the five panes, the summary, find / copy / save.
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.barHeight
            color: Theme.bgSidebar
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: Theme.spacingM
                anchors.rightMargin: Theme.spacingM
                spacing: Theme.spacingXs

                // The pane buttons give way first when the pane is narrow (a zoomed window, a wide
                // sidebar): they scroll sideways (drag or wheel), and the summary and the buttons stay in reach.
                Item {
                    Layout.fillWidth: true
                    Layout.maximumWidth: paneRow.implicitWidth
                    Layout.preferredHeight: 28
                    Flickable {
                        id: paneStrip
                        objectName: "paneStrip"
                        anchors.fill: parent
                        contentWidth: paneRow.implicitWidth
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        interactive: contentWidth > width
                        // The mouse wheel scrolls the strip sideways.
                        WheelHandler {
                            onWheel: (event) => {
                                const delta = event.angleDelta.x !== 0 ? event.angleDelta.x : event.angleDelta.y
                                paneStrip.contentX = Math.max(0, Math.min(paneStrip.contentWidth - paneStrip.width,
                                                                          paneStrip.contentX - delta / 2))
                            }
                        }
                        Row {
                            id: paneRow
                            spacing: Theme.spacingXs
                            Repeater {
                                model: ViewerTexts.panes
                                delegate: Rectangle {
                                    id: paneButton
                                    required property var modelData
                                    readonly property bool selected: pane.viewer.responsePane === modelData.id
                                    readonly property bool isTests: modelData.id === "tests"
                                    objectName: "paneButton:" + modelData.id
                                    enabled: pane.showsResponse
                                    implicitWidth: buttonRow.implicitWidth + 2 * Theme.spacingM
                                    implicitHeight: 28
                                    radius: 6
                                    color: selected ? Theme.bgActive : (buttonArea.containsMouse ? Theme.bgHover : "transparent")
                                    opacity: enabled ? 1 : 0.5
                                    Accessible.role: Accessible.PageTab
                                    Accessible.name: modelData.label
                                    Accessible.selected: selected
                                    Accessible.onPressAction: pane.viewer.setResponsePane(modelData.id)
                                    Row {
                                        id: buttonRow
                                        anchors.centerIn: parent
                                        spacing: Theme.spacingXs
                                        Text {
                                            text: paneButton.modelData.label
                                            color: paneButton.selected ? Theme.text : Theme.textMuted
                                            font.pixelSize: Theme.fontSizeSmall
                                            font.weight: Font.Medium
                                        }
                                        Text {
                                            objectName: "testsBadge"
                                            visible: paneButton.isTests && pane.viewer.testsBadge !== "" && pane.showsResponse
                                            text: pane.viewer.testsBadge
                                            color: pane.viewer.testsFailed ? Theme.danger : Theme.success
                                            font.pixelSize: Theme.fontSizeCaption
                                            font.weight: Font.DemiBold
                                        }
                                    }
                                    MouseArea {
                                        id: buttonArea
                                        anchors.fill: parent
                                        hoverEnabled: true
                                        onClicked: pane.viewer.setResponsePane(paneButton.modelData.id)
                                    }
                                }
                            }
                        }
                    }
                    // Fades over a clipped end show that more buttons are there.
                    Rectangle {
                        visible: paneStrip.contentX > 1
                        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                        width: 24
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: Theme.bgSidebar }
                            GradientStop { position: 1; color: "transparent" }
                        }
                    }
                    Rectangle {
                        visible: paneStrip.contentX < paneStrip.contentWidth - paneStrip.width - 1
                        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
                        width: 24
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: "transparent" }
                            GradientStop { position: 1; color: Theme.bgSidebar }
                        }
                    }
                }
                Item { Layout.fillWidth: true }

                Row {
                    objectName: "responseSummary"
                    visible: pane.showsResponse
                    spacing: Theme.spacingL
                    Accessible.role: Accessible.StaticText
                    Accessible.name: ViewerTexts.summaryLabel
                    Text {
                        objectName: "responseStatus"
                        text: pane.viewer.statusText
                        color: Theme.statusColor(pane.viewer.statusClass, Theme.dark)
                        font.pixelSize: Theme.fontSizeSmall
                        font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: "responseLatency"
                        text: pane.viewer.latencyText
                        color: Theme.textMuted
                        font.pixelSize: Theme.fontSizeSmall
                    }
                    Text {
                        objectName: "responseSize"
                        text: pane.viewer.sizeText
                        color: Theme.textMuted
                        font.pixelSize: Theme.fontSizeSmall
                    }
                }

                IconButton {
                    objectName: "findButton"
                    enabled: pane.showsResponse
                    opacity: enabled ? 1 : 0.5
                    icon: "search"
                    label: ViewerTexts.findPlaceholder
                    tip: ViewerTexts.findTip
                    checkable: true
                    checked: pane.viewer.findOpen
                    onClicked: {
                        pane.viewer.toggleFind()
                        if (pane.viewer.findOpen) findField.forceActiveFocus()
                    }
                }
                IconButton {
                    objectName: "copyButton"
                    enabled: pane.showsResponse && pane.viewer.canCopy
                    opacity: enabled ? 1 : 0.5
                    icon: pane.viewer.copied ? "check" : "copy"
                    label: pane.viewer.copyTip
                    tip: pane.viewer.copyTip
                    onClicked: if (enabled) pane.viewer.copyBody()
                }
                IconButton {
                    objectName: "saveButton"
                    enabled: pane.showsResponse
                    opacity: enabled ? 1 : 0.5
                    icon: "download"
                    label: ViewerTexts.saveTip
                    tip: ViewerTexts.saveTip
                    onClicked: if (enabled) pane.openSaveDialog()
                }
            }
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.border }
        }

        // Find bar.
        Rectangle {
            objectName: "findBar"
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? Theme.controlHeight + Theme.spacingS : 0
            visible: pane.showsResponse && pane.viewer.findOpen
            color: Theme.bgSidebar
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: Theme.spacingM
                anchors.rightMargin: Theme.spacingM
                spacing: Theme.spacingXs
                TextField {
                    id: findField
                    objectName: "findField"
                    Layout.preferredWidth: 260
                    Layout.preferredHeight: Theme.controlHeight - 6
                    placeholderText: ViewerTexts.findPlaceholder
                    placeholderTextColor: Theme.textMuted
                    color: Theme.text
                    font.pixelSize: Theme.fontSizeBody
                    selectionColor: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
                    selectedTextColor: Theme.text
                    leftPadding: Theme.spacingS
                    Accessible.name: ViewerTexts.findPlaceholder
                    text: pane.viewer.findQuery
                    onTextEdited: pane.viewer.setFindQuery(text)
                    Keys.onReturnPressed: (event) => {
                        if (event.modifiers & Qt.ShiftModifier) pane.viewer.previousMatch(); else pane.viewer.nextMatch()
                    }
                    Keys.onEnterPressed: (event) => {
                        if (event.modifiers & Qt.ShiftModifier) pane.viewer.previousMatch(); else pane.viewer.nextMatch()
                    }
                    Keys.onEscapePressed: pane.viewer.closeFind()
                    background: Rectangle {
                        radius: 6
                        color: Theme.bg
                        border.color: findField.activeFocus ? Theme.accent : Theme.border
                    }
                }
                Text {
                    objectName: "findCounter"
                    Layout.leftMargin: Theme.spacingS
                    text: pane.viewer.findCounter
                    color: pane.viewer.matchCount === 0 ? Theme.textMuted : Theme.text
                    font.pixelSize: Theme.fontSizeSmall
                }
                IconButton {
                    objectName: "previousMatch"
                    icon: "chevron-up"
                    label: ViewerTexts.previousMatch
                    tip: ViewerTexts.previousMatch
                    onClicked: pane.viewer.previousMatch()
                }
                IconButton {
                    objectName: "nextMatch"
                    icon: "chevron-down"
                    label: ViewerTexts.nextMatch
                    tip: ViewerTexts.nextMatch
                    onClicked: pane.viewer.nextMatch()
                }
                Item { Layout.fillWidth: true }
                IconButton {
                    objectName: "closeFind"
                    icon: "close"
                    label: ViewerTexts.closeFind
                    tip: ViewerTexts.closeFind
                    onClicked: pane.viewer.closeFind()
                }
            }
        }

        // Banner: truncated view, preparing, or the full-file note.
        Rectangle {
            objectName: "responseBanner"
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? bannerRow.implicitHeight + 2 * Theme.spacingS : 0
            visible: pane.showsResponse && pane.viewer.bannerKind !== ""
            color: Qt.rgba(Theme.info.r, Theme.info.g, Theme.info.b, 0.10)
            ColumnLayout {
                id: bannerRow
                anchors.fill: parent
                anchors.margins: Theme.spacingS
                anchors.leftMargin: Theme.spacingXl
                spacing: Theme.spacingXs
                Text {
                    objectName: "bannerText"
                    Layout.fillWidth: true
                    visible: pane.viewer.bannerKind !== "truncated"
                    text: pane.viewer.bannerText
                    color: Theme.text
                    wrapMode: Text.Wrap
                    font.pixelSize: Theme.fontSizeSmall
                }
                Text {
                    objectName: "showFullResponse"
                    visible: pane.viewer.bannerKind === "truncated"
                    text: pane.viewer.bannerText
                    color: Theme.link
                    font.pixelSize: Theme.fontSizeSmall
                    font.underline: fullArea.containsMouse
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    Accessible.onPressAction: pane.viewer.expandResponseBody(pane.appState.tabs.activeTabId)
                    MouseArea {
                        id: fullArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: pane.viewer.expandResponseBody(pane.appState.tabs.activeTabId)
                    }
                }
                ProgressBar {
                    Layout.fillWidth: true
                    visible: pane.viewer.bannerKind === "preparing"
                    indeterminate: true
                }
            }
        }

        // The panes.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: pane.showsResponse
            readonly property string current: pane.viewer.responsePane

            Text {
                objectName: "paneBusy"
                anchors.centerIn: parent
                visible: pane.viewer.paneBusyText !== "" && (parent.current === "pretty" || parent.current === "raw")
                text: pane.viewer.paneBusyText
                color: Theme.textMuted
                font.pixelSize: Theme.fontSizeBody
            }

            ColumnLayout {
                anchors.fill: parent
                spacing: 0
                visible: parent.current === "pretty" && pane.viewer.paneBusyText === ""
                Text {
                    objectName: "prettyNotice"
                    Layout.fillWidth: true
                    Layout.margins: Theme.spacingM
                    visible: pane.viewer.prettyNotice !== ""
                    text: pane.viewer.prettyNotice
                    color: Theme.warning
                    wrapMode: Text.Wrap
                    font.pixelSize: Theme.fontSizeSmall
                }
                TextBlocksView {
                    objectName: "prettyView"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    blocks: pane.viewer.prettyBlocks
                    searched: parent.visible
                    currentBlock: searched ? pane.viewer.currentMatchBlock : -1
                    currentStart: pane.viewer.currentMatchStart
                }
            }

            TextBlocksView {
                objectName: "rawView"
                anchors.fill: parent
                visible: parent.current === "raw" && pane.viewer.paneBusyText === ""
                blocks: pane.viewer.rawBlocks
                searched: visible
                currentBlock: searched ? pane.viewer.currentMatchBlock : -1
                currentStart: pane.viewer.currentMatchStart
            }

            // Preview: notice, image, JSON tree, HTML, or the Pretty rendering.
            Item {
                objectName: "previewView"
                anchors.fill: parent
                visible: parent.current === "preview"
                readonly property string kind: pane.viewer.previewKind

                Text {
                    objectName: "previewNotice"
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 48, 460)
                    visible: parent.kind === "notice"
                    text: pane.viewer.previewNotice
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSizeBody
                }
                Image {
                    objectName: "previewImage"
                    anchors.fill: parent
                    anchors.margins: Theme.spacingXl
                    visible: parent.kind === "image"
                    source: visible ? pane.viewer.previewImage : ""
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    // A response's image is shown once: kept out of Qt's process-wide image cache,
                    // it goes with the pane instead of staying in memory until exit.
                    cache: false
                    horizontalAlignment: Image.AlignLeft
                    verticalAlignment: Image.AlignTop
                }
                JsonTreeView {
                    objectName: "jsonTree"
                    anchors.fill: parent
                    anchors.topMargin: Theme.spacingS
                    visible: parent.kind === "tree"
                    tree: pane.viewer.jsonTree
                    currentRow: visible ? pane.viewer.currentMatchBlock : -1
                }
                Flickable {
                    id: htmlFlick
                    objectName: "previewHtml"
                    anchors.fill: parent
                    visible: parent.kind === "html"
                    clip: true
                    contentWidth: width
                    contentHeight: htmlDocument.documentHeight + 2 * Theme.spacingXl
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}
                    // Scripts never run and the viewer has disarmed every outside reference. The
                    // page is laid out off the UI thread; the item stays over the viewport and
                    // paints the part of the page scrolled into it.
                    HtmlDocumentView {
                        id: htmlDocument
                        objectName: "previewHtmlDocument"
                        x: Theme.spacingXl
                        y: htmlFlick.contentY
                        width: htmlFlick.width - 2 * Theme.spacingXl
                        height: htmlFlick.height
                        contentY: htmlFlick.contentY - Theme.spacingXl
                        html: htmlFlick.visible ? pane.viewer.previewHtml : ""
                        textColor: Theme.text
                        linkColor: Theme.accent
                        font.pixelSize: Theme.fontSizeBody
                    }
                    BusyIndicatorRing {
                        x: (htmlFlick.width - width) / 2
                        y: htmlFlick.contentY + (htmlFlick.height - height) / 2
                        running: htmlDocument.busy && htmlDocument.documentHeight === 0
                        visible: running
                    }
                }
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0
                    visible: parent.kind === "pretty"
                    Text {
                        objectName: "previewPrettyNotice"
                        Layout.fillWidth: true
                        Layout.margins: Theme.spacingM
                        visible: pane.viewer.previewNotice !== ""
                        text: pane.viewer.previewNotice
                        color: Theme.warning
                        wrapMode: Text.Wrap
                        font.pixelSize: Theme.fontSizeSmall
                    }
                    TextBlocksView {
                        objectName: "previewPretty"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        blocks: pane.viewer.prettyBlocks
                        searched: parent.visible && parent.parent.visible
                        currentBlock: searched ? pane.viewer.currentMatchBlock : -1
                        currentStart: pane.viewer.currentMatchStart
                    }
                }
            }

            HeadersView {
                objectName: "headersView"
                anchors.fill: parent
                visible: parent.current === "headers"
                viewer: pane.viewer
            }
            TestResultsView {
                objectName: "testsView"
                anchors.fill: parent
                visible: parent.current === "tests"
                appState: pane.appState
            }
        }

        // A post-response script failed: the explanation in one line under the response.
        Rectangle {
            objectName: "errorStrip"
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? stripText.implicitHeight + 2 * Theme.spacingS : 0
            visible: pane.showsResponse && pane.viewer.errorLine !== ""
            color: Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.12)
            Text {
                id: stripText
                anchors.fill: parent
                anchors.margins: Theme.spacingS
                anchors.leftMargin: Theme.spacingXl
                text: pane.viewer.errorLine
                color: Theme.danger
                elide: Text.ElideRight
                font.pixelSize: Theme.fontSizeSmall
            }
        }

        // Sending: spinner, "Working…" and the elapsed time.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: pane.state_ === "sending"
            Column {
                anchors.centerIn: parent
                spacing: Theme.spacingM
                BusyIndicatorRing {
                    anchors.horizontalCenter: parent.horizontalCenter
                    running: parent.parent.visible
                }
                Text {
                    objectName: "workingText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: ViewerTexts.working
                    color: Theme.text
                    font.pixelSize: Theme.fontSizeBody
                }
                Text {
                    objectName: "elapsedText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: pane.viewer.elapsedText
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSizeSmall
                }
            }
        }
    }

    // A failed send without a response: what went wrong and what to do.
    ColumnLayout {
        objectName: "errorExplanation"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)
        visible: pane.state_ === "error"
        spacing: Theme.spacingM
        Text {
            objectName: "errorTitle"
            Layout.alignment: Qt.AlignHCenter
            text: pane.viewer.errorTitle
            color: Theme.danger
            font.pixelSize: Theme.fontSizeSubtitle
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "errorDetail"
            Layout.fillWidth: true
            visible: text !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: pane.viewer.errorDetail
            color: Theme.text
            font.family: Theme.monoFamily
            font.pixelSize: Theme.fontSizeSmall
        }
        Text {
            objectName: "errorHint"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: pane.viewer.errorHint
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeBody
        }
    }

    // Nothing sent yet.
    ColumnLayout {
        objectName: "idleHint"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 460)
        visible: pane.state_ === "idle"
        spacing: Theme.spacingS
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: ViewerTexts.idleTitle
            color: Theme.text
            font.pixelSize: Theme.fontSizeBody
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: ViewerTexts.idleHint
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeSmall
        }
    }

    Rectangle { anchors.top: parent.top; width: parent.width; height: 1; color: Theme.border }
}
