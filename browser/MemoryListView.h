#pragma once
// A list held in memory: rows of a caption and sub-items that anyone can read
// back. Tests, benchmarks and the terminal program fill it through the
// browser as the windows fill their views.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "browser/ListViews.h"

class TMemoryListView;

class TMemoryListRow : public IListRow {
public:
    explicit TMemoryListRow(TMemoryListView& Owner) : FOwner(Owner) {}

    void SetCaption(const std::string& Caption) override;
    void AppendSubItem(const std::string& Text) override;

    const std::string& Caption() const { return FCaption; }
    const std::vector<std::string>& SubItems() const { return FSubItems; }

private:
    TMemoryListView& FOwner;
    std::string FCaption;
    std::vector<std::string> FSubItems;
};

class TMemoryListView : public IListView {
public:
    // A list sorted by caption puts a row in its place each time its caption
    // is set, comparing with the current global locale's collation (which
    // respects case). An unsorted list keeps the order of addition.
    explicit TMemoryListView(bool SortedByCaption = false) : FSortedByCaption(SortedByCaption) {}

    void Clear() override;
    // The row stays valid, wherever sorting moves it, until Clear.
    IListRow& AddRow() override;
    int RowCount() const override;
    void SetColumnWidth(int Column, int Width) override;

    // The width last set for Column, 0 while none has been set.
    int ColumnWidth(int Column) const;
    const TMemoryListRow& Row(int Index) const;
    std::vector<std::string> Captions() const;

private:
    friend class TMemoryListRow;
    void CaptionChanged(const TMemoryListRow& Row);

    bool FSortedByCaption;
    std::vector<std::unique_ptr<TMemoryListRow>> FRows;
    std::map<int, int> FColumnWidths;
};
