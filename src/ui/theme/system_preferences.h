// The operating system's appearance preferences: colour scheme and reduced motion.
#pragma once

namespace vexlo::ui {

struct SystemPreferences {
  bool prefersLight = false;   // the desktop asks for a light colour scheme
  bool reducedMotion = false;  // the desktop turned animations off

  // Reads the desktop settings portal (a short, bounded D-Bus call); without a portal both
  // answers are "no preference".
  static SystemPreferences read();
};

}  // namespace vexlo::ui
