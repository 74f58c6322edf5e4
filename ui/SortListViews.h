#pragma once
// A report-style list view that sorts its rows by a column when the user
// clicks that column's header. A second click on the same header reverses
// the order; the sorted column's header shows an up or a down arrow.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ui/ImageList.h"
#include "ui/ReportListView.h"

namespace orvanta {

class TSortListView;

// The owner's comparison for chosen columns. Res is 0 and Handled false on
// entry; a handler that answers sets Res (below 0: Str1 first in ascending
// order) and Handled. When Handled stays false the default comparison decides.
using TSLVOnCustomSort = std::function<void(TSortListView* Sender, int ColIndex, const std::string& Str1,
                                            const std::string& Str2, int& Res, bool& Handled)>;

class TSortListView : public TReportListView {
    Q_OBJECT

public:
    // Over Model when one is given (one that sorts itself, through
    // OnSortRows), else over plain rows.
    explicit TSortListView(QWidget* Owner = nullptr, TReportModel* Model = nullptr);
    ~TSortListView() override;

    // The control's image set-up, run by its owner once its columns and
    // settings are in place: the assigned small-image list gets the arrows,
    // or the control makes a list of its own.
    void AfterDesignLoaded();

    // The small-image list that rows and headers draw from; the control does
    // not own an assigned list.
    void SetSmallImages(TImageList* List);
    TImageList* SmallImages() const { return FSmallImages; }

    // The column-click handler: sorts by Column, ascending on the first
    // click, the other way on each further click of the same column.
    void HeaderClick(int Column);
    // Sorts the rows again in the order last chosen, as its arrow shows (when
    // a header has been clicked): rows that were refilled keep that order.
    void SortAgain();
    int SortColumn() const { return FSortColumn; }

    // Appends the blank, up and down images to List and records the indexes.
    void AddSortImages(TImageList* List);
    void UseAssignedImages();
    void MakeOwnImages();

    int CompareDefault(const TListRow& Row1, const TListRow& Row2) const;
    int CompareWithHandler(const TListRow& Row1, const TListRow& Row2);
    // The same two comparisons on the texts of the sorted column.
    int CompareDefaultTexts(const std::string& Str1, const std::string& Str2) const;
    int CompareTextsWithHandler(const std::string& Str1, const std::string& Str2);

    TSLVOnCustomSort OnCustomSort;
    // The sort of a model that sorts its rows itself: by Column, ascending or
    // not. When set, it takes the place of the comparisons above.
    std::function<void(int Column, bool Ascending)> OnSortRows;

    bool SortAscending() const { return FSortAscending; }
    int UpImageIndex() const { return FUpImageIndex; }
    int DownImageIndex() const { return FDownImageIndex; }
    // The index of the image that a column's header shows; -1 for none.
    int ColumnImageIndex(int Column) const;

private:
    void SetColumnImage(int Column, int ImageIndex);

    bool FImagesBusy = false;
    int FUpImageIndex = -1;
    int FDownImageIndex = -1;
    int FSortColumn = -1;
    bool FSortAscending = true;
    std::unique_ptr<TImageList> FOwnImages;
    TImageList* FSmallImages = nullptr;
    std::vector<int> FColumnImages;
};

}  // namespace orvanta
