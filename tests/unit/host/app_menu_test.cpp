// The application menu model: item order, labels and the update label.
#include <gtest/gtest.h>

#include "host/app_menu.h"
#include "host/bridge.h"

namespace vexlo::host {
namespace {

// Searches every menu's items for the id and returns the first match, or nullptr if there is none.
// The pointer is only valid while the menus vector lives.
const MenuItem* findItem(const std::vector<Menu>& menus, const QString& id) {
  for (const Menu& menu : menus) {
    for (const MenuItem& item : menu.items) {
      if (item.id == id) return &item;
    }
  }
  return nullptr;
}

TEST(AppMenu, BarAndItemsInOrder) {
  // nullopt means no update version, so the default labels are used.
  const std::vector<Menu> menus = buildMenu(std::nullopt);
  ASSERT_EQ(menus.size(), 4u);
  EXPECT_EQ(menus[0].title, "Files");
  EXPECT_EQ(menus[1].title, "Edit");
  EXPECT_EQ(menus[2].title, "View");
  EXPECT_EQ(menus[3].title, "Help");
  QStringList files;
  // Separators are shown as "—" because they carry no usable id or label.
  for (const MenuItem& item : menus[0].items) files.append(item.separator() ? QStringLiteral("—") : item.id);
  EXPECT_EQ(files.join(','), "new-tab,new-window,—,close-window,close-tab,force-close-tab");
  QStringList view;
  for (const MenuItem& item : menus[2].items) view.append(item.separator() ? QStringLiteral("—") : item.label);
  EXPECT_EQ(view.join(','),
            "Toggle Full Screen,Toggle Normal Screen,—,Zoom In,Zoom Out,Reset Zoom,—,Toggle Left SideBar");
  QStringList edit;
  for (const MenuItem& item : menus[1].items) edit.append(item.separator() ? QStringLiteral("—") : item.label);
  EXPECT_EQ(edit.join(','), "Undo,Redo,—,Cut,Copy,Paste,—,Select All");
}

TEST(AppMenu, EllipsisIsOneCharacter) {
  const std::vector<Menu> menus = buildMenu(std::nullopt);
  // The label ends in the single character U+2026, not three dots.
  EXPECT_EQ(findItem(menus, "check-for-updates")->label, QString::fromUtf8("Check for Updates\u2026"));
  EXPECT_EQ(findItem(menus, "install-previous-version")->label, QString::fromUtf8("Install Previous Version\u2026"));
  EXPECT_FALSE(findItem(menus, "check-for-updates")->label.contains("..."));
}

TEST(AppMenu, SetUpdateMenuRelabelsAndNullRestores) {
  AppMenuState state;
  Bridge bridge;
  registerAppMenuCommands(bridge, state);
  int changes = 0;
  QObject::connect(&state, &AppMenuState::menuChanged, [&changes] { ++changes; });

  // A version string relabels the update item.
  ASSERT_TRUE(bridge.invokeBlocking("set_update_menu", core::Json{{"version", "1.2.0"}}).ok());
  EXPECT_EQ(findItem(state.menu(), "check-for-updates")->label, QString::fromUtf8("Update to 1.2.0\u2026"));
  // A null version restores the default label.
  ASSERT_TRUE(bridge.invokeBlocking("set_update_menu", core::Json{{"version", nullptr}}).ok());
  EXPECT_EQ(findItem(state.menu(), "check-for-updates")->label, QString::fromUtf8("Check for Updates\u2026"));
  // menuChanged fires once for each call, so two calls give 2.
  EXPECT_EQ(changes, 2);
}

TEST(AppMenu, ForwardedIdsAreTheUserInterfaceOnes) {
  // Only these ids are forwarded to the interface.
  for (const char* id : {"new-tab", "close-tab", "force-close-tab", "toggle-sidebar", "about", "check-for-updates",
                         "install-previous-version"}) {
    EXPECT_TRUE(isForwardedMenuId(QString::fromLatin1(id))) << id;
  }
  // Window, zoom, cache, edit and unknown ids are not forwarded.
  for (const char* id : {"new-window", "close-window", "zoom-in", "clear-cache-reload", "edit:copy", "other"}) {
    EXPECT_FALSE(isForwardedMenuId(QString::fromLatin1(id))) << id;
  }
}

TEST(AppMenu, RepositionTrafficLightsAnswersNull) {
  AppMenuState state;
  Bridge bridge;
  registerAppMenuCommands(bridge, state);
  // The command succeeds with a null result.
  CommandResult result = bridge.invokeBlocking("reposition_traffic_lights", core::Json::object());
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(result->is_null());
}

}  // namespace
}  // namespace vexlo::host
