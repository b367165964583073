// app_menu: the application menu's items, the stored update version and its host commands.
#pragma once

#include <QObject>
#include <QString>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vexlo::host {

class Bridge;

struct MenuItem {
  QString id;     // empty for a separator
  QString label;  // empty for a separator
  bool separator() const { return id.isEmpty(); }
};

struct Menu {
  QString title;
  std::vector<MenuItem> items;
};

// Menu item ids: the values of "app-menu" events and of the host's menu handling. Every use
// names them from here, so a renamed item cannot leave a handler listening for the old id.
namespace menu_ids {
inline const QString kNewTab = QStringLiteral("new-tab");
inline const QString kNewWindow = QStringLiteral("new-window");
inline const QString kCloseWindow = QStringLiteral("close-window");
inline const QString kCloseTab = QStringLiteral("close-tab");
inline const QString kForceCloseTab = QStringLiteral("force-close-tab");
inline const QString kToggleFullscreen = QStringLiteral("toggle-fullscreen");
inline const QString kToggleNormalScreen = QStringLiteral("toggle-normal-screen");
inline const QString kZoomIn = QStringLiteral("zoom-in");
inline const QString kZoomOut = QStringLiteral("zoom-out");
inline const QString kResetZoom = QStringLiteral("reset-zoom");
inline const QString kToggleSidebar = QStringLiteral("toggle-sidebar");
inline const QString kAbout = QStringLiteral("about");
inline const QString kCheckForUpdates = QStringLiteral("check-for-updates");
inline const QString kInstallPreviousVersion = QStringLiteral("install-previous-version");
inline const QString kClearCacheReload = QStringLiteral("clear-cache-reload");
}  // namespace menu_ids

// Item ids of the platform's standard editing items; they act on the focused text field.
namespace edit_ids {
inline const QString kPrefix = QStringLiteral("edit:");
inline const QString kUndo = QStringLiteral("edit:undo");
inline const QString kRedo = QStringLiteral("edit:redo");
inline const QString kCut = QStringLiteral("edit:cut");
inline const QString kCopy = QStringLiteral("edit:copy");
inline const QString kPaste = QStringLiteral("edit:paste");
inline const QString kSelectAll = QStringLiteral("edit:select-all");
}  // namespace edit_ids

// The whole menu bar: "Files", "Edit", "View", "Help". The "check-for-updates" label reads
// "Update to <version>…" while an update version is stored.
std::vector<Menu> buildMenu(const std::optional<QString>& updateVersion);

// Ids the host forwards to every window as "app-menu" instead of handling them itself.
bool isForwardedMenuId(const QString& id);

// The stored update version (process lifetime, its own lock) and the installed menu.
// Emits menuChanged on the thread that changed it; receivers connect queued.
class AppMenuState : public QObject {
  Q_OBJECT
 public:
  std::optional<QString> updateVersion() const;
  void setUpdateVersion(std::optional<QString> version);
  std::vector<Menu> menu() const { return buildMenu(updateVersion()); }

 Q_SIGNALS:
  void menuChanged();

 private:
  mutable std::mutex mutex_;
  std::optional<QString> updateVersion_;
};

// Registers `set_update_menu` and `reposition_traffic_lights`.
void registerAppMenuCommands(Bridge& bridge, AppMenuState& menu);

}  // namespace vexlo::host
