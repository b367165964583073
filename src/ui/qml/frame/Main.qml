// Per-window root: applies the shared zoom and holds the frame (title bar, content, status bar).
import QtQuick
import Vexlo

Item {
    id: root
    objectName: "windowRoot"

    required property WindowContext windowContext

    // Zoom scales the whole interface like a web view's zoom: the content is laid out at
    // (window size / zoom) and scaled up.
    Item {
        id: zoomed
        width: root.width / root.windowContext.zoom
        height: root.height / root.windowContext.zoom
        scale: root.windowContext.zoom
        transformOrigin: Item.TopLeft

        Rectangle {
            anchors.fill: parent
            color: "#0e0f12"
        }

        TitleBar {
            id: titleBar
            anchors { left: parent.left; right: parent.right; top: parent.top }
            windowContext: root.windowContext
        }

        Text {
            objectName: "loadingText"
            anchors.centerIn: parent
            text: "Loading…"
            color: "#8b90a0"
            font.pixelSize: 13
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        StatusBar {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        }
    }

    WindowResizeEdges {
        anchors.fill: parent
        windowContext: root.windowContext
        enabled: !root.windowContext.maximized && !root.windowContext.fullScreen
    }
}
