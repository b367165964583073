// Where the variable field's hover hint and suggestion list sit relative to the text and the window.
#pragma once

#include <QRectF>

namespace vexlo::ui {

// The hover hint: 260 px wide, or the window's width less 16 when narrower, never under 180; 6 px
// below the placeholder, or 6 px above when fewer than 96 px remain below and more room is above;
// at least 8 px from the window's left and right edges. `anchor` and the result are in window
// coordinates; `height` is the hint's height.
QRectF hintGeometry(const QRectF& anchor, double height, double windowWidth, double windowHeight);

// A suggestion list under the caret (`caret` in window coordinates): `minimum` to `maximum` wide (by
// `wanted`), kept 8 px inside the window horizontally.
QRectF suggestionGeometry(const QRectF& caret, double wanted, double minimum, double maximum, double height,
                          double windowWidth);

}  // namespace vexlo::ui
