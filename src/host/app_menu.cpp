// app_menu: menu items, stored update version, `set_update_menu` and `reposition_traffic_lights`.
#include "host/app_menu.h"

#include "host/bridge.h"

namespace vexlo::host {

std::vector<Menu> buildMenu(const std::optional<QString>& updateVersion) {
  const MenuItem separator{};
  // The id stays kCheckForUpdates whichever label is shown, so its handler never changes; only the
  // text follows the stored version. With "1.2" stored it reads "Update to 1.2…", and with none it
  // reads "Check for Updates…" (QChar 0x2026 is the ellipsis).
  const QString updateLabel = updateVersion ? QStringLiteral("Update to ") + *updateVersion + QChar(0x2026)
                                            : QStringLiteral("Check for Updates") + QChar(0x2026);
  return {
      {QStringLiteral("Files"),
       {{menu_ids::kNewTab, QStringLiteral("New Tab")},
        {menu_ids::kNewWindow, QStringLiteral("New Vexlo Window")},
        separator,
        {menu_ids::kCloseWindow, QStringLiteral("Close Window")},
        {menu_ids::kCloseTab, QStringLiteral("Close Tab")},
        {menu_ids::kForceCloseTab, QStringLiteral("Force Close Tab")}}},
      {QStringLiteral("Edit"),
       {{edit_ids::kUndo, QStringLiteral("Undo")},
        {edit_ids::kRedo, QStringLiteral("Redo")},
        separator,
        {edit_ids::kCut, QStringLiteral("Cut")},
        {edit_ids::kCopy, QStringLiteral("Copy")},
        {edit_ids::kPaste, QStringLiteral("Paste")},
        separator,
        {edit_ids::kSelectAll, QStringLiteral("Select All")}}},
      {QStringLiteral("View"),
       {{menu_ids::kToggleFullscreen, QStringLiteral("Toggle Full Screen")},
        {menu_ids::kToggleNormalScreen, QStringLiteral("Toggle Normal Screen")},
        separator,
        {menu_ids::kZoomIn, QStringLiteral("Zoom In")},
        {menu_ids::kZoomOut, QStringLiteral("Zoom Out")},
        {menu_ids::kResetZoom, QStringLiteral("Reset Zoom")},
        separator,
        {menu_ids::kToggleSidebar, QStringLiteral("Toggle Left SideBar")}}},
      {QStringLiteral("Help"),
       {{menu_ids::kAbout, QStringLiteral("About Vexlo")},
        separator,
        {menu_ids::kCheckForUpdates, updateLabel},
        {menu_ids::kInstallPreviousVersion, QStringLiteral("Install Previous Version") + QChar(0x2026)},
        separator,
        {menu_ids::kClearCacheReload, QStringLiteral("Clear Cache and Reload")}}},
  };
}

bool isForwardedMenuId(const QString& id) {
  // The list is built once, on the first call. Ids not listed here, such as new window, zoom, full
  // screen, the edit ids and clear-cache-reload, answer false, so the host handles them itself.
  static const QStringList forwarded = {
      menu_ids::kNewTab, menu_ids::kCloseTab,        menu_ids::kForceCloseTab,         menu_ids::kToggleSidebar,
      menu_ids::kAbout,  menu_ids::kCheckForUpdates, menu_ids::kInstallPreviousVersion};
  return forwarded.contains(id);
}

std::optional<QString> AppMenuState::updateVersion() const {
  std::lock_guard lock(mutex_);
  return updateVersion_;
}

void AppMenuState::setUpdateVersion(std::optional<QString> version) {
  {
    std::lock_guard lock(mutex_);
    updateVersion_ = std::move(version);
  }
  // Emitted on every call, even when the new version equals the old one.
  Q_EMIT menuChanged();
}

void registerAppMenuCommands(Bridge& bridge, AppMenuState& menu) {
  bridge.add("set_update_menu", {{"version", ArgKind::NullableString}},
             [&menu](const core::Json& args, const CommandContext&) -> CommandResult {
               auto it = args.find("version");
               // A missing key and a JSON null both clear the version. The NullableString rule
               // lets a missing key through validation, so both cases must be handled here.
               if (it == args.end() || it->is_null()) {
                 menu.setUpdateVersion(std::nullopt);
               } else {
                 // Validation against NullableString has already ruled out anything but a string
                 // at this point.
                 menu.setUpdateVersion(QString::fromStdString(it->get<std::string>()));
               }
               // Success is answered as JSON null.
               return core::Json(nullptr);
             });
  // The window buttons are drawn by our own title bar on Linux and Windows, so there is
  // nothing to place; macOS builds reposition the system buttons here.
  bridge.add("reposition_traffic_lights", {},
             [](const core::Json&, const CommandContext&) -> CommandResult { return core::Json(nullptr); });
}

}  // namespace vexlo::host
