/*
 * Holds a list's rows in one vector and, while a filter is set, a second vector with the places of
 * the rows it shows. Two numberings run through the code: the setters take a row's place among all
 * rows held, while views, indexes and signals use its place among the rows shown. HeldAt and
 * ShownAt translate between them, and without a filter the two are equal. Appending and clearing
 * are announced as an insertion and a reset; filtering and sorting work out their result first and
 * then pass through ChangeLayout.
 */
#include "ui/ListRowsModel.h"

#include "ui/QtText.h"

#include <algorithm>
#include <numeric>

namespace orvanta {

const std::string& TListRow::Cell(int Column) const {
    // The text is returned by reference, so the empty one has to outlive the call.
    static const std::string empty;
    if (Column < 0 || static_cast<std::size_t>(Column) >= Cells.size()) return empty;
    return Cells[static_cast<std::size_t>(Column)];
}

TListRowsModel::TListRowsModel(QObject* parent) : TReportModel(parent) {}

void TListRowsModel::ClearRows() {
    beginResetModel();
    rows_.clear();
    shown_.clear();
    endResetModel();
}

int TListRowsModel::AppendRow() {
    const int held = HeldCount();
    const int shown = Count();
    // Views know only the rows shown, so the insertion is announced at that place: with 10 rows
    // held and 3 shown, the new row is announced at 3 and 10 is returned.
    beginInsertRows(QModelIndex(), shown, shown);
    rows_.emplace_back();
    rows_.back().Cells.reserve(static_cast<std::size_t>(columnCount()));
    // The caption cell exists from the start, so the first AppendCell on a new row fills column 1.
    rows_.back().Cells.emplace_back();
    // The new place is higher than those already in the vector, so adding it at the end keeps the
    // ascending order that ShownAt searches by.
    if (accept_) shown_.push_back(held);
    endInsertRows();
    return held;
}

int TListRowsModel::ShownAt(int held) const {
    if (!accept_) return held;
    // With places 2, 5 and 9 shown, held row 5 gives 1, while 6 stops at 9, which is not equal,
    // and gives -1.
    const auto found = std::lower_bound(shown_.begin(), shown_.end(), held);
    return found != shown_.end() && *found == held ? static_cast<int>(found - shown_.begin()) : -1;
}

void TListRowsModel::CellChanged(int held, int column) {
    const int shown = ShownAt(held);
    // A hidden row has no index to announce; its new text is stored all the same.
    if (shown < 0) return;
    const QModelIndex cell = index(shown, column);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void TListRowsModel::SetCell(int held, int column, const std::string& text) {
    auto& cells = rows_[static_cast<std::size_t>(held)].Cells;
    // Columns skipped over become empty cells: setting column 3 of a row with one cell leaves it
    // with four.
    if (cells.size() <= static_cast<std::size_t>(column)) cells.resize(static_cast<std::size_t>(column) + 1);
    cells[static_cast<std::size_t>(column)] = text;
    CellChanged(held, column);
}

void TListRowsModel::AppendCell(int held, const std::string& text) {
    auto& cells = rows_[static_cast<std::size_t>(held)].Cells;
    cells.push_back(text);
    CellChanged(held, static_cast<int>(cells.size()) - 1);
}

void TListRowsModel::SetFilePath(int held, const std::string& path) {
    rows_[static_cast<std::size_t>(held)].FilePath = path;
}

void TListRowsModel::SetSongId(int held, std::int64_t id) { rows_[static_cast<std::size_t>(held)].SongId = id; }

void TListRowsModel::ChangeLayout(const std::function<void()>& change, const std::function<int(int)>& new_held_of) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Selection and current row follow their rows to the new places, or go
    // with rows that are no longer shown.
    const QModelIndexList old_indexes = persistentIndexList();
    std::vector<int> held_rows;
    held_rows.reserve(static_cast<std::size_t>(old_indexes.size()));
    // HeldAt must be asked before the change runs, while the old filter and places still match the
    // old indexes.
    for (const QModelIndex& old_index : old_indexes) held_rows.push_back(new_held_of(HeldAt(old_index.row())));
    change();
    QModelIndexList new_indexes;
    new_indexes.reserve(old_indexes.size());
    for (qsizetype i = 0; i < old_indexes.size(); ++i) {
        const int shown = ShownAt(held_rows[static_cast<std::size_t>(i)]);
        // A hidden row gets an invalid index rather than none, because the old and new lists are
        // paired by position.
        new_indexes.append(shown < 0 ? QModelIndex() : index(shown, old_indexes[i].column()));
    }
    changePersistentIndexList(old_indexes, new_indexes);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

std::vector<int> TListRowsModel::AcceptedRows(const TRowFilter& accept) const {
    std::vector<int> shown;
    if (!accept) return shown;
    for (int held = 0; held < HeldCount(); ++held)
        if (accept(rows_[static_cast<std::size_t>(held)])) shown.push_back(held);
    return shown;
}

void TListRowsModel::SetRowFilter(TRowFilter Accept) {
    if (!Accept && !accept_) return;
    // The filter runs over the rows before anything is altered, so one that throws leaves the
    // model as it was.
    std::vector<int> shown = AcceptedRows(Accept);
    // The rows held stay where they are; only which of them show changes.
    ChangeLayout(
        [&] {
            accept_ = std::move(Accept);
            shown_ = std::move(shown);
        },
        [](int held) { return held; });
}

void TListRowsModel::ApplyRowFilter() {
    if (!accept_) return;
    std::vector<int> shown = AcceptedRows(accept_);
    ChangeLayout([&] { shown_ = std::move(shown); }, [](int held) { return held; });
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

    std::vector<int> new_row_of(rows_.size());
    // This is the inverse of the order: if old rows 2, 0, 1 come out in that sequence, old row 0
    // moves to 1, row 1 to 2 and row 2 to 0.
    for (std::size_t i = 0; i < order.size(); ++i) new_row_of[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    ChangeLayout(
        [&] {
            std::vector<TListRow> sorted;
            sorted.reserve(rows_.size());
            for (const int old_row : order) sorted.push_back(std::move(rows_[static_cast<std::size_t>(old_row)]));
            rows_ = std::move(sorted);
            // The same rows stay shown, in their new order.
            for (int& held : shown_) held = new_row_of[static_cast<std::size_t>(held)];
            // Renumbering can break the ascending order: under the moves above, shown places 0 and
            // 2 become 1 and 0.
            std::sort(shown_.begin(), shown_.end());
        },
        [&](int held) { return new_row_of[static_cast<std::size_t>(held)]; });
}

int TListRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

QVariant TListRowsModel::data(const QModelIndex& index, int role) const {
    // Row does not check its range, so a row past those shown has to be turned away here.
    if (!index.isValid() || index.row() >= Count()) return QVariant();
    const TListRow& row = Row(index.row());
    const std::string& cell = row.Cell(index.column());
    if (role == Qt::DisplayRole) return TagText(cell);
    if (role == kTextBytesRole) return QByteArray(cell.data(), static_cast<qsizetype>(cell.size()));
    if (role == Qt::ToolTipRole) return row.FilePath.empty() ? TagText(cell) : FileNameText(row.FilePath);
    if (role == Qt::DecorationRole && index.column() == 0 && !RowIcon().isNull()) return RowIcon();
    return QVariant();
}

}  // namespace orvanta
