// A small line icon coloured by the theme (names: see GlyphItem), painted by GlyphItem.
import QtQuick
import Vexlo

GlyphItem {
    color: Theme.text
    width: 16
    height: 16
}
