#include "ui/QtListViews.h"

#include <QString>

namespace {

QString CaptionText(const std::string& caption) {
    return QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size()));
}

}  // namespace

TQtListView::TQtListView(TReportListView& View, bool SortedByCaption)
    : FView(View), FSortedByCaption(SortedByCaption), FRow(*this) {}

void TQtListView::Clear() {
    FView.Rows().ClearRows();
    FRow.FIndex = -1;
}

IListRow& TQtListView::AddRow() {
    FRow.FIndex = FView.Rows().AppendRow();
    return FRow;
}

int TQtListView::RowCount() const { return FView.Rows().Count(); }

void TQtListView::SetColumnWidth(int Column, int Width) { FView.setColumnWidth(Column, Width); }

void TQtListView::TRow::SetCaption(const std::string& Caption) {
    TListRowsModel& rows = FOwner.FView.Rows();
    rows.SetCell(FIndex, 0, Caption);
    if (!FOwner.FSortedByCaption) return;
    // The other rows are in order already, so putting this one in its place
    // sorts the whole list again.
    const int place = FOwner.SortedIndex(FIndex);
    rows.MoveRow(FIndex, place);
    FIndex = place;
}

void TQtListView::TRow::AppendSubItem(const std::string& Text) { FOwner.FView.Rows().AppendCell(FIndex, Text); }

int TQtListView::SortedIndex(int Row) const {
    const TListRowsModel& rows = FView.Rows();
    const QString caption = CaptionText(rows.Row(Row).Cell(0));
    const auto other = [&](int i) { return i < Row ? i : i + 1; };
    int low = 0;
    int high = rows.Count() - 1;  // the number of other rows
    while (low < high) {
        const int middle = (low + high) / 2;
        if (QString::localeAwareCompare(CaptionText(rows.Row(other(middle)).Cell(0)), caption) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}
