/*
 * Passes list calls on to the rows of FView, filling them through one TRow that is reused. AddRow
 * moves its index to the new row, so a reference kept from an earlier call writes to the newest
 * row: finish one row before adding the next.
 */
#include "ui/QtListViews.h"

namespace orvanta {

TQtListView::TQtListView(TReportListView& View) : FView(View), FRow(*this) {}

void TQtListView::Clear() {
    FView.Rows().ClearRows();
    // No row is current until the next AddRow.
    FRow.FIndex = -1;
}

IListRow& TQtListView::AddRow() {
    FRow.FIndex = FView.Rows().AppendRow();
    return FRow;
}

int TQtListView::RowCount() const { return FView.Rows().HeldCount(); }

void TQtListView::SetColumnWidth(int Column, int Width) {
    // A column that fills the list has the width the others leave it.
    if (!FView.IsFillColumn(Column)) FView.setColumnWidth(Column, Width);
}

void TQtListView::TRow::SetCaption(const std::string& Caption) { FOwner.FView.Rows().SetCell(FIndex, 0, Caption); }

void TQtListView::TRow::AppendSubItem(const std::string& Text) { FOwner.FView.Rows().AppendCell(FIndex, Text); }

void TQtListView::TRow::SetFilePath(const std::string& Path) { FOwner.FView.Rows().SetFilePath(FIndex, Path); }

void TQtListView::TRow::SetSongId(std::int64_t Id) { FOwner.FView.Rows().SetSongId(FIndex, Id); }

}  // namespace orvanta
