// The rows of one editor table, and the trailing empty row rule.
#include "core/editor/row_table.h"

#include "core/records/request_factory.h"

namespace vexlo::core::editor {

// A row counts as empty when its key, value and file path are all empty. The enabled flag, the
// type and the file name are not checked, so a disabled or "file"-typed row with no content is
// still empty.
bool isEmptyRow(const records::FormDataRow& row) {
  return row.key.empty() && row.value.empty() && (!row.filePath || row.filePath->empty());
}

// For example, rows [a, b] where b has a key get a third, blank row, while rows [a, blank] stay as
// they are. The new row takes only its id from records::emptyRow(), and every other field keeps
// FormDataRow's defaults.
void keepTrailingEmptyRow(TableRows& rows) {
  if (!rows.empty() && isEmptyRow(rows.back())) return;
  records::FormDataRow row;
  row.id = records::emptyRow().id;
  rows.push_back(std::move(row));
}

// Copies id, key, value and enabled into form-data rows and adds no trailing row. The reserve
// leaves one spare slot so that a trailing row can be appended afterwards without reallocating.
TableRows tableRows(const std::vector<records::KeyValueRow>& rows) {
  TableRows out;
  out.reserve(rows.size() + 1);
  for (const records::KeyValueRow& row : rows) {
    records::FormDataRow shown;
    shown.id = row.id;
    shown.key = row.key;
    shown.value = row.value;
    shown.enabled = row.enabled;
    out.push_back(std::move(shown));
  }
  return out;
}

// Keeps every row, including an empty trailing one if it is present. The form-data-only fields
// (type, file name, file path) are dropped.
std::vector<records::KeyValueRow> keyValueRows(const TableRows& rows) {
  std::vector<records::KeyValueRow> out;
  out.reserve(rows.size());
  for (const records::FormDataRow& row : rows) out.push_back({row.id, row.key, row.value, row.enabled});
  return out;
}

RowTableModel::RowTableModel(QObject* parent) : QAbstractListModel(parent) {}

// A flat list: only the invisible root has rows, so any valid parent answers 0.
int RowTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

// An invalid index, a row past the end or an unknown role gives an empty QVariant. An unset file
// name or path reads as "".
QVariant RowTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const records::FormDataRow& row = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case RowIdRole: return QString::fromStdString(row.id);
    case KeyRole: return QString::fromStdString(row.key);
    case ValueRole: return QString::fromStdString(row.value);
    case EnabledRole: return row.enabled;
    case TypeRole: return QString::fromStdString(row.type);
    case FileNameRole: return QString::fromStdString(row.fileName.value_or(std::string()));
    case FilePathRole: return QString::fromStdString(row.filePath.value_or(std::string()));
    // True only for the last row and only while it is empty. An empty row anywhere else is not
    // trailing.
    case TrailingRole: return index.row() == count() - 1 && isEmptyRow(row);
    default: return {};
  }
}

// QML reads enabled and type as "rowEnabled" and "rowType".
QHash<int, QByteArray> RowTableModel::roleNames() const {
  return {{RowIdRole, "rowId"},  {KeyRole, "key"},           {ValueRole, "value"},       {EnabledRole, "rowEnabled"},
          {TypeRole, "rowType"}, {FileNameRole, "fileName"}, {FilePathRole, "filePath"}, {TrailingRole, "trailing"}};
}

// Updates in place instead of resetting the model. It first drops surplus rows from the end, then
// sends dataChanged for each changed row both lists share, then inserts new rows at the end. This
// way the row at each index keeps its delegate.
void RowTableModel::show(TableRows rows) {
  if (rows.empty() || !isEmptyRow(rows.back())) {
    // Shown only: the draft gets the row when the user types into it. The id stays the same while
    // it is shown, so that row's delegate is not rebuilt.
    records::FormDataRow trailing;
    // Reuses the id of the row already shown at the new trailing position, if there is one. For
    // example, showing 2 content rows after 3 were shown takes rows_[2].id; otherwise the id comes
    // from emptyRow().
    trailing.id = rows_.size() > rows.size() ? rows_[rows.size()].id : records::emptyRow().id;
    rows.push_back(std::move(trailing));
  }
  // Both values are taken before the removal shrinks rows_. The loop below then covers only the
  // indexes that the old and new lists both have.
  const std::size_t common = std::min(rows.size(), rows_.size());
  const std::size_t oldSize = rows_.size();
  if (rows.size() < oldSize) {
    beginRemoveRows({}, static_cast<int>(rows.size()), static_cast<int>(oldSize) - 1);
    rows_.resize(rows.size());
    endRemoveRows();
  }
  for (std::size_t i = 0; i < common; ++i) {
    // The trailing flag depends on the position: the last common row changes when the size does.
    const bool lastCommon = i + 1 == common;
    // Example: 3 rows shown and 4 given, so common is 3. Row 2 was the trailing row and now is
    // not, so it is announced even when equal, because its TrailingRole answer changed.
    if (rows_[i] == rows[i] && !(lastCommon && rows.size() != oldSize)) continue;
    rows_[i] = rows[i];
    const QModelIndex at = index(static_cast<int>(i));
    Q_EMIT dataChanged(at, at);
  }
  if (rows.size() > oldSize) {
    beginInsertRows({}, static_cast<int>(oldSize), static_cast<int>(rows.size()) - 1);
    rows_.insert(rows_.end(), rows.begin() + static_cast<std::ptrdiff_t>(oldSize), rows.end());
    endInsertRows();
  }
  // Only a size change is announced through count.
  if (rows_.size() != oldSize) Q_EMIT countChanged();
}

}  // namespace vexlo::core::editor
