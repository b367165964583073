// TabsStore: one window's open tabs, their drafts and responses, saving, the close prompt and queue, and the stored tab
// session.
#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/records/records.h"
#include "core/tabs/tab_set.h"

namespace vexlo::core {
class LocalStorage;
namespace app_state {
class ToastList;
class WorkspaceData;
}  // namespace app_state
namespace db {
class Repository;
}
namespace tree {
class TreeStore;
}
}  // namespace vexlo::core

namespace vexlo::core::tabs {

// The fields an editor changes in the active draft; the absent ones stay as they are.
struct DraftPatch {
  std::optional<std::string> name = {};
  std::optional<std::string> method = {};
  std::optional<std::string> url = {};
  std::optional<std::vector<records::KeyValueRow>> headers = {};
  std::optional<std::vector<records::KeyValueRow>> queryParams = {};
  std::optional<records::RequestBody> body = {};
  std::optional<records::RequestAuth> auth = {};
  std::optional<records::RequestSettings> settings = {};
  std::optional<records::RequestScripts> scripts = {};
};
// The patch named by an object keyed by request field names (unknown keys are ignored).
DraftPatch draftPatchFromJson(const Json& json);

// A tab taken out of the list by a delete, kept so an undo can put it back where it was.
struct ClosedTab {
  int position = 0;
  records::Tab tab;
  std::optional<records::Request> draft;
  std::optional<records::ResponseRecord> response;
  bool wasActive = false;
};

class TabsStore;

// The tab bar's rows, in order: one per tab.
class TabListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role { IdRole = Qt::UserRole + 1, RequestIdRole, NameRole, MethodRole, DirtyRole, ScratchRole, ActiveRole };

  explicit TabListModel(const TabsStore& store, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  friend class TabsStore;
  const TabsStore& store_;
};

class TabsStore : public QObject {
  Q_OBJECT
  Q_PROPERTY(QAbstractListModel* model READ model CONSTANT)
  Q_PROPERTY(int count READ count NOTIFY tabsChanged)
  Q_PROPERTY(QString activeTabId READ activeTabIdText NOTIFY activeTabChanged)
  // The request the active tab edits (the sidebar highlights it).
  Q_PROPERTY(QString activeRequestId READ activeRequestId NOTIFY activeTabChanged)
  Q_PROPERTY(QString closePromptTabId READ closePromptTabIdText NOTIFY closePromptChanged)
  // The prompted draft's name, or "New request" when it has none.
  Q_PROPERTY(QString closePromptName READ closePromptName NOTIFY closePromptChanged)
  Q_PROPERTY(bool alwaysDiscardUnsaved READ alwaysDiscardUnsaved WRITE setAlwaysDiscardUnsaved NOTIFY
                 alwaysDiscardUnsavedChanged)

 public:
  using RepositoryRef = std::function<db::Repository*()>;
  static constexpr int kSessionDelayMs = 250;

  TabsStore(app_state::WorkspaceData& data, RepositoryRef repository, app_state::ToastList& toasts,
            LocalStorage& storage, QObject* parent = nullptr);
  ~TabsStore() override;
  // The tree store this one makes collections active in (set once by the owner).
  void setTree(tree::TreeStore* tree);

  QAbstractListModel* model() { return &model_; }
  int count() const { return static_cast<int>(set_.tabs.size()); }
  const TabSet& tabSet() const { return set_; }
  const std::optional<std::string>& activeTabId() const { return set_.activeTabId; }
  QString activeTabIdText() const { return QString::fromStdString(set_.activeTabId.value_or(std::string())); }
  QString activeRequestId() const;
  const records::Request* draft(const std::string& tabId) const;
  const records::Request* activeDraft() const;
  // The tab's position in the list, or -1 (the tab bar scrolls to it).
  Q_INVOKABLE int tabIndex(const QString& tabId) const { return set_.indexOf(tabId.toStdString()); }
  const std::optional<std::string>& closePromptTabId() const { return closePromptTabId_; }
  QString closePromptTabIdText() const { return QString::fromStdString(closePromptTabId_.value_or(std::string())); }
  QString closePromptName() const;
  const std::vector<std::string>& closeTabQueue() const { return closeQueue_; }
  bool alwaysDiscardUnsaved() const { return alwaysDiscard_; }
  // The last save of a request in a workspace, which the sync engine's "newer cloud copy" notice
  // waits out.
  struct LastSave {
    std::string requestId;
    std::string at;
  };
  const std::optional<LastSave>& lastCloudSave() const { return lastCloudSave_; }

  // The operations on tabs.
  Q_INVOKABLE void openRequest(const QString& requestId);
  Q_INVOKABLE void createNewRequest();
  // Opens a request that is not (or not yet) stored, as an unsaved scratch tab with that draft.
  void openDraft(const records::Request& draft);
  Q_INVOKABLE void duplicateTab(const QString& tabId);
  Q_INVOKABLE void setActiveTab(const QString& tabId);
  void patchDraft(const DraftPatch& patch);
  // The same from the editors: an object keyed by request field names.
  Q_INVOKABLE void patchDraft(const QVariantMap& fields);
  // Answers whether the draft was saved.
  Q_INVOKABLE bool saveActive();
  Q_INVOKABLE void closeTab(const QString& tabId);
  Q_INVOKABLE void requestCloseTab(const QString& tabId);
  Q_INVOKABLE void forceCloseTab(const QString& tabId);
  Q_INVOKABLE void closeOtherTabs(const QString& tabId);
  Q_INVOKABLE void closeAllTabs();
  Q_INVOKABLE void forceCloseAllTabs();
  Q_INVOKABLE void enqueueCloseTabs(const QStringList& tabIds);
  Q_INVOKABLE void drainCloseTabQueue();
  Q_INVOKABLE void cancelClosePrompt();
  Q_INVOKABLE void discardAndClosePrompt();
  Q_INVOKABLE void saveAndClosePrompt();
  Q_INVOKABLE void setAlwaysDiscardUnsaved(bool discard);
  // The active tab's last response (from the send pipeline); replacing one releases its spill file.
  void setResponse(const std::string& tabId, records::ResponseRecord response);
  const records::ResponseRecord* response(const std::string& tabId) const;
  // Takes the tab's response away (a failed send); its spill file is released.
  void removeResponse(const std::string& tabId);
  // Replaces the tab's draft with a renamed copy (automatic naming at send); the tab becomes dirty
  // only when asked, since renaming a saved request changes the saved copy as well.
  void replaceDraft(const std::string& tabId, records::Request draft, bool markDirty);

  // Used by the tree operations.
  // Takes the tabs that match out of the list without a prompt, remembering each with its
  // position, draft and response (their spill files stay until releaseResponses). The active tab
  // stays when it is still open; otherwise the first or the last remaining tab becomes active.
  enum class ActiveFallback { First, Last };
  std::vector<ClosedTab> takeTabs(const std::function<bool(const records::Tab&, const records::Request* draft)>& match,
                                  ActiveFallback fallback);
  // Puts remembered tabs back at their former positions (at the end when the list has become
  // shorter), with their drafts and responses; tabs open again meanwhile are left. Answers the
  // remembered tabs that were not put back.
  std::vector<ClosedTab> reopenTabs(std::vector<ClosedTab> closed);
  // Lets go of the spill files of responses no tab shows any more.
  void releaseResponses(const std::vector<ClosedTab>& closed);
  // Changes every draft of the request without making its tab dirty (renames and moves).
  void updateDraftsOf(const std::string& requestId, const std::function<void(records::Request&)>& change);

  // After a reload following remote changes: see reconcileTabs.
  void reconcile(const std::vector<records::Request>& requests);
  // After a switch of workspace: keeps only the tabs whose draft belongs to one of these collections.
  void retainTabsOfCollections(const std::vector<records::Collection>& collections);

  // Start-up: adopts the restored tabs and from then on stores the session after each change.
  void adoptSession(TabSet set);
  void startSessionSaving();
  // Writes the session now (the window is hiding or closing); nothing before start-up finished.
  Q_INVOKABLE void flushSession();
  // Restarts the session timer (the tree's selection and expansion are part of the session).
  void scheduleSessionWrite();

 Q_SIGNALS:
  void tabsChanged();
  void activeTabChanged();
  // A draft's content changed (patch, save, normalisation, reconciliation).
  void draftChanged(const QString& tabId);
  void responseChanged(const QString& tabId);
  void closePromptChanged();
  void alwaysDiscardUnsavedChanged();
  // The tab is being left or closed: a send it still runs must be cancelled and its answer ignored.
  void tabSendCancelRequested(const QString& tabId);
  // No tab shows this spilled response any more: its file may be deleted.
  void responseSpillReleased(const QString& path);
  void sessionWritten();

 private:
  db::Repository* repository() const { return repository_(); }
  // Emits the cancel of the active tab's send when it is not `keep`.
  void leaveActiveTab(const std::optional<std::string>& keep = std::nullopt);
  // Makes the tab active (or none) and re-normalises its draft.
  void activate(const std::optional<std::string>& tabId);
  void appendTab(records::Tab tab, records::Request draft);
  void insertTab(int position, records::Tab tab, records::Request draft,
                 std::optional<records::ResponseRecord> response);
  // Removes the tab, its draft and its response; answers what was removed.
  std::optional<ClosedTab> removeTab(const std::string& tabId);
  void tabRowChanged(const std::string& tabId);
  void resetModel(const std::function<void()>& change);
  void setClosePrompt(std::optional<std::string> tabId);
  void releaseSpill(const std::optional<records::ResponseRecord>& response);
  void changed();
  std::string targetCollectionId();

  app_state::WorkspaceData& data_;
  RepositoryRef repository_;
  app_state::ToastList& toasts_;
  LocalStorage& storage_;
  tree::TreeStore* tree_ = nullptr;
  TabSet set_;
  TabListModel model_;
  std::optional<std::string> closePromptTabId_;
  std::vector<std::string> closeQueue_;
  bool alwaysDiscard_ = false;
  std::optional<LastSave> lastCloudSave_;
  QTimer sessionTimer_;
  bool sessionSaving_ = false;
};

}  // namespace vexlo::core::tabs
