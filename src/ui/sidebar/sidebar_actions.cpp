// SidebarActions: the row menus' "Export collection" (a collection or folder saved as a Postman file) and "Copy" (a
// request as cURL).
#include "ui/sidebar/sidebar_actions.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "core/app_state/workspace_data.h"
#include "interop/export/postman_export.h"
#include "interop/snippets/copy_curl.h"
#include "ui/controls/clipboard.h"
#include "ui/controls/save_location.h"

namespace vexlo::ui {

namespace collection_export = interop::collection_export;

void SidebarActions::setAppState(core::app_state::AppState* state) {
  if (appState_ == state) return;
  appState_ = state;
  Q_EMIT appStateChanged();
}

QUrl SidebarActions::exportFolder() { return defaultSaveFolder(); }

bool SidebarActions::prepareExport(const QString& kind, const QString& id, const QString& collectionId) {
  pendingName_.clear();
  pendingText_.clear();
  Q_EMIT exportChanged();
  if (!appState_) return false;
  core::app_state::WorkspaceData& data = *appState_->data();
  const std::string collectionKey = (kind == QLatin1String("collection") ? id : collectionId).toStdString();
  const core::records::Collection* collection = data.findCollection(collectionKey);
  if (!collection) return false;
  const collection_export::Records source{data.folders, data.requests};
  core::Result<collection_export::ExportFile> file =
      kind == QLatin1String("folder") ? collection_export::exportFolder(*collection, id.toStdString(), source)
                                      : collection_export::exportCollection(*collection, source);
  if (!file) {
    qWarning().noquote() << "export refused:" << QString::fromStdString(file.error());
    return false;
  }
  pendingName_ = file->fileName;
  pendingText_ = std::move(file->text);
  Q_EMIT exportChanged();
  return true;
}

bool SidebarActions::saveExport(const QUrl& file) {
  // Qt 6.4's own dialog answers a typed name as a bare path without the "file" scheme.
  const QString path = file.isLocalFile() ? file.toLocalFile() : file.scheme().isEmpty() ? file.path() : QString();
  if (pendingName_.empty() || path.isEmpty()) return false;
  // The name told is the one saved: the dialog lets the user change the offered one, and a name
  // typed without ".json" gets it (Qt's own dialog leaves its default suffix off typed names).
  const QFileInfo chosen(path);
  const QString savedName =
      QString::fromStdString(collection_export::downloadName(chosen.fileName().toStdString()));
  QSaveFile out(chosen.dir().filePath(savedName));
  const auto size = static_cast<qint64>(pendingText_.size());
  if (!out.open(QIODevice::WriteOnly) || out.write(pendingText_.data(), size) != size || !out.commit()) {
    toast(QStringLiteral("danger"),
          QStringLiteral("Could not save ") + savedName + QStringLiteral(": ") + out.errorString());
    return false;
  }
  pendingText_.clear();
  toast(QStringLiteral("success"), QStringLiteral("Downloaded ") + savedName, collection_export::kDownloadToastMs);
  return true;
}

bool SidebarActions::copyRequestAsCurl(const QString& requestId) {
  if (!appState_) return false;
  const core::records::Request* request = appState_->data()->findRequest(requestId.toStdString());
  if (!request) return false;
  const bool copied = Clipboard::copy(QString::fromStdString(interop::snippets::copyAsCurl(*request)));
  if (copied)
    toast(QStringLiteral("success"), QStringLiteral("Copied as cURL"));
  else
    toast(QStringLiteral("danger"), QStringLiteral("Could not copy to clipboard"));
  return copied;
}

void SidebarActions::toast(const QString& kind, const QString& message, int durationMs) {
  if (appState_) appState_->toasts()->toast(kind, message, QString(), durationMs);
}

}  // namespace vexlo::ui
