// Per-window root: theme, shared zoom, the frame, notifications and overlays; hydrates on mount.
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vexlo

Item {
    id: root
    objectName: "windowRoot"

    required property WindowContext windowContext
    readonly property AppState appState: windowContext.appState
    readonly property FrameState frame: appState.frame

    // The palette is right from the first frame: before hydration it follows the stored key or
    // the system preference, as hydration will.
    Binding {
        target: Theme
        property: "name"
        value: root.frame.hydrated ? root.frame.theme : root.frame.themeFromPreferences()
    }

    // Menus and tooltips live in the window's overlay, outside the zoomed content below: the
    // window context gives the overlay the same zoom.
    readonly property Item popupLayer: T.Overlay.overlay
    Binding {
        target: root.windowContext
        property: "overlay"
        value: root.popupLayer
    }

    // Rendering failures below the frame show the error screen instead of a broken window.
    readonly property url bodyUrl: Qt.resolvedUrl("FrameBody.qml")
    property bool bodyReady: false
    property string renderError: ""
    // Compiles the body up front to learn whether it can be made; the engine keeps the compiled
    // type for the loader below. (The component itself is not kept: held by a property, its
    // collection when the engine ends re-ran the loader's binding in a window being torn down.)
    function buildBody() {
        const component = Qt.createComponent(bodyUrl)
        if (component.status === Component.Error) {
            renderError = component.errorString()
            console.error("render failed:", renderError)
            bodyReady = false
        } else {
            renderError = ""
            bodyReady = true
        }
    }

    Component.onCompleted: {
        buildBody()
        appState.hydrate()
    }

    Item {
        id: zoomed
        objectName: "zoomedContent"
        // Zoom works like a web view's: the frame is laid out at (window size / zoom) and scaled.
        width: root.width / root.windowContext.zoom
        height: root.height / root.windowContext.zoom
        scale: root.windowContext.zoom
        transformOrigin: Item.TopLeft

        Rectangle {
            anchors.fill: parent
            color: Theme.bg
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            TitleBar {
                Layout.fillWidth: true
                windowContext: root.windowContext
                appState: root.appState
            }

            Loader {
                id: bodyLoader
                objectName: "frameBody"
                Layout.fillWidth: true
                Layout.fillHeight: true
                active: root.frame.hydrated && root.bodyReady && root.renderError === ""
                // The body is made with its state: made without it, every binding ran once against
                // nothing (and views meant for an empty workspace were built and torn down).
                onActiveChanged: if (active) setSource(root.bodyUrl, { appState: root.appState })
                visible: active
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: !root.frame.hydrated
                Text {
                    objectName: "loadingText"
                    anchors.centerIn: parent
                    text: "Loading…"
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSizeBody
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            ErrorScreen {
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: root.frame.hydrated && root.renderError !== ""
                message: root.renderError
                onRetry: root.buildBody()
            }

            StatusBar {
                Layout.fillWidth: true
                frame: root.frame
            }
        }

        ToastHost {
            anchors.fill: parent
            toasts: root.appState.toasts
        }

        // The import dialog is made the first time it is asked for, so start-up never builds it.
        ViewLoader {
            id: importLoader
            active: false
            view: "../import/ImportDialog.qml"
            initial: ({ store: root.appState.imports })
        }
        Binding {
            target: importLoader
            property: "active"
            value: true
            when: root.appState.imports.importOpen
            restoreMode: Binding.RestoreNone
        }

        // The palette is made the first time it opens, so start-up never builds it, and kept.
        ViewLoader {
            id: paletteLoader
            objectName: "paletteLoader"
            anchors.fill: parent
            active: false
            view: "../palette/CommandPalette.qml"
            initial: ({ store: root.appState.palette })
            onLoaded: item.takeFocus()
        }
        Binding {
            target: paletteLoader
            property: "active"
            value: true
            when: root.appState.palette.paletteOpen
            restoreMode: Binding.RestoreNone
        }

        BusyOverlay {
            objectName: "workspaceSwitchOverlay"
            anchors.fill: parent
            visible: root.frame.workspaceSwitching
            title: root.frame.workspaceSwitchTitle
            detail: "Syncing collections and requests from the cloud. This may take a moment on slower networks."
        }

        BusyOverlay {
            objectName: "signingOutOverlay"
            anchors.fill: parent
            visible: root.frame.signingOut
            title: "Signing out…"
            detail: "Finishing sync and clearing your session. This usually takes a moment."
        }

        // Files dragged in from outside are refused, so a drop never replaces what is shown.
        DropArea {
            anchors.fill: parent
            keys: ["text/uri-list"]
            onEntered: (drag) => { drag.accepted = false }
        }

        LayoutShortcuts {
            frame: root.frame
        }
        TabShortcuts {
            // Only once the tabs exist: before start-up finishes there is nothing to act on.
            enabled: root.frame.hydrated
            tabs: root.appState.tabs
        }
        RequestShortcuts {
            enabled: root.frame.hydrated
            appState: root.appState
        }
        PaletteShortcuts {
            enabled: root.frame.hydrated
            appState: root.appState
        }
    }

    // Whether a press landed in the response pane: there Mod+F finds in the response. The pane
    // exists only while a response shows; it is looked up once and forgotten when it goes.
    property Item responsePaneItem: null
    function findNamed(item, name) {
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found) return found
        }
        return null
    }
    function pressedInResponse(position) {
        if (root.appState.viewer.viewState !== "response" || root.appState.palette.paletteOpen) return false
        if (!responsePaneItem) responsePaneItem = findNamed(zoomed, "responsePane")
        const pane = responsePaneItem
        if (!pane || !pane.visible) return false
        const local = pane.mapFromItem(null, position.x, position.y)
        return local.x >= 0 && local.y >= 0 && local.x < pane.width && local.y < pane.height
    }
    Connections {
        target: root.windowContext
        function onPointerPressed(position) {
            root.appState.palette.findInResponse = root.pressedInResponse(position)
        }
    }

    WindowResizeEdges {
        anchors.fill: parent
        windowContext: root.windowContext
        enabled: !root.windowContext.maximized && !root.windowContext.fullScreen
    }
}
