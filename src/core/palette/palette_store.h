// PaletteStore: the command palette (open flag, text, filtered items, highlight) and the title
// bar's request search (expanded flag, text, results, highlight), with the actions they run.
#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

#include "core/palette/palette_items.h"

namespace vexlo::core {
namespace app_state {
class FrameState;
class WorkspaceData;
}  // namespace app_state
namespace editor {
class RequestEditor;
}
namespace environments {
class VariablesStore;
}
namespace imports {
class ImportStore;
}
namespace tabs {
class TabsStore;
}
}  // namespace vexlo::core

namespace vexlo::core::palette {

// Rows of values by role, replaced as a whole: both lists start over whenever their text changes.
class RowListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit RowListModel(QList<QByteArray> roles, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  void setRows(std::vector<QVariantList> rows);

 private:
  QList<QByteArray> roles_;
  std::vector<QVariantList> rows_;
};

class PaletteStore : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool paletteOpen READ paletteOpen NOTIFY paletteOpenChanged)
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  // Roles: label, hint, shortcut (its text, or empty).
  Q_PROPERTY(QAbstractListModel* model READ model CONSTANT)
  Q_PROPERTY(int count READ count NOTIFY itemsChanged)
  Q_PROPERTY(int highlighted READ highlighted WRITE setHighlighted NOTIFY highlightedChanged)
  // The two lines shown when nothing matches (both empty while something does).
  Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY itemsChanged)
  Q_PROPERTY(QString emptyHint READ emptyHint NOTIFY itemsChanged)
  Q_PROPERTY(QString placeholder READ placeholder CONSTANT)

  Q_PROPERTY(bool searchExpanded READ searchExpanded NOTIFY searchExpandedChanged)
  Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
  // Roles: requestId, name, method, badge.
  Q_PROPERTY(QAbstractListModel* searchModel READ searchModel CONSTANT)
  Q_PROPERTY(int searchCount READ searchCount NOTIFY searchResultsChanged)
  Q_PROPERTY(int searchHighlighted READ searchHighlighted WRITE setSearchHighlighted NOTIFY searchHighlightedChanged)
  // Whether the drop-down shows (a non-blank text), and its text when nothing matches.
  Q_PROPERTY(bool searchHasQuery READ searchHasQuery NOTIFY searchResultsChanged)
  Q_PROPERTY(QString searchEmptyText READ searchEmptyText NOTIFY searchResultsChanged)
  Q_PROPERTY(QString searchPlaceholder READ searchPlaceholder CONSTANT)
  Q_PROPERTY(QString searchLabel READ searchLabel CONSTANT)
  Q_PROPERTY(QString clearSearchLabel READ clearSearchLabel CONSTANT)
  // The empty search field's button that opens the palette.
  Q_PROPERTY(QString openPaletteLabel READ openPaletteLabel CONSTANT)
  // Mod+F also opens find in the response: while the user works in the response pane (their
  // last press was there) it does that, elsewhere it expands the request search.
  Q_PROPERTY(bool findInResponse READ findInResponse WRITE setFindInResponse NOTIFY findInResponseChanged)

 public:
  using ShortcutTextSource = std::function<QString(ShortcutKey)>;

  PaletteStore(app_state::WorkspaceData& data, app_state::FrameState& frame, tabs::TabsStore& tabs,
               editor::RequestEditor& editor, environments::VariablesStore& variables, imports::ImportStore& imports,
               QObject* parent = nullptr);

  // How the window writes each shortcut ("Ctrl+S", "⌘S"); without one no shortcut is shown.
  void setShortcutTextSource(ShortcutTextSource source);

  bool paletteOpen() const { return open_; }
  const QString& text() const { return text_; }
  void setText(const QString& text);
  QAbstractListModel* model() { return &model_; }
  int count() const { return static_cast<int>(shown_.size()); }
  const std::vector<PaletteItem>& shownItems() const { return shown_; }
  int highlighted() const { return highlighted_; }
  void setHighlighted(int index);
  QString emptyTitle() const;
  QString emptyHint() const;
  static QString placeholder();

  bool searchExpanded() const { return searchExpanded_; }
  const QString& searchText() const { return searchText_; }
  void setSearchText(const QString& text);
  QAbstractListModel* searchModel() { return &searchModel_; }
  int searchCount() const { return static_cast<int>(results_.size()); }
  const std::vector<SearchResult>& searchResults() const { return results_; }
  int searchHighlighted() const { return searchHighlighted_; }
  void setSearchHighlighted(int index);
  bool searchHasQuery() const { return !searchText_.trimmed().isEmpty(); }
  QString searchEmptyText() const;
  static QString searchPlaceholder() { return QStringLiteral("Search"); }
  static QString searchLabel() { return QStringLiteral("Search requests"); }
  static QString clearSearchLabel() { return QStringLiteral("Clear search"); }
  static QString openPaletteLabel() { return QStringLiteral("Command palette"); }
  bool findInResponse() const { return findInResponse_; }
  void setFindInResponse(bool inResponse);

  // Opening starts from every item with the first highlighted and collapses the request search;
  // closing clears the text.
  Q_INVOKABLE void setPaletteOpen(bool open);
  Q_INVOKABLE void moveHighlight(int delta);
  // Runs the listed item and closes the palette (an index outside the list only closes it).
  Q_INVOKABLE void run(int index);

  // Collapsing clears the text.
  Q_INVOKABLE void setSearchExpanded(bool expanded);
  Q_INVOKABLE void moveSearchHighlight(int delta);
  // Opens the listed request and collapses the search.
  Q_INVOKABLE void openSearchResult(int index);

 Q_SIGNALS:
  void paletteOpenChanged();
  void textChanged();
  void itemsChanged();
  void highlightedChanged();
  void searchExpandedChanged();
  void searchTextChanged();
  void searchResultsChanged();
  void searchHighlightedChanged();
  void findInResponseChanged();

 private:
  // Builds every item again (on opening and when the lists change while open), then filters.
  void rebuild();
  void refilter();
  void refreshSearch();
  void runAction(const PaletteItem& item);

  app_state::WorkspaceData& data_;
  app_state::FrameState& frame_;
  tabs::TabsStore& tabs_;
  editor::RequestEditor& editor_;
  environments::VariablesStore& variables_;
  imports::ImportStore& imports_;
  ShortcutTextSource shortcutText_;

  bool open_ = false;
  QString text_;
  std::vector<PaletteItem> all_;
  std::vector<PaletteItem> shown_;
  int highlighted_ = 0;
  RowListModel model_;

  bool searchExpanded_ = false;
  QString searchText_;
  std::vector<SearchResult> results_;
  int searchHighlighted_ = 0;
  RowListModel searchModel_;
  bool findInResponse_ = false;
};

}  // namespace vexlo::core::palette
