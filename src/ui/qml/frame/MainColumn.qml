// The main column: below the tabs bar, the request area or an empty state.
import QtQuick
import Vexlo

Item {
    id: column
    required property AppState appState
    clip: true

    EmptyRequestPane {
        anchors.fill: parent
        appState: column.appState
    }
}
