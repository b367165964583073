// The window's own title bar: product mark, menu bar, drag area, the view-only badge, the action
// group (request search, environment switcher, import, history, theme) and the caption buttons.
import QtQuick
import QtQuick.Layouts
import Vexlo

Rectangle {
    id: bar
    objectName: "titleBar"
    required property WindowContext windowContext
    required property AppState appState
    readonly property PaletteStore store: appState.palette
    // macOS keeps its own window buttons at the left, in a taller bar; elsewhere the bar draws
    // caption buttons at the right.
    readonly property bool macos: ShortcutTexts.os === "macos"

    implicitHeight: macos ? 52 : Theme.barHeight
    color: Theme.bgSidebar

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: Theme.border
    }

    // The whole bar moves the window, except where a control sits on top of it.
    Item {
        anchors.fill: parent
        DragHandler {
            target: null
            grabPermissions: PointerHandler.CanTakeOverFromAnything
            onActiveChanged: if (active) bar.windowContext.startSystemMove()
        }
        TapHandler {
            onDoubleTapped: bar.windowContext.toggleMaximize()
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: bar.macos ? (bar.windowContext.fullScreen ? 16 : 96) : Theme.spacingXl
        spacing: Theme.spacingM

        Rectangle {
            objectName: "productLogo"
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            radius: 5
            color: Theme.accent
            Text {
                anchors.centerIn: parent
                text: "V"
                color: Theme.accentFg
                font.pixelSize: Theme.fontSizeSmall
                font.weight: Font.Bold
            }
        }

        Text {
            objectName: "productName"
            text: bar.windowContext.productName
            color: Theme.text
            font.pixelSize: Theme.fontSizeBody
            font.weight: Font.DemiBold
            Accessible.name: text
        }

        AppMenuBar {
            Layout.leftMargin: Theme.spacingM
            Layout.fillHeight: true
            windowContext: bar.windowContext
        }

        // The flexible part of the drag area. While the request search is expanded it takes
        // presses itself (they collapse the search) instead of moving the window.
        Item {
            objectName: "titleBarSpace"
            Layout.fillWidth: true
            Layout.fillHeight: true
            MouseArea {
                anchors.fill: parent
                enabled: bar.store.searchExpanded
            }
        }

        RowLayout {
            id: actions
            objectName: "titleBarActions"
            Layout.rightMargin: bar.macos ? Theme.spacingXl : 0
            spacing: Theme.spacingXs

            RequestSearch {
                Layout.rightMargin: Theme.spacingXs
                store: bar.store
                windowContext: bar.windowContext
            }

            EnvironmentSwitcher { appState: bar.appState }

            Rectangle {
                objectName: "titleBarDivider"
                Layout.leftMargin: Theme.spacingXs
                Layout.rightMargin: Theme.spacingXs
                implicitWidth: 1
                implicitHeight: 18
                color: Theme.border
            }

            IconButton {
                objectName: "importButton"
                icon: "import"
                label: bar.appState.imports.texts.titleBarImport
                tip: bar.appState.imports.texts.titleBarImportTip
                onClicked: bar.appState.imports.setImportOpen(true, "curl")
            }

            IconButton {
                objectName: "historyToggle"
                icon: "history"
                label: FrameTexts.history
                tip: FrameTexts.history
                checkable: true
                checked: bar.appState.frame.historyOpen
                onClicked: bar.appState.frame.setHistoryOpen(!bar.appState.frame.historyOpen)
            }

            IconButton {
                objectName: "themeToggle"
                icon: Theme.dark ? "sun" : "moon"
                label: FrameTexts.toggleTheme
                tip: FrameTexts.themeTip(Theme.dark)
                onClicked: bar.appState.frame.toggleTheme()
            }
        }

        Item { implicitWidth: 4; visible: !bar.macos }

        CaptionButton {
            objectName: "minimizeButton"
            visible: !bar.macos
            Accessible.name: FrameTexts.minimize
            glyph: "minimize"
            onClicked: bar.windowContext.minimize()
        }
        CaptionButton {
            objectName: "maximizeButton"
            visible: !bar.macos
            Accessible.name: FrameTexts.maximize
            glyph: bar.windowContext.maximized ? "restore" : "maximize"
            onClicked: bar.windowContext.toggleMaximize()
        }
        CaptionButton {
            objectName: "closeButton"
            visible: !bar.macos
            Accessible.name: FrameTexts.close
            glyph: "close"
            danger: true
            onClicked: bar.windowContext.close()
        }
    }

    // Centred over the whole bar, whatever the controls beside it take.
    Rectangle {
        objectName: "viewOnlyBadge"
        anchors.centerIn: parent
        visible: bar.appState.viewOnly
        implicitWidth: badgeText.implicitWidth + 2 * Theme.spacingM
        implicitHeight: 22
        radius: 11
        color: Qt.rgba(Theme.warning.r, Theme.warning.g, Theme.warning.b, 0.14)
        border.color: Qt.rgba(Theme.warning.r, Theme.warning.g, Theme.warning.b, 0.5)
        Accessible.role: Accessible.StaticText
        Accessible.name: FrameTexts.viewOnly
        Accessible.description: FrameTexts.viewOnlyTip
        Text {
            id: badgeText
            anchors.centerIn: parent
            text: FrameTexts.viewOnly
            color: Theme.warning
            font.pixelSize: Theme.fontSizeSmall
            font.weight: Font.DemiBold
        }
        HoverHandler { id: badgeHover }
        Tip {
            text: FrameTexts.viewOnlyTip
            shown: badgeHover.hovered
        }
    }
}
