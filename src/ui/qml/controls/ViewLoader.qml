// A Loader whose view comes from its file the first time the Loader is active. With an inline
// component instead, the engine loads the view's file, and every file it uses, with the window
// that declares it, though most windows never show the view.
import QtQuick

Loader {
    id: loader
    // The view's file, relative to the file that sets it.
    property url view
    // The view's initial properties, set as it is made: values, not bindings.
    property var initial: ({})

    function make() {
        if (active) setSource(view, initial)
    }
    onActiveChanged: make()
    Component.onCompleted: make()
}
