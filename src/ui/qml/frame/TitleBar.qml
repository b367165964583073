// The window's own title bar: product mark, menu bar, drag area and caption buttons.
import QtQuick
import QtQuick.Layouts
import Vexlo

Rectangle {
    id: bar
    objectName: "titleBar"
    required property WindowContext windowContext

    height: 44
    color: "#121317"

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: "#23262e"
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
        anchors.leftMargin: 12
        spacing: 8

        Rectangle {
            objectName: "productLogo"
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            radius: 5
            color: "#6ea8fe"
            Text {
                anchors.centerIn: parent
                text: "V"
                color: "#0b1220"
                font.pixelSize: 12
                font.bold: true
            }
        }

        Text {
            objectName: "productName"
            text: bar.windowContext.productName
            color: "#eceef2"
            font.pixelSize: 13
            font.weight: Font.DemiBold
            Accessible.name: text
        }

        AppMenuBar {
            Layout.leftMargin: 8
            Layout.fillHeight: true
            windowContext: bar.windowContext
        }

        Item { Layout.fillWidth: true; Layout.fillHeight: true }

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
