#pragma once
// The browser's list interface over the windows' list views.

#include "browser/ListViews.h"
#include "ui/ReportListView.h"

namespace orvanta {

class TQtListView : public IListView {
public:
    // Rows are shown in the order they are added (a filter of the view's
    // rows may hide some); RowCount counts every row added.
    explicit TQtListView(TReportListView& View);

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
        void SetFilePath(const std::string& Path) override;
        void SetSongId(std::int64_t Id) override;

        int FIndex = -1;

    private:
        TQtListView& FOwner;
    };

    TReportListView& FView;
    TRow FRow;
};

}  // namespace orvanta
