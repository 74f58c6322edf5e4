/*
 * Holds the columns' captions and icons and the row icon, and answers the header's questions from
 * them; the row count comes from the derived model. Check boxes have no state stored here:
 * SetChecks takes two callbacks, CheckData asks the first for a row's state, and setData passes a
 * click to the second. ChecksChanged then makes the views ask again.
 */
#include "ui/ReportModel.h"

namespace orvanta {

TReportModel::TReportModel(QObject* parent) : QAbstractTableModel(parent) {}

void TReportModel::AddColumn(const QString& caption) {
    const int column = static_cast<int>(columns_.size());
    // The new column's index is the old count, and the vector may change only between the begin
    // and end calls, which tell attached views.
    beginInsertColumns(QModelIndex(), column, column);
    columns_.push_back({caption, QIcon()});
    endInsertColumns();
}

void TReportModel::SetHeaderIcon(int column, const QIcon& icon) {
    if (column < 0 || column >= static_cast<int>(columns_.size())) return;
    columns_[static_cast<std::size_t>(column)].icon = icon;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QIcon TReportModel::HeaderIcon(int column) const {
    if (column < 0 || column >= static_cast<int>(columns_.size())) return QIcon();
    return columns_[static_cast<std::size_t>(column)].icon;
}

void TReportModel::SetRowIcon(const QIcon& icon) {
    row_icon_ = icon;
    const int rows = rowCount();
    // Without rows the last index would be row -1, which is invalid, so nothing is emitted.
    if (rows > 0) emit dataChanged(index(0, 0), index(rows - 1, 0), {Qt::DecorationRole});
}

int TReportModel::columnCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns_.size())) return QVariant();
    const TColumn& column = columns_[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) return column.caption;
    if (role == Qt::DecorationRole && !column.icon.isNull()) return column.icon;
    return QVariant();
}

Qt::ItemFlags TReportModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Read-only: selectable, never editable in place; the check box, where
    // there is one, changes what it stands for, not the row.
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return check_state_ && index.column() == 0 ? flags | Qt::ItemIsUserCheckable : flags;
}

void TReportModel::SetChecks(TCheckState State, TCheckToggle Toggle) {
    // An empty State takes the boxes away: flags and CheckData both test for it, and the signal
    // makes views read them again.
    check_state_ = std::move(State);
    check_toggle_ = std::move(Toggle);
    ChecksChanged();
}

void TReportModel::ChecksChanged() {
    const int rows = rowCount();
    if (rows == 0) return;
    emit dataChanged(index(0, 0), index(rows - 1, 0), {Qt::CheckStateRole});
}

QVariant TReportModel::CheckData(const QModelIndex& index) const {
    // The row is checked against the present count, so State is not called for a row beyond the
    // end.
    if (!check_state_ || !index.isValid() || index.column() != 0 || index.row() >= rowCount()) return QVariant();
    return check_state_(index.row());
}

bool TReportModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !check_toggle_ || !index.isValid() || index.column() != 0 ||
        index.row() >= rowCount())
        return false;
    // Only Qt::Checked counts as true; a partial check arrives as false. The true returned means
    // that Toggle was called, not that the state changed.
    check_toggle_(index.row(), value.toInt() == Qt::Checked);
    return true;
}

}  // namespace orvanta
