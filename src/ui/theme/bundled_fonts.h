// The fonts shipped inside the application (Inter and JetBrains Mono).
#pragma once

namespace vexlo::ui {

// Registers the bundled fonts and makes Inter 13 px the application font. Answers whether both
// families registered.
bool installBundledFonts();

}  // namespace vexlo::ui
