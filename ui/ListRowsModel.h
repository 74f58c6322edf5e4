#pragma once
// The rows of a report-style list: a table model over a vector of plain row
// structs, so that a list of 100,000 songs costs one vector and no item
// objects. Cells hold the library's 8-bit texts byte for byte; they are
// decoded as Latin-1 only when a row is drawn. A filter may hide rows: the
// views see only the rows it lets through, in their order.

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/ReportModel.h"

namespace orvanta {

struct TListRow {
    // Cell 0 is the caption, cells 1.. the sub-items in column order.
    std::vector<std::string> Cells;
    // The file the row stands for, as the file system names it; empty for
    // rows that stand for none. It is the row's tool tip.
    std::string FilePath;
    // The song's id in the library; 0 for rows that stand for no song.
    std::int64_t SongId = 0;

    // The text of a column; empty when the row has no cell there.
    const std::string& Cell(int Column) const;
};

class TListRowsModel : public TReportModel {
    Q_OBJECT

public:
    using TRowFilter = std::function<bool(const TListRow&)>;

    explicit TListRowsModel(QObject* parent = nullptr);

    void ClearRows();
    // Appends an empty row and returns its place among all the rows held
    // (which, under a filter, is not its place among those shown); the three
    // setters below take that place.
    int AppendRow();
    void SetCell(int held, int column, const std::string& text);
    void AppendCell(int held, const std::string& text);
    void SetFilePath(int held, const std::string& path);
    void SetSongId(int held, std::int64_t id);

    // The rows shown, top to bottom: every row held, or those the filter lets
    // through.
    int Count() const { return accept_ ? static_cast<int>(shown_.size()) : HeldCount(); }
    const TListRow& Row(int row) const { return rows_[static_cast<std::size_t>(HeldAt(row))]; }
    // Every row held, shown or not.
    int HeldCount() const { return static_cast<int>(rows_.size()); }

    // Shows only the rows that Accept lets through (every row for an empty
    // Accept), at once. Rows appended later are shown until the filter is
    // applied again with ApplyRowFilter, which their owner does once they are
    // filled. The selection and the current row stay with their rows where
    // those remain shown.
    void SetRowFilter(TRowFilter Accept);
    void ApplyRowFilter();
    bool Filtered() const { return static_cast<bool>(accept_); }

    // Sorts all rows by the texts of one column with a three-way comparison
    // (negative: a before b); under a filter the same rows stay shown, in the
    // new order. The order is computed aside and applied in one layout
    // change, so a view never sees a half-sorted list, and a comparison that
    // throws leaves the rows as they were. Rows that compare equal keep their
    // order.
    void SortRows(int column, const std::function<int(const std::string&, const std::string&)>& compare);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    int HeldAt(int shown) const { return accept_ ? shown_[static_cast<std::size_t>(shown)] : shown; }
    // The place among the rows shown of a row held; -1 when it is hidden.
    int ShownAt(int held) const;
    void CellChanged(int held, int column);
    // The places of the rows that accept lets through, ascending.
    std::vector<int> AcceptedRows(const TRowFilter& accept) const;
    // Runs change, which may reorder the rows held (new_held_of gives the
    // new place of each old one) and change which rows show, as one layout
    // change that the views' selection and current row follow.
    void ChangeLayout(const std::function<void()>& change, const std::function<int(int)>& new_held_of);

    std::vector<TListRow> rows_;
    TRowFilter accept_;
    std::vector<int> shown_;  // places in rows_, ascending; kept only while accept_ is set
};

}  // namespace orvanta
