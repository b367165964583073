// HistoryStore: the request history (newest first, capped), its panel's filtered rows, and Open, Re-run and Save.
#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/records.h"

namespace vexlo::core {
namespace app_state {
class ToastList;
class WorkspaceData;
}  // namespace app_state
namespace db {
class BackgroundWrites;
class Repository;
}  // namespace db
namespace tabs {
class TabsStore;
}
namespace tree {
class TreeStore;
}
}  // namespace vexlo::core

namespace vexlo::core::send {

class SendPipeline;
class HistoryStore;

// The history panel's rows: the entries whose URL or method contains the search text.
class HistoryListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role { IdRole = Qt::UserRole + 1, MethodRole, UrlRole, PathRole, StatusRole, StatusClassRole, LatencyRole };

  explicit HistoryListModel(const HistoryStore& store, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  friend class HistoryStore;
  const HistoryStore& store_;
  std::vector<std::size_t> rows_;  // positions in the history list
};

// The row text of an entry: the URL without scheme and host and without a leading placeholder
// (from "{{" to the first "}}"); the whole URL when nothing would remain.
QString historyPathText(const std::string& url);
// "2xx", "4xx", "5xx", else "3xx": the colour class of a status code.
QString statusClass(int status);

class HistoryStore : public QObject {
  Q_OBJECT
  Q_PROPERTY(QAbstractListModel* model READ model CONSTANT)
  Q_PROPERTY(int count READ count NOTIFY historyChanged)
  Q_PROPERTY(int matchCount READ matchCount NOTIFY rowsChanged)
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
  // "Requests you send show up here", "No matching requests", or empty while rows show.
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY rowsChanged)
  Q_PROPERTY(QString countLabel READ countLabel NOTIFY historyChanged)

 public:
  using RepositoryRef = std::function<db::Repository*()>;

  HistoryStore(app_state::WorkspaceData& data, tabs::TabsStore& tabs, tree::TreeStore& tree,
               app_state::ToastList& toasts, RepositoryRef repository, QObject* parent = nullptr);
  // Waits for the entries still on their way to the database.
  ~HistoryStore() override;
  void setPipeline(SendPipeline* pipeline) { pipeline_ = pipeline; }

  QAbstractListModel* model() { return &model_; }
  const std::vector<records::HistoryEntry>& entries() const;
  int count() const;
  int matchCount() const { return static_cast<int>(model_.rows_.size()); }
  QString search() const { return search_; }
  void setSearch(const QString& search);
  QString emptyText() const;
  QString countLabel() const;

  // Puts the entry at the head of the list, keeps HISTORY_LIMIT entries, and stores it off the UI
  // thread (the entry holds the response); a failed write keeps the entry in memory and says so.
  void record(records::HistoryEntry entry);
  // Waits until every recorded entry has reached the database.
  void waitForWrites();

  // Opens the entry's request, restoring it when it was deleted since; false when it cannot.
  Q_INVOKABLE bool openHistory(const QString& entryId);
  Q_INVOKABLE void rerunHistory(const QString& entryId);
  Q_INVOKABLE void promoteHistory(const QString& entryId);

 Q_SIGNALS:
  void historyChanged();
  void rowsChanged();
  void searchChanged();

 private:
  const records::HistoryEntry* find(const std::string& id) const;
  // The request an entry sent. Entries recorded since start-up hold it; those listed from the
  // file do not (Repository::loadHistory) and read it from there. Nothing when neither has it.
  std::optional<records::Request> requestOf(const records::HistoryEntry& entry);
  // Writes the request, then adds it to the tree; a failed write is shown and answers false.
  bool storeRequest(const records::Request& request);
  void refilter();

  app_state::WorkspaceData& data_;
  tabs::TabsStore& tabs_;
  tree::TreeStore& tree_;
  app_state::ToastList& toasts_;
  RepositoryRef repository_;
  std::unique_ptr<db::BackgroundWrites> writes_;
  SendPipeline* pipeline_ = nullptr;
  HistoryListModel model_;
  QString search_;
};

}  // namespace vexlo::core::send
