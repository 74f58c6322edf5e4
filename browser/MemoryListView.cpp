/*
 * Keeps rows, cell texts and column widths in plain containers, so that what was filled in through
 * IListView can be read back through Row, Captions and ColumnWidth.
 */
#include "browser/MemoryListView.h"

#include <stdexcept>

namespace orvanta {

void TMemoryListRow::SetCaption(const std::string& Caption) { FCaption = Caption; }

void TMemoryListRow::AppendSubItem(const std::string& Text) { FSubItems.push_back(Text); }

// Column widths stay as they were set; references to rows end here.
void TMemoryListView::Clear() { FRows.clear(); }

// Each row has its own allocation, so growth of FRows moves the pointers and leaves earlier
// references valid.
IListRow& TMemoryListView::AddRow() {
    FRows.push_back(std::make_unique<TMemoryListRow>());
    return *FRows.back();
}

int TMemoryListView::RowCount() const { return static_cast<int>(FRows.size()); }

void TMemoryListView::SetColumnWidth(int Column, int Width) { FColumnWidths[Column] = Width; }

int TMemoryListView::ColumnWidth(int Column) const {
    const auto found = FColumnWidths.find(Column);
    return found == FColumnWidths.end() ? 0 : found->second;
}

const TMemoryListRow& TMemoryListView::Row(int Index) const {
    // Checked before the cast, which would turn -1 into a huge index.
    if (Index < 0 || Index >= RowCount()) throw std::out_of_range("row index out of range");
    return *FRows[static_cast<std::size_t>(Index)];
}

std::vector<std::string> TMemoryListView::Captions() const {
    std::vector<std::string> result;
    result.reserve(FRows.size());
    for (const auto& row : FRows) result.push_back(row->Caption());
    return result;
}

}  // namespace orvanta
