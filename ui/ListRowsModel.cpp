#include "ui/ListRowsModel.h"

#include "ui/QtText.h"

#include <algorithm>
#include <numeric>

const std::string& TListRow::Cell(int Column) const {
    static const std::string empty;
    if (Column < 0 || static_cast<std::size_t>(Column) >= Cells.size()) return empty;
    return Cells[static_cast<std::size_t>(Column)];
}

TListRowsModel::TListRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

void TListRowsModel::AddColumn(const QString& caption) {
    const int column = static_cast<int>(columns_.size());
    beginInsertColumns(QModelIndex(), column, column);
    columns_.push_back({caption, QIcon()});
    endInsertColumns();
}

void TListRowsModel::SetHeaderIcon(int column, const QIcon& icon) {
    if (column < 0 || column >= static_cast<int>(columns_.size())) return;
    columns_[static_cast<std::size_t>(column)].icon = icon;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QIcon TListRowsModel::HeaderIcon(int column) const {
    if (column < 0 || column >= static_cast<int>(columns_.size())) return QIcon();
    return columns_[static_cast<std::size_t>(column)].icon;
}

void TListRowsModel::SetRowIcon(const QIcon& icon) {
    row_icon_ = icon;
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(Count() - 1, 0), {Qt::DecorationRole});
}

void TListRowsModel::ClearRows() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

int TListRowsModel::AppendRow() {
    const int row = Count();
    beginInsertRows(QModelIndex(), row, row);
    rows_.emplace_back();
    rows_.back().Cells.reserve(columns_.size());
    rows_.back().Cells.emplace_back();
    endInsertRows();
    return row;
}

void TListRowsModel::SetCell(int row, int column, const std::string& text) {
    auto& cells = rows_[static_cast<std::size_t>(row)].Cells;
    if (cells.size() <= static_cast<std::size_t>(column)) cells.resize(static_cast<std::size_t>(column) + 1);
    cells[static_cast<std::size_t>(column)] = text;
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void TListRowsModel::AppendCell(int row, const std::string& text) {
    auto& cells = rows_[static_cast<std::size_t>(row)].Cells;
    cells.push_back(text);
    const QModelIndex cell = index(row, static_cast<int>(cells.size()) - 1);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void TListRowsModel::SortRows(int column, const std::function<int(const std::string&, const std::string&)>& compare) {
    // The column's texts side by side: a sort of 100,000 rows then reads one
    // compact array instead of every row's own cells.
    std::vector<std::string> keys;
    keys.reserve(rows_.size());
    for (const TListRow& row : rows_) keys.push_back(row.Cell(column));
    std::vector<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return compare(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]) < 0;
    });

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<TListRow> sorted;
    sorted.reserve(rows_.size());
    std::vector<int> new_row_of(rows_.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(std::move(rows_[static_cast<std::size_t>(order[i])]));
        new_row_of[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    }
    rows_ = std::move(sorted);
    // Selection and current row follow their rows to the new places.
    const QModelIndexList old_indexes = persistentIndexList();
    QModelIndexList new_indexes;
    new_indexes.reserve(old_indexes.size());
    for (const QModelIndex& old_index : old_indexes)
        new_indexes.append(index(new_row_of[static_cast<std::size_t>(old_index.row())], old_index.column()));
    changePersistentIndexList(old_indexes, new_indexes);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TListRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

int TListRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TListRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count()) return QVariant();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        return TagText(Row(index.row()).Cell(index.column()));
    }
    if (role == Qt::DecorationRole && index.column() == 0 && !row_icon_.isNull()) return row_icon_;
    return QVariant();
}

QVariant TListRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns_.size())) return QVariant();
    const Column& column = columns_[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) return column.caption;
    if (role == Qt::DecorationRole && !column.icon.isNull()) return column.icon;
    return QVariant();
}

Qt::ItemFlags TListRowsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Read-only: selectable, never editable in place.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
