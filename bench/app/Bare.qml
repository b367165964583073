// The bare window of the start-up benchmark: what any Qt Quick Controls application pays to start.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ApplicationWindow {
    width: 1280
    height: 800
    visible: true
    title: "Bare window"

    ColumnLayout {
        anchors.fill: parent
        TextField {
            Layout.fillWidth: true
            placeholderText: "Search"
        }
        Button {
            text: "Send"
        }
        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: 200
            delegate: ItemDelegate {
                required property int index
                width: ListView.view.width
                text: "Request " + index
            }
        }
        TextArea {
            Layout.fillWidth: true
            Layout.preferredHeight: 200
            text: "{ \"hello\": \"world\" }"
        }
    }
}
