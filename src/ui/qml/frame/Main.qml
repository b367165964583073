import QtQuick

Rectangle { color: "#111" }
