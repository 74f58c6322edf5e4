#pragma once
// The rows of a report-style list: a table model over a vector of plain row
// structs, so that a list of 100,000 songs costs one vector and no item
// objects. Cells hold the library's 8-bit texts byte for byte; they are
// decoded as Latin-1 only when a row is drawn.

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>

#include <functional>
#include <string>
#include <vector>

struct TListRow {
    // Cell 0 is the caption, cells 1.. the sub-items in column order.
    std::vector<std::string> Cells;

    // The text of a column; empty when the row has no cell there.
    const std::string& Cell(int Column) const;
};

class TListRowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TListRowsModel(QObject* parent = nullptr);

    void AddColumn(const QString& caption);
    void SetHeaderIcon(int column, const QIcon& icon);
    QIcon HeaderIcon(int column) const;
    // The image drawn in front of every caption (none by default).
    void SetRowIcon(const QIcon& icon);

    void ClearRows();
    // Appends an empty row and returns its index.
    int AppendRow();
    void SetCell(int row, int column, const std::string& text);
    void AppendCell(int row, const std::string& text);
    int Count() const { return static_cast<int>(rows_.size()); }
    const TListRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }

    // Sorts all rows by the texts of one column with a three-way comparison
    // (negative: a before b). The order is computed aside and applied in one
    // layout change, so a view never sees a half-sorted list, and a
    // comparison that throws leaves the rows as they were. Rows that compare
    // equal keep their order.
    void SortRows(int column, const std::function<int(const std::string&, const std::string&)>& compare);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Column {
        QString caption;
        QIcon icon;
    };

    std::vector<Column> columns_;
    std::vector<TListRow> rows_;
    QIcon row_icon_;
};
