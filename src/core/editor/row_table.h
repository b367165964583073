// RowTableModel: the rows of one key-value table of the editor (query params, headers or form data) with the trailing
// empty row.
#pragma once

#include <QAbstractListModel>

#include <string>
#include <vector>

#include "core/records/records.h"

namespace vexlo::core::editor {

// Rows as every table shows them; params and headers leave the form-data fields at their defaults.
using TableRows = std::vector<records::FormDataRow>;

bool isEmptyRow(const records::FormDataRow& row);
// Appends a fresh empty text row unless the last row is already empty (so an empty list gets one).
void keepTrailingEmptyRow(TableRows& rows);

TableRows tableRows(const std::vector<records::KeyValueRow>& rows);
std::vector<records::KeyValueRow> keyValueRows(const TableRows& rows);

class RowTableModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role {
    RowIdRole = Qt::UserRole + 1,
    KeyRole,
    ValueRole,
    EnabledRole,
    TypeRole,
    FileNameRole,
    FilePathRole,
    TrailingRole,  // the empty last row, which has no delete button
  };

  explicit RowTableModel(QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  int count() const { return static_cast<int>(rows_.size()); }

  // The rows as shown: the given ones and, when the last has content, an empty one after them.
  const TableRows& rows() const { return rows_; }
  // Shows new rows. Rows keep their positions, so a field being typed in keeps its delegate (and
  // its focus) while a row is added after it.
  void show(TableRows rows);

 Q_SIGNALS:
  void countChanged();

 private:
  TableRows rows_;
};

}  // namespace vexlo::core::editor
