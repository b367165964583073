// The window's own title bar: product mark, menu bar, drag area, request search, theme toggle and
// caption buttons.
import QtQuick
import QtQuick.Layouts
import Vexlo

Rectangle {
    id: bar
    objectName: "titleBar"
    required property WindowContext windowContext
    required property AppState appState

    implicitHeight: Theme.barHeight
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
        anchors.leftMargin: Theme.spacingXl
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
                enabled: bar.appState.palette.searchExpanded
            }
        }

        RequestSearch {
            store: bar.appState.palette
            windowContext: bar.windowContext
        }

        EnvironmentSwitcher { appState: bar.appState }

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
            label: "History"
            tip: "History"
            checkable: true
            checked: bar.appState.frame.historyOpen
            onClicked: bar.appState.frame.setHistoryOpen(!bar.appState.frame.historyOpen)
        }

        IconButton {
            objectName: "themeToggle"
            icon: Theme.dark ? "sun" : "moon"
            label: "Toggle theme"
            tip: Theme.dark ? "Switch to light mode" : "Switch to dark mode"
            onClicked: bar.appState.frame.toggleTheme()
        }

        Item { implicitWidth: 4 }

        CaptionButton {
            objectName: "minimizeButton"
            Accessible.name: "Minimize"
            glyph: "minimize"
            onClicked: bar.windowContext.minimize()
        }
        CaptionButton {
            objectName: "maximizeButton"
            Accessible.name: "Maximize"
            glyph: bar.windowContext.maximized ? "restore" : "maximize"
            onClicked: bar.windowContext.toggleMaximize()
        }
        CaptionButton {
            objectName: "closeButton"
            Accessible.name: "Close"
            glyph: "close"
            danger: true
            onClicked: bar.windowContext.close()
        }
    }
}
