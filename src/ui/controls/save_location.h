// Where the save dialogs of the window start.
#pragma once

#include <QUrl>

namespace vexlo::ui {

// The user's downloads folder, else the home folder when there is none: files a user saves from
// the window (exported collections, response bodies) land where downloads land.
QUrl defaultSaveFolder();

}  // namespace vexlo::ui
