// Layout preferences: the stored-text rules for flags and pane sizes, and their keys.
#pragma once

#include <QString>

#include <optional>

namespace vexlo::core::app_state {

namespace pref_keys {
inline const QString kTheme = QStringLiteral("zantro.theme");
inline const QString kSidebarOpen = QStringLiteral("zantro.sidebarOpen");
inline const QString kStatusBarOpen = QStringLiteral("zantro.statusBarOpen");
inline const QString kSidebarsSwapped = QStringLiteral("zantro.sidebarsSwapped");
inline const QString kSidebarWidth = QStringLiteral("zantro.sidebarWidth");
inline const QString kRightPanelWidth = QStringLiteral("zantro.rightPanelWidth");
inline const QString kEnvPanelWidth = QStringLiteral("zantro.envPanelWidth");
inline const QString kRequestEditorHeight = QStringLiteral("zantro.requestEditorHeight");
}  // namespace pref_keys

// Which edge of a pane its resize handle sits on; decides the sign of a drag.
enum class HandleEdge { Left, Right, Top, Bottom };

struct PaneLimits {
  QString key;
  double minimum;
  double maximum;
  double defaultSize;
};

namespace panes {
inline const PaneLimits kSidebar{pref_keys::kSidebarWidth, 180, 480, 240};
inline const PaneLimits kHistory{pref_keys::kRightPanelWidth, 220, 560, 300};
inline const PaneLimits kRightSidebar{pref_keys::kEnvPanelWidth, 280, 560, 360};
inline const PaneLimits kRequestEditor{pref_keys::kRequestEditorHeight, 96, 900, 220};
}  // namespace panes

// "1"/"0" flags: open unless the text is exactly "0" (missing means open).
bool flagOpenUnlessZero(const std::optional<QString>& stored);
// On only when the text is exactly "1".
bool flagOnlyIfOne(const std::optional<QString>& stored);
QString flagText(bool on);

// A stored size: absent or not a finite number gives the default, otherwise clamped.
double paneSizeFromStored(const std::optional<QString>& stored, const PaneLimits& limits);
double clampPaneSize(double size, const PaneLimits& limits);
// Decimal text as stored ("240", "312.5").
QString paneSizeText(double size);

// The size after dragging the handle from `start` to `current` (x for vertical handles, y for
// the horizontal one): right/bottom handles grow with the pointer, left/top ones against it;
// rounded to whole pixels and clamped.
double paneSizeAfterDrag(double startSize, double start, double current, HandleEdge edge, const PaneLimits& limits);

}  // namespace vexlo::core::app_state
