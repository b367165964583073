// The Test results pane: the summary and one row per test, or how to add tests when none ran.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vexlo

Flickable {
    id: view
    required property AppState appState
    readonly property ResponseViewer viewer: appState.viewer
    clip: true
    contentHeight: noTests.visible ? Math.max(height, noTests.implicitHeight + 2 * Theme.spacingL)
                                   : column.implicitHeight + 2 * Theme.spacingL
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    // Centred in the pane (the content item is only as tall as what it holds).
    ColumnLayout {
        id: noTests
        objectName: "noTests"
        visible: view.viewer.testResults.length === 0
        x: (view.width - width) / 2
        y: Math.max(Theme.spacingL, (view.height - implicitHeight) / 2)
        width: Math.min(view.width - 48, 420)
        spacing: Theme.spacingM
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: ViewerTexts.noTests
            color: Theme.text
            font.pixelSize: Theme.fontSizeSubtitle
            font.weight: Font.DemiBold
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: ViewerTexts.noTestsHint
            color: Theme.textMuted
            font.pixelSize: Theme.fontSizeBody
        }
        SecondaryButton {
            objectName: "openPostResponseScript"
            Layout.alignment: Qt.AlignHCenter
            text: ViewerTexts.openPostResponseScript
            onClicked: {
                const editor = view.appState.editor
                if (editor) {
                    editor.setEditorTab("scripts")
                    editor.setScriptTab("post-response")
                }
            }
        }
    }

    Column {
        id: column
        visible: view.viewer.testResults.length > 0
        x: Theme.spacingXl
        y: Theme.spacingL
        width: view.width - 2 * Theme.spacingXl
        spacing: Theme.spacingS

        Row {
            objectName: "testsSummary"
            spacing: Theme.spacingM
            Text {
                text: view.viewer.testsCountText
                color: Theme.text
                font.pixelSize: Theme.fontSizeBody
                font.weight: Font.DemiBold
            }
            Text {
                text: view.viewer.testsOutcomeText
                color: view.viewer.testsFailed ? Theme.danger : Theme.success
                font.pixelSize: Theme.fontSizeBody
            }
        }
        Repeater {
            model: view.viewer.testResults
            delegate: Row {
                id: test
                required property var modelData
                required property int index
                objectName: "testRow:" + index
                width: column.width
                spacing: Theme.spacingM
                Glyph {
                    name: test.modelData.passed ? "check" : "close"
                    color: test.modelData.passed ? Theme.success : Theme.danger
                    Accessible.name: test.modelData.passed ? "Passed" : "Failed"
                }
                Column {
                    width: test.width - 24
                    Text {
                        width: parent.width
                        text: test.modelData.name
                        color: Theme.text
                        wrapMode: Text.Wrap
                        font.pixelSize: Theme.fontSizeBody
                    }
                    Text {
                        width: parent.width
                        visible: !test.modelData.passed && test.modelData.error !== ""
                        text: test.modelData.error
                        color: Theme.danger
                        wrapMode: Text.Wrap
                        font.family: Theme.monoFamily
                        font.pixelSize: Theme.fontSizeSmall
                    }
                }
            }
        }
    }
}
