// app_menu: menu items, stored update version, `set_update_menu` and `reposition_traffic_lights`.
#include "host/app_menu.h"

#include "host/bridge.h"

namespace vexlo::host {

std::vector<Menu> buildMenu(const std::optional<QString>& updateVersion) {
  const MenuItem separator{};
  const QString updateLabel = updateVersion
      ? QStringLiteral("Update to ") + *updateVersion + QChar(0x2026)
      : QStringLiteral("Check for Updates") + QChar(0x2026);
  return {
      {QStringLiteral("Files"),
       {{QStringLiteral("new-tab"), QStringLiteral("New Tab")},
        {QStringLiteral("new-window"), QStringLiteral("New Vexlo Window")},
        separator,
        {QStringLiteral("close-window"), QStringLiteral("Close Window")},
        {QStringLiteral("close-tab"), QStringLiteral("Close Tab")},
        {QStringLiteral("force-close-tab"), QStringLiteral("Force Close Tab")}}},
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
       {{QStringLiteral("toggle-fullscreen"), QStringLiteral("Toggle Full Screen")},
        {QStringLiteral("toggle-normal-screen"), QStringLiteral("Toggle Normal Screen")},
        separator,
        {QStringLiteral("zoom-in"), QStringLiteral("Zoom In")},
        {QStringLiteral("zoom-out"), QStringLiteral("Zoom Out")},
        {QStringLiteral("reset-zoom"), QStringLiteral("Reset Zoom")},
        separator,
        {QStringLiteral("toggle-sidebar"), QStringLiteral("Toggle Left SideBar")}}},
      {QStringLiteral("Help"),
       {{QStringLiteral("about"), QStringLiteral("About Vexlo")},
        separator,
        {QStringLiteral("check-for-updates"), updateLabel},
        {QStringLiteral("install-previous-version"), QStringLiteral("Install Previous Version") + QChar(0x2026)},
        separator,
        {QStringLiteral("clear-cache-reload"), QStringLiteral("Clear Cache and Reload")}}},
  };
}

bool isForwardedMenuId(const QString& id) {
  static const QStringList forwarded = {
      QStringLiteral("new-tab"),   QStringLiteral("close-tab"),          QStringLiteral("force-close-tab"),
      QStringLiteral("toggle-sidebar"), QStringLiteral("about"),        QStringLiteral("check-for-updates"),
      QStringLiteral("install-previous-version")};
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
  Q_EMIT menuChanged();
}

void registerAppMenuCommands(Bridge& bridge, AppMenuState& menu) {
  bridge.add("set_update_menu", {{"version", ArgKind::NullableString}},
             [&menu](const Json& args, const CommandContext&) -> CommandResult {
               auto it = args.find("version");
               if (it == args.end() || it->is_null()) {
                 menu.setUpdateVersion(std::nullopt);
               } else {
                 menu.setUpdateVersion(QString::fromStdString(it->get<std::string>()));
               }
               return Json(nullptr);
             });
  // The window buttons are drawn by our own title bar on Linux and Windows, so there is
  // nothing to place; macOS builds reposition the system buttons here.
  bridge.add("reposition_traffic_lights", {},
             [](const Json&, const CommandContext&) -> CommandResult { return Json(nullptr); });
}

}  // namespace vexlo::host
