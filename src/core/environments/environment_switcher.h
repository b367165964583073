// EnvironmentSwitcher: the title bar's environment list: search, highlight, picking, and the trigger's texts.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVariantMap>

#include <string>
#include <vector>

namespace vexlo::core {
namespace app_state {
class WorkspaceData;
}
namespace tree {
class TreeStore;
}
}  // namespace vexlo::core

namespace vexlo::core::environments {

class VariablesStore;

// Rows: "No environment" first, then every environment whose name contains the trimmed search
// text (ignoring case). The highlight runs over these rows; -1 is none.
class EnvironmentSwitcher : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
  Q_PROPERTY(int highlight READ highlight WRITE setHighlight NOTIFY highlightChanged)
  Q_PROPERTY(bool noMatches READ noMatches NOTIFY listChanged)
  // Only the label "No environment": no active collection and no environments.
  Q_PROPERTY(bool labelOnly READ labelOnly NOTIFY listChanged)
  Q_PROPERTY(QString triggerText READ triggerText NOTIFY listChanged)
  // No environment is active: the trigger is shown as a warning.
  Q_PROPERTY(bool triggerWarning READ triggerWarning NOTIFY listChanged)
  Q_PROPERTY(QString triggerTip READ triggerTip NOTIFY listChanged)
  // "Add environment" is offered: a collection is active and the user may edit.
  Q_PROPERTY(bool canAdd READ canAdd NOTIFY listChanged)
  Q_PROPERTY(bool canDelete READ canDelete NOTIFY listChanged)
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

 public:
  enum Role { EntryIdRole = Qt::UserRole + 1, NameRole, CheckedRole, HighlightedRole, IsNoneRole, DeleteTipRole };

  EnvironmentSwitcher(app_state::WorkspaceData& data, VariablesStore& variables, tree::TreeStore& tree,
                      QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  const QString& search() const { return search_; }
  int highlight() const { return highlight_; }
  bool noMatches() const;
  bool labelOnly() const;
  QString triggerText() const;
  bool triggerWarning() const;
  QString triggerTip() const;
  bool canAdd() const;
  bool canDelete() const;
  static QVariantMap texts();

  // The list opens with an empty search and the highlight on the active entry.
  Q_INVOKABLE void opened();
  // Changing the search text moves the highlight to the first match, or back to the active entry.
  void setSearch(const QString& search);
  void setHighlight(int row);
  // Down (+1) and Up (-1), wrapping around.
  Q_INVOKABLE void moveHighlight(int delta);
  // Makes the row's environment (none for "No environment") the active one. False when the row does
  // not exist.
  Q_INVOKABLE bool pick(int row);
  Q_INVOKABLE bool pickHighlighted() { return pick(highlight_); }
  Q_INVOKABLE QString deleteTip(const QString& name) const;

 Q_SIGNALS:
  void searchChanged();
  void highlightChanged();
  void listChanged();

 private:
  struct Entry {
    std::string id;  // empty for "No environment"
    std::string name;
    bool checked = false;
  };
  void rebuild();
  // Where the highlight rests when the list opens or the search changes.
  int restingHighlight() const;

  app_state::WorkspaceData& data_;
  VariablesStore& variables_;
  tree::TreeStore& tree_;
  QString search_;
  int highlight_ = -1;
  std::vector<Entry> entries_;
};

}  // namespace vexlo::core::environments
