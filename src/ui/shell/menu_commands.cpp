// Forwarded menu commands reaching the window's tab and layout operations.
#include "ui/shell/menu_commands.h"

#include "core/app_state/app_state.h"
#include "host/app_menu.h"

namespace vexlo::ui {

void runMenuCommand(core::app_state::AppState& state, const QString& id) {
  // Until start-up has loaded the data there is nothing to act on, and the loading worker still
  // owns the database: a new tab now would write beside it.
  if (!state.frame()->hydrated()) return;
  core::tabs::TabsStore& tabs = *state.tabs();
  if (id == host::menu_ids::kNewTab) {
    tabs.createNewRequest();
  } else if (id == host::menu_ids::kCloseTab) {
    if (!tabs.activeTabIdText().isEmpty()) tabs.requestCloseTab(tabs.activeTabIdText());
  } else if (id == host::menu_ids::kForceCloseTab) {
    if (!tabs.activeTabIdText().isEmpty()) tabs.forceCloseTab(tabs.activeTabIdText());
  } else if (id == host::menu_ids::kToggleSidebar) {
    state.frame()->setSidebarOpen(!state.frame()->sidebarOpen());
  }
}

}  // namespace vexlo::ui
