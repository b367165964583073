// The window's part of the application menu's forwarded commands ("app-menu").
#pragma once

#include <QString>

namespace vexlo::core::app_state {
class AppState;
}

namespace vexlo::ui {

// Acts on a forwarded menu item id in one window: "new-tab" opens a new request tab, "close-tab"
// asks to close the active tab, "force-close-tab" closes it without asking (cancelling its send),
// "toggle-sidebar" shows or hides the sidebar.
// Other ids are left to their own listeners, and nothing happens before start-up has loaded.
void runMenuCommand(core::app_state::AppState& state, const QString& id);

}  // namespace vexlo::ui
