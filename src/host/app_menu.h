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

// Item ids of the platform's standard editing items; they act on the focused text field.
namespace edit_ids {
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
