// SidebarActions: the row menus' "Export collection" (a collection or folder saved as a Postman file) and "Copy" (a
// request as cURL).
#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

#include <string>

#include "core/app_state/app_state.h"

namespace vexlo::ui {

class SidebarActions : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vexlo::core::app_state::AppState* appState READ appState WRITE setAppState NOTIFY appStateChanged)
  // The name the save dialog offers for the export made by the last `prepareExport`.
  Q_PROPERTY(QString exportFileName READ exportFileName NOTIFY exportChanged)
  // Where the save dialog starts: the user's downloads folder (the home folder without one).
  Q_PROPERTY(QUrl exportFolder READ exportFolder CONSTANT)

 public:
  explicit SidebarActions(QObject* parent = nullptr) : QObject(parent) {}

  core::app_state::AppState* appState() const { return appState_; }
  void setAppState(core::app_state::AppState* state);
  QString exportFileName() const { return QString::fromStdString(pendingName_); }
  static QUrl exportFolder();

  // Builds the export of a "collection" or "folder" row from the records the window holds.
  // Answers false when there is nothing to save: the item is gone, or the secret guard stopped
  // the export (then nothing is saved and no notification is shown, as for any refused export).
  Q_INVOKABLE bool prepareExport(const QString& kind, const QString& id, const QString& collectionId);
  // Writes the prepared file where the save dialog pointed, then "Downloaded <name>" (success,
  // 4000 ms); a file that cannot be written gets a danger notification instead.
  Q_INVOKABLE bool saveExport(const QUrl& file);
  // The saved request as a cURL command line on the clipboard: "Copied as cURL", or "Could not
  // copy to clipboard" when the clipboard refuses it.
  Q_INVOKABLE bool copyRequestAsCurl(const QString& requestId);

 Q_SIGNALS:
  void appStateChanged();
  void exportChanged();

 private:
  void toast(const QString& kind, const QString& message, int durationMs = 0);

  QPointer<core::app_state::AppState> appState_;
  std::string pendingName_;
  std::string pendingText_;
};

}  // namespace vexlo::ui
