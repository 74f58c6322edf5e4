#include "browser/MemoryListView.h"

#include <algorithm>
#include <locale>
#include <stdexcept>

void TMemoryListRow::SetCaption(const std::string& Caption) {
    FCaption = Caption;
    FOwner.CaptionChanged(*this);
}

void TMemoryListRow::AppendSubItem(const std::string& Text) { FSubItems.push_back(Text); }

void TMemoryListView::Clear() { FRows.clear(); }

IListRow& TMemoryListView::AddRow() {
    FRows.push_back(std::make_unique<TMemoryListRow>(*this));
    return *FRows.back();
}

int TMemoryListView::RowCount() const { return static_cast<int>(FRows.size()); }

void TMemoryListView::SetColumnWidth(int Column, int Width) { FColumnWidths[Column] = Width; }

int TMemoryListView::ColumnWidth(int Column) const {
    const auto Found = FColumnWidths.find(Column);
    return Found == FColumnWidths.end() ? 0 : Found->second;
}

const TMemoryListRow& TMemoryListView::Row(int Index) const {
    if (Index < 0 || Index >= RowCount()) throw std::out_of_range("row index out of range");
    return *FRows[static_cast<std::size_t>(Index)];
}

std::vector<std::string> TMemoryListView::Captions() const {
    std::vector<std::string> Result;
    Result.reserve(FRows.size());
    for (const auto& Row : FRows) Result.push_back(Row->Caption());
    return Result;
}

void TMemoryListView::CaptionChanged(const TMemoryListRow& Row) {
    if (!FSortedByCaption) return;
    // All other rows are in order already, so moving this one to its place
    // sorts the whole list again.
    const auto Current = std::find_if(FRows.begin(), FRows.end(), [&](const auto& Each) { return Each.get() == &Row; });
    std::unique_ptr<TMemoryListRow> Moved = std::move(*Current);
    FRows.erase(Current);
    const auto& Collate = std::use_facet<std::collate<char>>(std::locale());
    const std::string& Caption = Moved->Caption();
    const auto Place =
        std::upper_bound(FRows.begin(), FRows.end(), Caption, [&](const std::string& Text, const auto& Each) {
            const std::string& Other = Each->Caption();
            return Collate.compare(Text.data(), Text.data() + Text.size(), Other.data(), Other.data() + Other.size()) <
                   0;
        });
    FRows.insert(Place, std::move(Moved));
}
