// Bounds how deeply the HTML preview's elements nest, so the rich-text engine finishes any page.
#pragma once

#include <QString>

namespace vexlo::core::viewer {

// Qt's rich-text engine lays nested tables out in time that doubles with each level, and recurses
// once per level: ten thousand nested tables overflow the stack, fifty never finish. Deep nesting of
// other elements costs quadratic time. Past these depths the start tags go (their content stays):
inline constexpr int kMaxHtmlTableDepth = 6;     // tables within tables; deeper tables lose their table,
                                                 // row and cell tags, and their cells run on as text
inline constexpr int kMaxHtmlElementDepth = 100;  // open elements of any kind

// The HTML with its nesting bounded as above. Comments, declarations and the contents of script
// and style elements are copied as they are; a page within the bounds comes back unchanged.
QString withBoundedNesting(const QString& html);

}  // namespace vexlo::core::viewer
