#pragma once
// The browser's list interface over the windows' list views.

#include "browser/ListViews.h"
#include "ui/ReportListView.h"

class TQtListView : public IListView {
public:
    // With SortedByCaption the list keeps its rows sorted by caption with the
    // locale-aware, case-sensitive comparison of the desktop.
    explicit TQtListView(TReportListView& View, bool SortedByCaption = false);

    void Clear() override;
    IListRow& AddRow() override;
    int RowCount() const override;
    void SetColumnWidth(int Column, int Width) override;

private:
    class TRow : public IListRow {
    public:
        explicit TRow(TQtListView& Owner) : FOwner(Owner) {}
        void SetCaption(const std::string& Caption) override;
        void AppendSubItem(const std::string& Text) override;

        int FIndex = -1;

    private:
        TQtListView& FOwner;
    };

    // The index that the row at Row takes among the others, by caption.
    int SortedIndex(int Row) const;

    TReportListView& FView;
    bool FSortedByCaption;
    TRow FRow;
};
